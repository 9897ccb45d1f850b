// The small text operations the whole program uses: deleting and replacing
// parts on Big5 character boundaries, full-width to half-width letters, CSV
// and SQL quoting, left and right parts and tab expansion. Lengths and
// positions count bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vyr {

// The line break of the program's texts, messages and files.
inline constexpr const char* kCrLf = "\r\n";

// Deletes every occurrence of the part (case counts); an empty part does nothing.
void DeleteAllOf(std::string& text, std::string_view part);
std::string RemoveAllOf(std::string_view text, std::string_view part);

// Deletes the blanks outside double quotes (a double quote toggles inside/outside).
std::string RemoveUnquotedBlanks(std::string_view text);
// A text in double quotes loses them and its doubled quotes become single;
// any other text is returned unchanged.
std::string UnquoteCsvValue(std::string_view text);
// In the shared (SQL server) mode every "'" is doubled; otherwise unchanged.
std::string QuoteSQLText(std::string_view text);

// Position (from 1) of the first occurrence of the part that begins on a
// character boundary; 0 when there is none or the part is empty.
int PosDBCS(std::string_view part, std::string_view text);
// Every occurrence of oldPart replaced by newPart from left to right, found on
// character boundaries; replaced text is not searched again. The record
// separator run "\036\036\036" is found by plain byte search.
std::string SubstituteTextDBCS(std::string_view text, std::string_view oldPart, std::string_view newPart);
// As SubstituteTextDBCS; the old part "更換.," with an empty new part swaps
// every "." and "," (a number written the European way).
std::string SubstituteText(std::string_view text, std::string_view oldPart, std::string_view newPart);

// Full-width letters, digits and signs become their ASCII pairs; then every
// "?" becomes the full-width "？".
std::string FullWidthToHalfWidth(std::string_view text);

// The last n bytes (the whole text when shorter; empty for n of 0 or below).
std::string RightChars(std::string_view text, int n);
// The first n bytes.
std::string LeftChars(std::string_view text, int n);

// A printed value without its underline marks (only while PrintUnderLine is
// on): a value in "_" loses both, then the first "_ _" becomes "_".
std::string StripUnderlineMarks(std::string_view value);

// Each tab becomes blanks up to the next tab stop (every 8 columns).
void ExpandTabs(std::vector<std::string>& lines);

}  // namespace vyr
