// Counting, cutting and substring routines over Big5 text. Positions and
// lengths count bytes from 1, as the callers' texts do. The counting routines
// take every byte from 0x80 upwards as the lead byte of a two-byte character.
#pragma once

#include <string>
#include <string_view>

namespace vyr {

// Byte position of the n-th character; the length plus 1 when n is 0 or below
// or beyond the last character.
int Big5CharPos(std::string_view text, int n);
// The first n characters; the whole text when n is 0 or below or not smaller
// than the character count.
std::string Big5LeftChars(std::string_view text, int n);
// The text from the n-th character to the end.
std::string Big5CopyFromChar(std::string_view text, int n);
// Number of characters (a lone lead byte at the end counts as one).
int Big5CharCount(std::string_view text);
// Byte position of the end of the last character: the length, or the length
// plus 1 when the text ends in a lone lead byte; 0 for an empty text.
int Big5ByteLength(std::string_view text);

// The text followed by blanks up to the width; a longer text stays whole.
std::string PadRightSpaces(std::string_view text, int width);
// Blanks up to the width followed by the text; a longer text stays whole.
std::string PadLeftSpaces(std::string_view text, int width);
// n blanks; empty for n of 0 or below.
std::string SpaceString(int n);

// count bytes from position index (from 1); an index below 1 counts as 1.
std::string CopyBytes(std::string_view text, int index, int count);
// The text from position p to the end.
std::string CopyToEnd(std::string_view text, int p);
// The bytes between a marker of length k at position a and position b.
std::string CopyBetween(std::string_view text, int a, int b, int k);
// Position of the first occurrence of search after position p, matched on
// character boundaries; 0 when p is 0 or below or when there is none.
int PosAfter(std::string_view search, std::string_view text, int p);

// UTF-8 and wide (UTF-16) text.
std::string WideStrToUTF8(std::u16string_view text);
std::u16string UTF8ToWideStr(std::string_view utf8);

}  // namespace vyr
