// The working copy of the screen colours that the colour dialog edits: taken
// from the program-wide colours, changed one by one or by a ready scheme, and
// made current and stored only when the user confirms.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "shell/colors/ScreenColors.h"

namespace vyr {

// The colour dialog's sixteen custom colours, "ColorA" to "ColorP".
inline constexpr int kCustomColorCount = 16;

class ColorWorkingCopy {
 public:
  // Copies the program-wide colours.
  void LoadFromGlobal();
  std::int32_t Value(ScreenColor color) const { return values_[static_cast<int>(color)]; }
  void Set(ScreenColor color, std::int32_t value) { values_[static_cast<int>(color)] = value; }
  // Every colour takes its value of the scheme (0 to 6); any other index
  // changes nothing.
  void ApplyScheme(int scheme);
  // Makes the copy the program-wide colours; the report preview takes the
  // panel, edit and window colours of the system colours.
  void WriteToGlobal() const;
  // WriteToGlobal and store the colours in the user's colour settings.
  void Store() const;

  // The custom colours of the colour dialog, taken from this copy.
  std::array<std::int32_t, kCustomColorCount> CustomColors() const;
  // The same as the dialog's lines "ColorA=" ... "ColorP=" and six
  // hexadecimal digits (BBGGRR).
  std::array<std::string, kCustomColorCount> CustomColorLines() const;

 private:
  std::array<std::int32_t, kScreenColorCount> values_{};
};

}  // namespace vyr
