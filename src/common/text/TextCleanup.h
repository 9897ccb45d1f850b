// Clean-up and display forms of Big5 text: quotes, control characters and a
// broken last character, the spaced declaration number and the column ruler
// of fixed-width files. Here every byte from 0x80 upwards begins a two-byte
// character; a lead byte as the last byte is a broken character.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vyr {

// Without one pair of enclosing double quotes; a lone double quote gives an
// empty text; any other text unchanged.
std::string UnquoteText(std::string_view text);

// True when the text holds a control character (below 0x20) or ends in a
// broken character.
bool HasBadChars(std::string_view text);
// Control characters and a broken last character become blanks.
std::string CleanBadChars(std::string_view text);
// CleanBadChars; a text with CR LF is cleaned line by line and every line
// ends with CR LF.
std::string CleanBadCharsInLines(std::string_view text);

// The two-line form of a 14-character declaration number: the mask line of
// the first tab-stop pattern, CR LF, and the parts 2, 2, 2, 3 and 5 set under
// its "^" marks.
std::string SpacedDeclNoText(std::string_view declNo);

// Adds to target the three ruler lines and the lines cut into pieces of width
// bytes, each led by "0001|" (the line number) or "    |". A two-byte
// character that a cut would split becomes "**", one star on each side.
void AddColumnRuler(const std::vector<std::string>& lines, std::vector<std::string>& target, int width);

}  // namespace vyr
