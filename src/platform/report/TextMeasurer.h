// Fonts as reports and printed pages name them, and the one interface through
// which the report engine and the page composer measure text. Lengths are in
// screen dots at 96 dots an inch (3.78 a millimetre), the unit of the
// program's page layouts.
#pragma once

#include <string>
#include <string_view>

namespace vyr {

inline constexpr double kDotsPerInch = 96.0;
inline constexpr double kDotsPerMm = kDotsPerInch / 25.4;
inline constexpr double kDotsPerPoint = kDotsPerInch / 72.0;

// The platform's colour numbers: 0x00BBGGRR.
inline constexpr int kColorBlack = 0x000000;
inline constexpr int kColorWhite = 0xFFFFFF;

// A font as the program stores it: the original font name (Big5, such as
// "細明體" or "Courier New"), size in points, the platform's colour number and
// the character-set number (136 is Big5).
struct FontSpec {
  std::string Name{};
  double Size = 10;
  int Color = kColorBlack;
  int Charset = 136;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;

  bool operator==(const FontSpec&) const = default;
};

struct FontMetrics {
  double Ascent = 0;
  double Descent = 0;
  // Distance from one line's top to the next one's.
  double LineHeight = 0;
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Width of a Big5 text set in the font, in dots.
  virtual double TextWidth(const FontSpec& font, std::string_view big5) = 0;
  virtual FontMetrics Metrics(const FontSpec& font) = 0;
};

// Every byte takes the same cell: half the font's pixel size wide (so a
// Chinese character is a full square), lines of 1.25 the pixel size. Exact
// enough for layouts that must not depend on installed fonts.
class FixedCellTextMeasurer : public TextMeasurer {
 public:
  double TextWidth(const FontSpec& font, std::string_view big5) override;
  FontMetrics Metrics(const FontSpec& font) override;
};

}  // namespace vyr
