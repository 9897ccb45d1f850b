// What the files of an export run share: the marks the run leaves in its
// lines until they are finished, and the types of the format's fields.
#pragma once

#include <string_view>

namespace vyr {

constexpr char kSubRecordEnd = '\x1b';
constexpr char kCountPlace = '\x1f';

// The table letter a type folds to: I Item, P Packing, X eTrade, D Body; E
// and e stay; ' ' for no type.
inline char TableLetter(char type) {
  switch (type) {
    case 'I':
    case 'T':
    case 'i':
    case 'B': return 'I';
    case 'P':
    case 't':
    case 'p':
    case 'b': return 'P';
    case 'X':
    case 'A':
    case 'x':
    case 'C': return 'X';
    case 'D':
    case 'a':
    case 'd':
    case 'c': return 'D';
    case 'E':
    case 'e': return type;
    default: return ' ';
  }
}

inline bool IsEntryType(char type) { return type == 'E' || type == 'e'; }

inline bool IsItemNumberText(std::string_view text, bool aboveZero) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
  return !aboveZero || text.find_first_not_of('0') != std::string_view::npos;
}

}  // namespace vyr
