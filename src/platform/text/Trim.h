// Trimming of blanks and control characters (bytes up to 0x20) as the
// program's texts expect. Safe on Big5: no trail byte is below 0x40.
#pragma once

#include <string>
#include <string_view>

namespace vyr {

inline bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

inline std::string TrimRight(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && IsBlankOrControl(text[end - 1])) --end;
  return std::string(text.substr(0, end));
}

inline std::string TrimLeft(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && IsBlankOrControl(text[start])) ++start;
  return std::string(text.substr(start));
}

// Both ends in one copy: an import trims every field it reads.
inline std::string Trim(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && IsBlankOrControl(text[end - 1])) --end;
  std::size_t start = 0;
  while (start < end && IsBlankOrControl(text[start])) ++start;
  return std::string(text.substr(start, end - start));
}

// Whether Trim(text) would be empty, without making it.
inline bool IsBlankText(std::string_view text) {
  for (char c : text)
    if (!IsBlankOrControl(c)) return false;
  return true;
}

}  // namespace vyr
