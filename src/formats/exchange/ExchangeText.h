// Texts shared by the two exchange forms: the row separator "||" that joins
// the lines of a multi-line value and the values of an item's rows, found on
// Big5 character boundaries only ("|" can be the trail byte of a Chinese
// character).
#pragma once

#include <string>
#include <vector>

namespace vyr::exchange {

inline constexpr const char* kRowSeparator = "||";

// The text before the first separator (all of it when there is none); text
// keeps what follows the separator. Nothing is trimmed.
std::string CutAtRowSeparator(std::string& text);
bool EndsWithRowSeparator(const std::string& text);
// Separators at the end removed, one pair at a time, while the text is
// longer than one character.
std::string StripTrailingBars(std::string text);
// Every separator replaced by CR LF.
std::string RowsToLines(const std::string& text);

}  // namespace vyr::exchange
