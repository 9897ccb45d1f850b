/*
 * Converts values between memory and their stored form and fixes the order of the body tables.
 * Reader and writer share these functions, so a change in one direction needs its counterpart
 * changed too.
 */
#include "formats/datafile/DataFileFormat.h"

#include <cstring>

namespace vyr::datafile {

const std::vector<BodyTableSlot>& BodyTableSlots() {
  // The writer addresses entries 3 and 4 by position and stops after the first three for the older
  // version.
  static const std::vector<BodyTableSlot> slots = {
      {"Item", "Item.DB", 'I', 2},     {"Packing", "Packing.DB", 'P', 1}, {"Statis", "Statis.DB", 'S', 1},
      {"eTrade", "eTrade.DB", 'X', 0}, {"Body", "Body.DB", 'T', 0},
  };
  return slots;
}

std::string CleanEntryLineBreaks(std::string_view text) {
  std::string result(text);
  if (text.find('\n') == std::string_view::npos) return result;
  for (std::size_t i = 0; i < result.size(); ++i) {
    // Skipping the line feed keeps the pair whole: "a\nb\r\nc" becomes "a b\r\nc".
    if (result[i] == '\r' && i + 1 < result.size() && result[i + 1] == '\n') {
      ++i;
    } else if (result[i] == '\r' || result[i] == '\n') {
      result[i] = ' ';
    }
  }
  return result;
}

std::vector<std::string_view> SplitEntryPieces(std::string_view text) {
  // The pieces point into the caller's text, which must outlive them.
  std::vector<std::string_view> pieces;
  while (text.size() > kEntryPieceBytes) {
    pieces.push_back(text.substr(0, kEntryPieceBytes));
    text.remove_prefix(kEntryPieceBytes);
  }
  if (!text.empty()) pieces.push_back(text);
  return pieces;
}

std::int32_t CountryCodeToInt(std::string_view code) {
  char bytes[4] = {0, 0, 0, 0};
  // "86" becomes its two digits and two zero bytes; a longer code is cut to four.
  std::memcpy(bytes, code.data(), code.size() < 4 ? code.size() : 4);
  std::int32_t value;
  std::memcpy(&value, bytes, 4);
  return value;
}

std::string CountryCodeFromInt(std::int32_t value) {
  char bytes[4];
  std::memcpy(bytes, &value, 4);
  std::string code;
  for (char c : bytes) {
    if (c == 0) break;
    code += c;
  }
  return code;
}

std::string CleanJumperMask(std::string_view mask) {
  std::string result(mask);
  for (char& c : result)
    if (c != ' ' && c != '^') c = ' ';
  return result;
}

}  // namespace vyr::datafile
