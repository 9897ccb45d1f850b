// XML messages read and written as plain text, line by line: entity
// conversion, the texts every XML writer puts into its files, splitting and
// joining lines at tags, tags brought to their bare upper-case names, and the
// reader that takes a reply's values by the tag paths of XMLApp into
// Global.XMLWorkArea.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vyr {

// The text with every byte XML 1.0 forbids (the control bytes other than tab,
// carriage return and line feed) turned into a blank. A line break that a
// repaired spreadsheet or text file carries as ESC lands here too: no parser
// would read a file holding it.
std::string XmlAllowedText(std::string_view text);

// The position of the first byte XML 1.0 forbids, npos when there is none.
std::size_t FindXmlForbiddenByte(std::string_view text);

// Element text or attribute value: the five XML entities for "&", "<", ">",
// "'" and the double quote, forbidden bytes as XmlAllowedText.
std::string EscapeXmlText(std::string_view text);
// The same appended to out, for writers that build a line in one piece.
void AppendEscapedXmlText(std::string& out, std::string_view text);
// How many bytes AppendEscapedXmlText appends for the text, so that a line
// can be sized once.
std::size_t EscapedXmlTextSize(std::string_view text);

// A text written inside CDATA: forbidden bytes as XmlAllowedText, and every
// "]]>" (found on character boundaries) split across two sections, so the
// text cannot end the section early.
std::string CDataContent(std::string_view text);

// Mode 1 turns entities into characters, mode 2 characters into entities,
// over the first pairs of the entity table (5: the standard XML entities;
// 9: all). In mode 2 a text wrapped in "<!" and ">" keeps its wrapping: that
// is for markup the program builds itself, never for a value a user typed,
// which EscapeXmlText writes.
void ConvertXMLEntities(std::string& text, int mode, int pairs);

// Every occurrence of part removed (letters compared without regard to
// case), then trimmed; an empty part leaves the text as it is.
std::string DeleteAllOccurrences(const std::string& text, const std::string& part);

// Breaks every line after each ">" that a "<" follows directly.
void SplitAdjacentTags(std::vector<std::string>& list);

// The text before the first separator (the whole source, trimmed, when there
// is none); the source keeps what follows the separator.
std::string CutTextAtSeparator(std::string& source, const std::string& separator, bool trim);

// A line whose last tag is left open is joined with the next one (a blank
// between). An open tag on the last line stays as it is.
void JoinOpenTagLines(std::vector<std::string>& list);

// Every tag rewritten to its bare upper-case name: namespace prefixes and
// attributes dropped (<ns:Reply id="1"> becomes <REPLY>). A ">" standing in
// text before the next tag is kept as text.
void NormalizeXMLTags(std::vector<std::string>& list);

// Fills the Value of rows 1 onward of Global.XMLWorkArea from a normalised
// list (attributes are read from the list as read).
void ReadXMLAppValues(const std::vector<std::string>& normalized, const std::vector<std::string>& asRead);

// Empties every Value, reads the file and fills the values.
void LoadXMLAppFile(const std::string& fileName);

// Writes target with one tag per line; true when the source was read as
// UTF-16 (a little-endian byte-order mark, or force16). UTF-16 text is
// decoded to Big5, not stripped of its NUL bytes. False for a missing source.
bool SplitXMLFileByTags(const std::string& source, const std::string& target, bool force16);
// The same for a UTF-16 source of either byte order (FE FF: big-endian).
bool SplitUnicodeXMLFileByTags(const std::string& source, const std::string& target);

}  // namespace vyr
