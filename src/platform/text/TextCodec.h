// Conversions between the program's Big5 (code page 950) text and Unicode,
// UTF-8, UTF-16 and GB2312. Text inside the program is Big5 bytes; these
// routines are used only at the edges (widgets, file names, databases, files
// whose format says UTF-8).
#pragma once

#include <string>
#include <string_view>

namespace vyr {

// A byte that code page 950 cannot map travels through Unicode as this plane-15
// code point plus the byte, so every Big5 byte string survives a round trip.
inline constexpr char32_t kRawByteBase = 0xF0000;

std::u32string Big5ToCodePoints(std::string_view big5);
// Characters that Big5 lacks become "?", as the platform's conversion did.
std::string CodePointsToBig5(std::u32string_view text);

// The characters of a UTF-8 text that Big5 lacks, each once, in order.
std::u32string CodePointsOutsideBig5(std::string_view utf8);

std::string Big5ToUtf8(std::string_view big5);
// As Big5ToUtf8, into out (replacing what it held, keeping its storage).
void Big5ToUtf8Into(std::string_view big5, std::string& out);
std::string Utf8ToBig5(std::string_view utf8);
std::u16string Big5ToUtf16(std::string_view big5);
std::string Utf16ToBig5(std::u16string_view utf16);

std::string Gb2312ToUtf8(std::string_view gb2312);
std::string Utf8ToGb2312(std::string_view utf8);
// Each Big5 character that GB2312 has is written in GB2312; the others keep
// their Big5 bytes (the mainland-mode conversion of messages and captions).
std::string Big5ToGb2312(std::string_view big5);

// Plain Unicode transforms. Malformed UTF-8 or lone surrogates become U+FFFD.
std::u32string Utf8ToCodePoints(std::string_view utf8);
std::string CodePointsToUtf8(std::u32string_view text);
// Appends the UTF-8 bytes of one code point (U+FFFD for one that has none).
void AppendUtf8(std::string& out, char32_t cp);
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

namespace literals {
// "細明體"_b5: a Big5 text written as UTF-8 in the source.
std::string operator""_b5(const char* utf8, std::size_t length);
}  // namespace literals

}  // namespace vyr
