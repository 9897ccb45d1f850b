// The text routines of the table backup files: a JSON form laid out one item
// per line, taken apart line by line by the program's own reader.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vyr {

// Puts a backslash before every double quote, slash and backslash; the trail
// byte of a two-byte character is copied as it is.
std::string EscapeJSONText(std::string_view big5);

// Undoes the escapes of a values or header line: \" becomes two double quotes
// (so TakeJSONToken stays inside the text and later makes them one), \/ and
// \\ their character, \n LF and \r CR; any other backslash stays. With
// big5Text the trail byte of a two-byte character is never taken as an
// escape; UTF-8 text is walked byte by byte (no UTF-8 byte of a non-ASCII
// character equals a backslash).
std::string UnescapeJSONLine(std::string_view line, bool big5Text);

// Takes the next token of the line up to the separator found outside double
// quotes; the line keeps the trimmed rest. A quoted token loses its quotes
// and its doubled quotes become single ones; "" is the empty text. With
// nullMarker a bare null gives no value.
std::optional<std::string> TakeJSONToken(std::string& line, char separator, bool nullMarker);

// A string value as a backup file writes it: lines rejoined with CR LF,
// control bytes and a two-byte character's lead byte cut off at a line end
// made blanks, the final line break dropped, escaped, and every CR LF
// written as the four characters \r\n.
std::string PrepareBackupText(std::string_view big5);

// "Hex$" and two upper-case hexadecimal digits per byte.
std::string EncodeHexValue(std::string_view bytes);
// The bytes of a "Hex$" value; any other value, or one with a character that
// is not a hexadecimal digit, comes back unchanged.
std::string DecodeHexValue(std::string_view value);

}  // namespace vyr
