/*
 * Turns bytes into Base64 text and back. The encoder packs three bytes into one 24-bit group and
 * writes it as four 6-bit characters; the decoder collects four characters into such a group and
 * takes the bytes out again. FileToBase64 holds the whole file in memory while it encodes.
 */
#include "common/files/Base64.h"

#include <stdexcept>

#include "platform/system/AtomicFile.h"

namespace vyr {

std::string EncodeBase64(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Without the casts to unsigned char a byte of 0x80 or more could be sign-extended and
    // overwrite the higher bits of the group.
    const unsigned group = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
    text += kAlphabet[group >> 18 & 63];
    text += kAlphabet[group >> 12 & 63];
    text += kAlphabet[group >> 6 & 63];
    text += kAlphabet[group & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // The missing bytes count as zero bits. One byte left gives two characters and "==", two bytes
    // give three characters and "=".
    unsigned group = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    text += kAlphabet[group >> 18 & 63];
    text += kAlphabet[group >> 12 & 63];
    text += rest == 2 ? kAlphabet[group >> 6 & 63] : '=';
    text += '=';
  }
  return text;
}

bool DecodeBase64(std::string_view text, std::string& bytes) {
  // Bytes decoded before a bad character remain in the output, so the caller has to check the
  // result before using them.
  bytes.clear();
  unsigned group = 0;
  int filled = 0, padding = 0;
  for (char c : text) {
    int value = -1;
    if (c >= 'A' && c <= 'Z')
      value = c - 'A';
    else if (c >= 'a' && c <= 'z')
      value = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      value = c - '0' + 52;
    else if (c == '+')
      value = 62;
    else if (c == '/')
      value = 63;
    else if (c == ' ' || c == '\r' || c == '\n' || c == '\t')
      continue;
    else if (c == '=') {
      value = 0;
      ++padding;
    } else {
      return false;
    }
    if (padding > 0 && c != '=') return false;  // text after the filling
    group = group << 6 | static_cast<unsigned>(value);
    if (++filled < 4) continue;
    if (padding > 2) return false;
    bytes += static_cast<char>(group >> 16 & 0xFF);
    // Each "=" takes one byte off the group: "QQ==" has a padding of 2 and yields the single byte
    // "A".
    if (padding < 2) bytes += static_cast<char>(group >> 8 & 0xFF);
    if (padding < 1) bytes += static_cast<char>(group & 0xFF);
    // padding is not reset with the group, so a filled group has to be the last one.
    group = 0;
    filled = 0;
  }
  return filled == 0;
}

std::string FileToBase64(const std::string& fileName) {
  std::string bytes;
  if (!ReadWholeFile(fileName, bytes)) throw std::runtime_error("Cannot open file \"" + fileName + "\".");
  return EncodeBase64(bytes);
}

}  // namespace vyr
