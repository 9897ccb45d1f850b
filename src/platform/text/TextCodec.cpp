/*
 * Converts between encodings by way of code points: the shared code page tables handle Big5 and
 * GB2312, and the Unicode routines handle UTF-8 and UTF-16. Between Big5 and UTF-8, pure ASCII
 * text is copied without touching the tables.
 */
#include "platform/text/TextCodec.h"

#include "platform/text/CodePageTable.h"

namespace vyr {

std::u32string Big5ToCodePoints(std::string_view big5) { return Big5Table().Decode(big5); }

std::string CodePointsToBig5(std::u32string_view text) { return Big5Table().Encode(text); }

std::u32string CodePointsOutsideBig5(std::string_view utf8) {
  const CodePageTable& table = Big5Table();
  std::u32string missing;
  std::string scratch;
  for (char32_t cp : Utf8ToCodePoints(utf8)) {
    // The encoded bytes are not used, only whether there are any; clearing keeps the buffer from
    // growing with the text.
    scratch.clear();
    if (!table.EncodeOne(cp, scratch) && missing.find(cp) == std::u32string::npos) missing.push_back(cp);
  }
  return missing;
}

namespace {

// ASCII bytes are the same characters in Big5 and in UTF-8.
bool AllAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::string Big5ToUtf8(std::string_view big5) {
  std::string out;
  Big5ToUtf8Into(big5, out);
  return out;
}

// The input must not point into out, which is emptied before the bytes are decoded.
void Big5ToUtf8Into(std::string_view big5, std::string& out) {
  if (AllAscii(big5)) {
    out.assign(big5);
    return;
  }
  out.clear();
  Big5Table().DecodeToUtf8(big5, out);
}

std::string Utf8ToBig5(std::string_view utf8) {
  if (AllAscii(utf8)) return std::string(utf8);
  return CodePointsToBig5(Utf8ToCodePoints(utf8));
}

std::u16string Big5ToUtf16(std::string_view big5) { return Utf8ToUtf16(Big5ToUtf8(big5)); }

std::string Utf16ToBig5(std::u16string_view utf16) { return Utf8ToBig5(Utf16ToUtf8(utf16)); }

std::string Gb2312ToUtf8(std::string_view gb2312) { return CodePointsToUtf8(Gb2312Table().Decode(gb2312)); }

std::string Utf8ToGb2312(std::string_view utf8) { return Gb2312Table().Encode(Utf8ToCodePoints(utf8)); }

std::string Big5ToGb2312(std::string_view big5) {
  const CodePageTable& big5Table = Big5Table();
  const CodePageTable& gbTable = Gb2312Table();
  std::string out;
  out.reserve(big5.size());
  for (char32_t cp : big5Table.Decode(big5)) {
    // A failed EncodeOne has appended nothing, so the Big5 bytes take the character's place. The
    // result can therefore mix both encodings.
    if (!gbTable.EncodeOne(cp, out)) big5Table.EncodeOne(cp, out);
  }
  return out;
}

namespace literals {
std::string operator""_b5(const char* utf8, std::size_t length) {
  return Utf8ToBig5(std::string_view(utf8, length));
}
}  // namespace literals

}  // namespace vyr
