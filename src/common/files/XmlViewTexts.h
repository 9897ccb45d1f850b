// Texts for the XML tools: UTF-16 text written as UTF-8, bytes as hexadecimal,
// a line reader that keeps lone line feeds, and the indentation of XML lines
// for viewing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vyr {

// Every byte as two upper-case hexadecimal digits, separated by single blanks.
std::string BytesToHexText(std::string_view bytes);
// UTF-16 code units (high byte first when bigEndian) written as UTF-8, one
// to three bytes each; byte-order marks are skipped, a surrogate pair is
// written as two three-byte sequences and a lone last byte is ignored.
std::string Utf16ToUtf8Text(std::string_view bytes, bool bigEndian);

// Reads the file's lines ended by CR (an LF right after a CR is dropped); a
// lone LF stays inside the line as ESC (27); a last line without CR is not
// added. False when the file cannot be opened.
bool LoadLinesKeepLoneLF(const std::string& fileName, std::vector<std::string>& lines);

// With fromUtf8 each line is converted from UTF-8 to Big5 until a line holds
// characters Big5 lacks ("???"): that line and all later ones stay as read.
// With indent the lines are indented by 4 blanks per element level; text that
// continues an element lines up after the ">" of its tag line, comment lines
// 5 blanks further in.
void IndentXmlLines(std::vector<std::string>& lines, bool indent, bool fromUtf8);

}  // namespace vyr
