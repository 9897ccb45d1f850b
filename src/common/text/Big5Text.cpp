/*
 * Measures, cuts, pads and searches byte strings holding Big5 text. The counting routines share
 * CountingCharSize for their steps. Big5CharPos turns a character number into a byte position,
 * which the cutting routines use directly or pass through CopyToEnd to CopyBytes. PosAfter relies
 * on Big5Find instead.
 */
#include "common/text/Big5Text.h"

#include <algorithm>
#include <climits>

#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

// The counting routines treat 0x80 as a lead byte too.
std::size_t CountingCharSize(std::string_view text, std::size_t pos) {
  return static_cast<unsigned char>(text[pos]) >= 0x80 ? 2 : 1;
}

}  // namespace

int Big5CharPos(std::string_view text, int n) {
  const int end = static_cast<int>(text.size()) + 1;
  if (n <= 0) return end;
  std::size_t pos = 0;
  for (int k = 1; pos < text.size(); ++k) {
    if (k == n) return static_cast<int>(pos) + 1;
    pos += CountingCharSize(text, pos);
  }
  return end;
}

std::string Big5LeftChars(std::string_view text, int n) {
  if (n <= 0) return std::string(text);
  // The start of character n + 1 marks the cut: with one two-byte character between "A" and "B"
  // and n = 2, the position is 4, so 3 bytes stay.
  const int pos = Big5CharPos(text, n + 1);
  return std::string(text.substr(0, std::min<std::size_t>(pos - 1, text.size())));
}

std::string Big5CopyFromChar(std::string_view text, int n) { return CopyToEnd(text, Big5CharPos(text, n)); }

int Big5CharCount(std::string_view text) {
  int count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += CountingCharSize(text, pos)) ++count;
  return count;
}

int Big5ByteLength(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) pos += CountingCharSize(text, pos);
  return static_cast<int>(pos);
}

std::string PadRightSpaces(std::string_view text, int width) {
  std::string out(text);
  if (static_cast<int>(out.size()) < width) out.append(width - out.size(), ' ');
  return out;
}

std::string PadLeftSpaces(std::string_view text, int width) {
  return SpaceString(width - static_cast<int>(text.size())) + std::string(text);
}

std::string SpaceString(int n) { return n > 0 ? std::string(n, ' ') : std::string(); }

std::string CopyBytes(std::string_view text, int index, int count) {
  if (index < 1) index = 1;
  // An index past the end must leave here, because substr throws for it; a count that is too large
  // is merely clipped, which lets CopyToEnd pass INT_MAX.
  if (count <= 0 || index > static_cast<int>(text.size())) return {};
  return std::string(text.substr(index - 1, count));
}

std::string CopyToEnd(std::string_view text, int p) { return CopyBytes(text, p, INT_MAX); }

std::string CopyBetween(std::string_view text, int a, int b, int k) {
  // With a = 3, k = 2 and b = 8 this copies 3 bytes from position 5. A b at or before the marker's
  // end gives an empty text.
  return CopyBytes(text, a + k, b - a - k);
}

int PosAfter(std::string_view search, std::string_view text, int p) {
  if (p <= 0 || search.empty()) return 0;
  // Position p counted from 1 is index p - 1, so index p starts just behind it.
  const std::size_t found = Big5Find(text, search, static_cast<std::size_t>(p));
  return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

std::string WideStrToUTF8(std::u16string_view text) { return Utf16ToUtf8(text); }

std::u16string UTF8ToWideStr(std::string_view utf8) { return Utf8ToUtf16(utf8); }

}  // namespace vyr
