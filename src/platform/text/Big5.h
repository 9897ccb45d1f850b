// Character-boundary rules for Big5 text held as bytes. Every routine that
// cuts, pads, searches or changes the case of program text steps through it
// with these helpers, so that no Chinese character is ever split and no
// separator is found inside one (a trail byte may be "\", "|", "@", "~" ...).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vyr {

// The program's own rule: a byte above 0x80 starts a two-byte character and
// the byte after it is its trail byte, whatever its value.
constexpr bool IsBig5LeadByte(unsigned char byte) { return byte > 0x80; }
inline bool IsBig5LeadByte(char byte) { return IsBig5LeadByte(static_cast<unsigned char>(byte)); }

// Byte length (1 or 2) of the character starting at pos; a lead byte at the
// very end stands alone.
std::size_t Big5CharSize(std::string_view text, std::size_t pos);

// True when pos (0-based) starts a character, or is the end of the text.
bool IsBig5CharBoundary(std::string_view text, std::size_t pos);

// The longest head of the text of at most maxBytes bytes that ends on a
// character boundary.
std::string_view Big5SafeHead(std::string_view text, std::size_t maxBytes);

// Position (0-based) of the first occurrence of needle at or after from that
// starts on a character boundary; npos when there is none.
std::size_t Big5Find(std::string_view text, std::string_view needle, std::size_t from = 0);

// Every occurrence of from replaced by to, matched on character boundaries.
std::string Big5ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// ASCII letters changed in case; trail bytes of Chinese characters untouched.
std::string Big5UpperCase(std::string_view text);
std::string Big5LowerCase(std::string_view text);
// Equal but for the case of ASCII letters.
bool Big5SameText(std::string_view a, std::string_view b);

}  // namespace vyr
