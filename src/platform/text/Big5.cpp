/*
 * Big5 text can only be read forwards, since a trail byte may look like a lead byte or an ASCII
 * character. These routines therefore walk from the start of the text, with Big5CharSize giving
 * each step, and compare or change bytes only at the positions reached.
 */
#include "platform/text/Big5.h"

namespace vyr {

std::size_t Big5CharSize(std::string_view text, std::size_t pos) {
  // pos must lie inside the text, as text[pos] is read unchecked.
  return IsBig5LeadByte(text[pos]) && pos + 1 < text.size() ? 2 : 1;
}

bool IsBig5CharBoundary(std::string_view text, std::size_t pos) {
  std::size_t i = 0;
  while (i < pos && i < text.size()) i += Big5CharSize(text, i);
  // Stepping past pos means it falls on a trail byte; a pos beyond the end also gives false.
  return i == pos;
}

std::string_view Big5SafeHead(std::string_view text, std::size_t maxBytes) {
  if (maxBytes >= text.size()) return text;
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t next = end + Big5CharSize(text, end);
    // With "A" and a two-byte character, maxBytes 2 keeps one byte, because the next end would be
    // 3.
    if (next > maxBytes) break;
    end = next;
  }
  return text.substr(0, end);
}

std::size_t Big5Find(std::string_view text, std::string_view needle, std::size_t from) {
  if (needle.empty()) return from <= text.size() ? from : std::string_view::npos;
  // Most texts hold no match: the bytes are looked for first, and the
  // characters are stepped over only as far as each byte match, to see
  // whether it starts a character.
  std::size_t hit = text.find(needle, from);
  // Kept between hits, so the text is stepped through once at most. For the bytes A4 5C 5C and
  // needle 5C, hit 1 is passed over (at is 2) and hit 2 is returned.
  std::size_t at = 0;
  while (hit != std::string_view::npos) {
    while (at < hit) at += Big5CharSize(text, at);
    if (at == hit) return hit;
    hit = text.find(needle, hit + 1);
  }
  return std::string_view::npos;
}

std::string Big5ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty() || text.find(from) == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, from.size(), from) == 0) {
      out += to;
      // Continues after the match, so inserted text isn't searched again.
      i += from.size();
      continue;
    }
    const std::size_t size = Big5CharSize(text, i);
    out += text.substr(i, size);
    i += size;
  }
  return out;
}

namespace {
template <typename Change>
std::string ChangeAsciiCase(std::string_view text, Change change) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size();) {
    const std::size_t size = Big5CharSize(out, i);
    // A lone lead byte at the end also has size 1, but lies outside the ASCII letters and stays
    // unchanged.
    if (size == 1) out[i] = change(out[i]);
    i += size;
  }
  return out;
}
}  // namespace

std::string Big5UpperCase(std::string_view text) {
  return ChangeAsciiCase(text, [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
}

std::string Big5LowerCase(std::string_view text) {
  return ChangeAsciiCase(text, [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
}

bool Big5SameText(std::string_view a, std::string_view b) { return Big5UpperCase(a) == Big5UpperCase(b); }

}  // namespace vyr
