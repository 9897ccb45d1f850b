/*
 * Checks how quantities are written with a unit and split back into prefix, number and suffix.
 * Dozen units use a special form in which the two decimals hold loose pieces, so writing and
 * reading must agree on it. The decimals argument is either a plain count or a code from 101 up
 * that selects a rule. The program fixture is needed because some results follow Global.UseDOZ and
 * Global.FI12RoundingLetter.
 */
#include "common/text/QuantityTexts.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/text/Trim.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class QuantityTextsTest : public test::ProgramTest {};

// 10.05 means ten dozen and five pieces, not ten and a twentieth, and 1234.11 means eleven pieces.
// The option "m" drops the thousands separators.
TEST_F(QuantityTextsTest, DozenNotationIsWrittenFromTheStoredValue) {
  const std::pair<double, const char*> cases[] = {
      {10.05, "10-5/12"}, {10, "10"}, {0.05, "5/12"}, {0, "0/12"}, {1234.11, "1,234-11/12"},
  };
  for (const auto& [value, text] : cases)
    EXPECT_EQ(QuantityToText("", "DOZ", 2, value, -1, true, ""), text) << value;
  EXPECT_EQ(QuantityToText("", "dzn", 2, 1234.11, -1, true, "m"), "1234-11/12");
  // Without the switch a dozen unit is an ordinary unit.
  EXPECT_EQ(QuantityToText("", "DOZ", 2, 10.05, -1, false, ""), "10.05");
  // QuantityText has no dozen argument and goes by this setting; "PCS/DOZ" counts as a dozen unit
  // too.
  Global.UseDOZ = true;
  EXPECT_EQ(QuantityText("", "PCS/DOZ", 2, 3.07, -1, ""), "3-7/12");
}

// Pieces beyond eleven carry over: 15/12 is one dozen and three, so 10-15/12 reads as 11.03. For
// "5/12 DOZ" the number is still set to 0.05 although the call returns false, so the result alone
// does not say whether number is zero.
TEST_F(QuantityTextsTest, DozenNotationIsReadBack) {
  struct Case {
    const char* text;
    double number;
    const char* suffix;
    bool read;
  };
  const Case cases[] = {
      {"10-5/12 DOZ", 10.05, "DOZ", true},
      {"10-15/12 DOZ", 11.03, "DOZ", true},
      {"5/12 DOZ", 0.05, "DOZ", false},  // no number before the pieces
      {"10 DZN", 10, "DZN", true},
      {"10-5/12", 10.05, "", true},  // a bare pieces suffix names no unit
  };
  for (const Case& c : cases) {
    std::string prefix, suffix;
    double number = 0;
    EXPECT_EQ(SplitNumberTextEx(c.text, prefix, number, suffix, false, true, true), c.read) << c.text;
    // Compared with a tolerance, as values such as 11.03 have no exact binary form.
    EXPECT_NEAR(number, c.number, 1e-9) << c.text;
    EXPECT_EQ(suffix, c.suffix) << c.text;
  }
}

// The three outputs are reused from call to call. A text without a number must therefore reset
// number to 0, or the 12345.6 of the earlier call would remain. In "NO.123" the point belongs to
// the number, not to the prefix.
TEST_F(QuantityTextsTest, SplitNumberText) {
  std::string prefix, suffix;
  double number = 0;
  EXPECT_TRUE(SplitNumberText("ABC 12,345.6 kgs", prefix, number, suffix));
  EXPECT_EQ(prefix, "ABC");
  EXPECT_EQ(number, 12345.6);
  EXPECT_EQ(suffix, "KGS");
  EXPECT_TRUE(SplitNumberText("ABC 12,345.6 kgs", prefix, number, suffix, true, false));
  EXPECT_EQ(suffix, " kgs");
  EXPECT_FALSE(SplitNumberText("KGS", prefix, number, suffix));
  EXPECT_EQ(prefix, "KGS");
  EXPECT_EQ(number, 0);
  EXPECT_TRUE(SplitNumberText("NO.123 PCS", prefix, number, suffix));
  EXPECT_EQ(prefix, "NO");
  EXPECT_DOUBLE_EQ(number, 0.123);
  EXPECT_EQ(suffix, "PCS");
  // Without the dozen switch leading digits and signs of the suffix go.
  EXPECT_TRUE(SplitNumberText("10-5/12 PCS", prefix, number, suffix));
  EXPECT_EQ(number, 10);
  EXPECT_EQ(Trim(suffix), "PCS");
  // "/" not followed by a digit keeps its place in the suffix.
  EXPECT_TRUE(SplitNumberText("10/ SET", prefix, number, suffix));
  EXPECT_EQ(suffix, "/ SET");
}

// Codes 101 to 103 show a whole number with a point and zero, one or two zeros; 104 goes up to 13.
// Codes 106 and 107 turn 0.3 into 1 instead of 0. Code 108 keeps the decimals the value has,
// without binary noise.
TEST_F(QuantityTextsTest, DecimalCodes) {
  const std::pair<int, const char*> codes[] = {{101, "12."}, {102, "12.0"}, {103, "12.00"}, {104, "13"},
                                               {105, "12"},  {106, "12."},  {107, "12"},    {150, "12"},
                                               {2, "12.40"}, {-1, "12.4"}};
  for (const auto& [code, text] : codes)
    EXPECT_EQ(QuantityToText("", "PCS", code, 12.4, -1, false, ""), text) << code;
  EXPECT_EQ(QuantityToText("", "", 106, 0.3, -1, false, ""), "1.");
  EXPECT_EQ(QuantityToText("", "", 107, 0.3, -1, false, ""), "1");
  EXPECT_EQ(QuantityToText("", "", 108, 0.1 + 0.2, -1, false, ""), "0.3");
  EXPECT_EQ(QuantityToText("", "", 108, 1.125, -1, false, ""), "1.125");
  EXPECT_EQ(QuantityToText("", "", 2, 1234.5, -1, false, ""), "1,234.50");
  EXPECT_EQ(QuantityToText("", "", 2, 1234.5, -1, false, "m"), "1234.50");
}

// Three decimals result. 'n' goes up on any rest, 'd' rounds at the half, and 'c' cuts, except
// that 1.2349995 is close enough to 1.235 to count as it.
TEST_F(QuantityTextsTest, DecimalCode191FollowsTheRoundingSwitch) {
  const struct {
    char letter;
    double value;
    const char* text;
  } cases[] = {
      {'n', 1.2341, "1.235"}, {'n', 1.234, "1.234"},  {'d', 1.2345, "1.235"},
      {'d', 1.2344, "1.234"}, {'c', 1.2349, "1.234"}, {'c', 1.2349995, "1.235"},
  };
  for (const auto& c : cases) {
    Global.FI12RoundingLetter = c.letter;
    EXPECT_EQ(QuantityToText("", "", 191, c.value, -1, false, ""), c.text) << c.letter << " " << c.value;
  }
}

// A "+" stays at the left edge with the blanks behind it, while "NO" moves right with the number.
// If the number does not fit even without separators, "nil" replaces prefix and number. Width 0
// gives an empty text; -1 in the other tests sets no width.
TEST_F(QuantityTextsTest, WidthAlignsAndMarksOverflow) {
  EXPECT_EQ(QuantityToText("+", "", 1, 12.5, 8, false, ""), "+   12.5");
  EXPECT_EQ(QuantityToText("NO", "", 1, 12.5, 8, false, ""), "  NO12.5");
  EXPECT_EQ(QuantityToText("", "", 0, 1234567, 7, false, ""), "1234567");
  EXPECT_EQ(QuantityToText("+", "", 0, 1234567, 5, false, ""), "  nil");
  EXPECT_EQ(QuantityToText("", "", 0, 12, 0, false, ""), "");
}

}  // namespace
}  // namespace vyr
