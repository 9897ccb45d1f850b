// Fitting Big5 text into a width measured by a TextMeasurer: word wrap for
// memos and cutting for texts wider than their box. Characters are never
// split; Chinese text may break between any two characters, other text at
// blanks where it can.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/report/TextMeasurer.h"

namespace vyr {

// The lines of the text wrapped to the width; line breaks (CR LF, LF or CR)
// in the text always break. An empty text gives no lines; every line holds at
// least one character.
std::vector<std::string> WrapTextToWidth(TextMeasurer& measurer, const FontSpec& font, std::string_view text,
                                         double width);

// The longest head of the text that fits into the width.
std::string FitTextToWidth(TextMeasurer& measurer, const FontSpec& font, std::string_view text, double width);

// The text split at its line breaks.
std::vector<std::string_view> SplitTextLineViews(std::string_view text);

}  // namespace vyr
