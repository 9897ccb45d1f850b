// Lines of fixed-pitch print text (one column a byte, a Chinese character two
// columns), as printers that print with their own fonts receive them.
#pragma once

#include <string>

namespace vyr {

// The line with the text written over it from the column on (counted from 1):
// the text's trailing blanks are cut, the line is padded with blanks as
// needed, and only the text's non-blank characters replace the line's, so
// several print items can share one line. A Chinese character of the line
// that is half covered has its other half blanked rather than left as a
// stray byte.
std::string OverlayTextAtColumn(const std::string& line, const std::string& text, int column);

// The line without its double-byte characters, for printers without Chinese
// fonts: each becomes two blanks in place, or with drop they are removed and
// blanks fill the end. The result keeps the line's length; a lead byte in the
// last position stands alone and becomes one blank.
std::string StripDoubleByteChars(const std::string& line, bool drop);

}  // namespace vyr
