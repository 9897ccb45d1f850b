// The text options of an export format, kept as one option string in
// ExpMsg.DTXName: the separator style, the UTF-8 switch and the
// partner-network flavour.
#pragma once

#include <string>
#include <string_view>

namespace vyr {

struct ExportOptions {
  bool Tab = false;
  bool Csv = false;
  bool Trim = false;
  bool Separator = false;
  bool Utf8 = false;
  // Partner network: fields trimmed, nothing between them, "[SE01]" the segment count.
  bool Partner = false;
  // The separator with its control-character names decoded.
  std::string SeparatorText;

  bool Separated() const { return Tab || Csv || Trim || Separator; }
};

// Reads an option string. The tokens count wherever they stand, except the
// separator token, which counts only at the start; without brackets the
// separator is "|".
ExportOptions ParseExportOptions(std::string_view optionString);

// The separator characters as stored between the brackets of the separator
// token ("|" when it has none); empty when the string names no separator.
std::string StoredSeparatorChars(std::string_view optionString);

// The option string of one separator choice (TAB before CSV before Trim
// before Separator), with ",UTF-8" behind it when utf8 is set and a choice
// was made. Empty when no choice is made.
std::string ExportOptionString(bool tab, bool csv, bool trim, bool separator, bool utf8,
                               std::string_view separatorChars);

// "$09", "$0A", "$0D", "$20" and "$1B" replaced, in this order, by TAB,
// line feed, carriage return, blank and ESC.
std::string DecodeControlNames(std::string_view text);

}  // namespace vyr
