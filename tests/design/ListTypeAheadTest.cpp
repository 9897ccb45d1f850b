// Digits typed into a numbered list move it to the row they spell.
#include "design/ListTypeAhead.h"

#include <gtest/gtest.h>

namespace vyr {
namespace {

TypeAheadMove TypeAll(const char* typed, const std::vector<long long>& numbers, const TypeAheadRule& rule) {
  TypeAheadMove move;
  for (const char* digit = typed; *digit; ++digit) move = TypeAheadStep(move.Buffer, *digit, numbers, rule);
  return move;
}

struct TypeAheadCase {
  const char* Name;
  std::vector<long long> Numbers;
  bool ExactFirst;
  const char* Typed;
  int Row;
  const char* Buffer;
};

TEST(ListTypeAheadTest, DigitsMoveToTheNumberTheySpell) {
  const TypeAheadCase cases[] = {
      {"the very number", {5, 101, 102, 110}, true, "102", 2, "102"},
      {"the first at least as large", {5, 101, 103, 110}, true, "102", 2, "102"},
      // Items stand in their sequence order, not by number.
      {"exact before larger", {120, 102, 101}, true, "102", 1, "102"},
      {"dictionary takes the first larger", {120, 102, 101}, false, "102", 0, "102"},
      {"too large: the last digit again", {1, 5, 7}, true, "46", 2, "6"},
      {"too large twice: the last row", {1, 2, 3}, true, "45", 2, "5"},
      {"a sixth digit is searched less 100000", {5, 23456, 30000}, false, "123456", 1, "6"},
      {"leading zeros do not grow the buffer", {1, 2}, false, "0000001", 0, "1"},
      {"nothing to move to", {}, true, "1", -1, "1"},
  };
  for (const TypeAheadCase& c : cases) {
    TypeAheadRule rule;
    rule.ExactFirst = c.ExactFirst;
    const TypeAheadMove move = TypeAll(c.Typed, c.Numbers, rule);
    EXPECT_EQ(move.Row, c.Row) << c.Name;
    EXPECT_EQ(move.Buffer, c.Buffer) << c.Name;
  }
}

TEST(ListTypeAheadTest, InTextOrderTheLeadingDigitsCount) {
  const std::vector<long long> numbers{110, 120, 2000, 9};
  const std::pair<const char*, int> cases[] = {{"12", 1}, {"11", 0}, {"13", 2}, {"3", 3}, {"9", 3}};
  TypeAheadRule rule;
  rule.TextOrder = true;
  for (const auto& [typed, row] : cases) EXPECT_EQ(TypeAll(typed, numbers, rule).Row, row) << typed;
}

// The master-form editor's lists: above 99999 the last digit alone is
// searched, and the field dictionary searches on from its current row.
TEST(ListTypeAheadTest, TheMasterFormListsSearchTheLastDigitAboveTheLimitAndFromTheCurrentField) {
  TypeAheadRule rule;
  rule.TextOrder = true;
  rule.LastDigitAboveLimit = true;
  const std::vector<long long> numbers{5, 23456, 30000, 60};
  const TypeAheadMove above = TypeAll("123456", numbers, rule);
  EXPECT_EQ(above.Row, 3);
  EXPECT_EQ(above.Buffer, "6");

  const std::vector<long long> fields{9, 12, 3, 12, 40};
  rule.FromRow = 2;
  EXPECT_EQ(TypeAll("12", fields, rule).Row, 3);
  // Nothing from the current row on: the last row, whatever stands above.
  rule.FromRow = 3;
  EXPECT_EQ(TypeAll("9", fields, rule).Row, 4);
}

}  // namespace
}  // namespace vyr
