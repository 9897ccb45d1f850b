// Text measured with the installed fonts through QFontMetricsF, at 96 dots
// an inch: the measurer of the report engine and the page composer in the
// running program.
#pragma once

#include <QFontMetricsF>
#include <QImage>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/report/TextMeasurer.h"

namespace vyr {

class QtTextMeasurer : public TextMeasurer {
 public:
  QtTextMeasurer();
  double TextWidth(const FontSpec& font, std::string_view big5) override;
  FontMetrics Metrics(const FontSpec& font) override;

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  // A font with its metrics and the widths of the texts measured in it:
  // forms and listings measure the same labels and values over and over,
  // and shaping a text costs far more than looking its width up.
  struct MeasuredFont {
    FontSpec Spec;
    QFontMetricsF Metrics;
    // Ascent, descent and line spacing, read once: a page asks for them
    // with every text it places.
    FontMetrics Lines;
    std::unordered_map<std::string, double, TextHash, std::equal_to<>> Widths;
  };

  MeasuredFont& FontOf(const FontSpec& font);

  // Fonts are measured at this many times their size, so that the widths
  // keep their fractions, and divided back.
  static constexpr double kScale = 16;
  // The widths a font keeps before it starts over, so that a long run of
  // distinct texts cannot grow the memory without end.
  static constexpr std::size_t kMostWidths = 1 << 16;
  QImage device_;
  std::vector<MeasuredFont> fonts_;
  std::size_t last_ = 0;
};

}  // namespace vyr
