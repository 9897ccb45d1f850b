// The plain text of an RTF document, as the rich-edit control shows it: the
// program's one RTF-to-text extractor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vyr {

// The lines of the document's text (Big5). Groups nest; the font, colour and
// style tables, document information, pictures and "\*" destinations are
// left out; "\par" and "\line" end a line, "\tab" is a tab, "\'xx" is a byte
// of code page 950 and "\uN" a Unicode character (followed by the "\ucN"
// replacement characters, which are skipped).
std::vector<std::string> RtfToTextLines(std::string_view rtf);

}  // namespace vyr
