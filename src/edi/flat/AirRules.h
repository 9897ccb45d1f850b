// What the air import and export rule sets share: the declaration's office
// and type tests, and the export rules the import set calls for the same
// fields (weights, containers, item numbers, tariff codes, exchange rates,
// bonded references, permits, airlines).
#pragma once

#include <initializer_list>
#include <string>

#include "edi/flat/EDICheckContext.h"

namespace vyr {

// Characters 1-2 of the declaration number (the receiving customs office).
inline std::string DeclOffice(const EDICheckContext& c) { return c.CurDeclNo.substr(0, 2); }
// Character 2 of the declaration number; a blank when it has none.
inline char DeclSecondLetter(const EDICheckContext& c) {
  return c.CurDeclNo.size() >= 2 ? c.CurDeclNo[1] : ' ';
}
inline bool DeclTypeIn(const EDICheckContext& c, std::initializer_list<const char*> types) {
  for (const char* t : types)
    if (c.CurDeclType == t) return true;
  return false;
}
inline bool TextIn(const std::string& value, std::initializer_list<const char*> texts) {
  for (const char* t : texts)
    if (value == t) return true;
  return false;
}
// Characters from (1-based) count, empty past the end.
inline std::string DeclPiece(const std::string& text, std::size_t from, std::size_t count) {
  return from - 1 < text.size() ? text.substr(from - 1, count) : std::string();
}
// The text read as a whole number; false when it is none.
bool ReadWholeNumber(const std::string& text, long& number);
// A number as SplitNumberText reads it; false when the text holds none.
bool ReadRuleNumber(const std::string& text, double& number);

bool CheckRule5203A018(EDICheckContext& c, const std::string& value);
bool CheckRule5203A019(EDICheckContext& c, const std::string& value);
bool CheckRule5203A021(EDICheckContext& c, const std::string& value);
bool CheckRule5203A024(EDICheckContext& c, const std::string& value);
bool CheckRule5203A026(EDICheckContext& c, const std::string& value);
bool CheckRule5203A041(EDICheckContext& c, const std::string& value);
bool CheckRule5203A049(EDICheckContext& c, const std::string& value);
bool CheckRule5203A050(EDICheckContext& c, const std::string& value);
bool CheckRule5203A052(EDICheckContext& c, const std::string& value);
bool CheckRule5203A053(EDICheckContext& c, const std::string& value);
bool CheckRule5203A054(EDICheckContext& c, const std::string& value);
bool CheckRule5203A062(EDICheckContext& c, const std::string& value);
bool CheckRule5203A063(EDICheckContext& c, const std::string& value);
bool CheckRule5203A089(EDICheckContext& c, const std::string& value);

}  // namespace vyr
