/*
 * Tests number texts chosen by a rounding mode, a fixed two-decimal text, and the removal of
 * comments from lines.
 */
#include "common/text/RoundingModes.h"

#include <gtest/gtest.h>

#include "common/text/CommentLines.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class RoundingModesTest : public test::ProgramTest {};

// Zero gives an empty text, but a small negative amount keeps its sign: "-0.00".
TEST_F(RoundingModesTest, TwoDecimalsCutAfterAddingAHalfCent) {
  const std::pair<double, const char*> cases[] = {
      {1.234, "1.23"}, {2.5, "2.50"},   {-0.004, "-0.00"},  {0, ""},
      {7, "7.00"},     {1.995, "2.00"}, {-12.345, "-12.35"}};
  for (const auto& [x, text] : cases) EXPECT_EQ(TwoDecimalText(x), text) << x;
}

// KeepZero matters only for a zero amount. Mode 99 gives an empty text even with it set.
TEST_F(RoundingModesTest, NumbersByMode) {
  struct Case {
    int Mode;
    bool KeepZero;
    double X;
    const char* Text;
  };
  const Case cases[] = {
      {0, false, 1234.5, "1,234.5"},
      {-1, false, -1234.125, "-1,234.125"},
      {0, false, 3, "3"},
      {0, false, 0, ""},
      {0, true, 0, "0"},
      {5, false, 12.6, "13"},
      {7, false, 1234.567, "1,234.57"},
      {99, true, 1, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NumberToTextByMode(c.Mode, c.KeepZero, c.X), c.Text) << c.Mode << " " << c.X;
}

// A line whose first non-blank character is "*" is removed whole. Further on only "*:" starts a
// comment, and blanks before it go too, so "D = *x" stays.
TEST_F(RoundingModesTest, CommentLinesAndTrailingComments) {
  std::vector<std::string> lines{"   * a comment", "A=1 *: note", "B=2", "*", "C=3*:", "D = *x"};
  StripCommentLines(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"A=1", "B=2", "C=3", "D = *x"}));
}

}  // namespace
}  // namespace vyr
