/*
 * Checks the container summaries and counts, the container number check, and a few small helpers
 * for arithmetic, keyed values and a sum question. The container tests build fixed-position text
 * lines and pass them with a selector that narrows size class and kind. The other tests compare
 * inputs with results directly, and for arithmetic also with the state of the last parse.
 */
#include "common/declaration/Containers.h"

#include <gtest/gtest.h>

#include "common/formulas/MathExpression.h"
#include "common/registry/Customers.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class ContainersTest : public test::ProgramTest {};

// A container line: the number, the size-and-type code from character 14 and
// the kind digit at character 19.
std::string Line(const std::string& code, char kind = '1') {
  // Eleven characters and two spaces put the code at character 14; a code of four characters then
  // puts the kind at 19.
  return "ABCU1234567  " + code + " " + std::string(1, kind) + " 18000";
}

// The selector goes in as Big5 and the result comes back as UTF-8, so the expected texts can be
// plain literals.
std::string Summary(const std::vector<std::string>& lines, const std::string& selector) {
  return Big5ToUtf8(SummarizeContainers(lines, Utf8ToBig5(selector)));
}

// The size class comes from the first character of the code: 2 counts as 20, 4 and L as 40.
// Selector 4 takes the two codes starting with 4, U takes the one starting with L, and 4U takes
// all three. Digits after the dot limit the kinds, so .14 drops the line of kind 2.
TEST_F(ContainersTest, SummariesBySizeClass) {
  const std::vector<std::string> lines = {Line("22G1"), Line("22G1"), Line("42G1", '4'), Line("45G1", '2'),
                                          Line("L5G1")};
  EXPECT_EQ(Summary(lines, ""), "20x2 40x3");
  EXPECT_EQ(Summary(lines, "U"), "40x1");
  // A class that is asked for by name is shown even when its count is zero.
  EXPECT_EQ(Summary(lines, "1"), "10x0");
  EXPECT_EQ(Summary(lines, "4"), "40x2");
  EXPECT_EQ(Summary(lines, "4U"), "40x3");
  // An unknown selector works like an empty one.
  EXPECT_EQ(Summary(lines, "bogus"), "20x2 40x3");
  EXPECT_EQ(Summary(lines, "KIND"), "22G1x2 42G1x1 45G1x1 L5G1x1");
  EXPECT_EQ(Summary(lines, "kind.14"), "22G1x2 42G1x1 L5G1x1");
  EXPECT_EQ(Summary(lines, ".14"), "20x2 40x2");
  EXPECT_EQ(Summary({Line("32G1"), Line("B2G1"), Line("10G1"), Line("52G1"), "SHORT"}, ""),
            "10x1 20x2 其他x2");
  EXPECT_EQ(Summary({"SHORT"}, "KIND"), "其他x1");
}

TEST_F(ContainersTest, KindSummaryKeepsThirtyCodes) {
  std::vector<std::string> lines;
  // Makes 31 different codes, 210 to 240. The first thirty are kept, so 239 is the last one listed
  // and 240 is dropped.
  for (int i = 0; i < 31; ++i) lines.push_back(Line("2" + std::to_string(10 + i)));
  const std::string text = SummarizeContainers(lines, "KIND");
  EXPECT_NE(text.find("239x1"), std::string::npos);
  EXPECT_EQ(text.find("240x1"), std::string::npos);
}

TEST_F(ContainersTest, CountsByKindAndSelector) {
  const std::vector<std::string> lines = {Line("22G1"), Line("X2G1", '4'), Line("45G1", '2'),
                                          Line("L5G1", '4')};
  EXPECT_EQ(CountContainers(lines, ""), 4);
  EXPECT_EQ(CountContainers(lines, ".4"), 2);
  EXPECT_EQ(CountContainers(lines, "4U"), 2);
  // Both conditions must hold: X2G1 also has kind 4, but only L5G1 starts with L.
  EXPECT_EQ(CountContainers(lines, "U.4"), 1);
  EXPECT_EQ(CountContainers(lines, "5"), 0);
}

TEST_F(ContainersTest, ContainerCheckDigit) {
  struct Case {
    bool ElevenOnly;
    const char* Number;
    bool Valid;
  };
  // For CSQU305438 the letters count 13, 30, 28 and 32, and each position weighs twice the one
  // before. The sum is 6185, which leaves 3 when divided by 11, so 3 is the valid last digit and 4
  // is not. Small letters are accepted; a wrong length or a character other than a digit in the
  // number is refused.
  const Case cases[] = {
      {false, "CSQU3054383", true},    {false, "csqu3054383", true},  {false, "CSQU3054384", false},
      {true, "CSQU3054383", true},     {true, "CSQU305438", false},   {false, "CSQU305438", false},
      {false, "MSKU9070323", true},    {false, "TGHU8783783", false}, {false, "TGHU878378", false},
      {false, "CSQU30543#3", false},   {false, "CSQU305438X", false}, {false, "CSQU30543", false},
      {false, "CSQU3054383AB", false},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckContainerNo(c.ElevenOnly, c.Number), c.Valid) << c.Number;
}

TEST_F(ContainersTest, ArithmeticExpressions) {
  // Powers group from the right, so 2^3^2 is 2^9 = 512. A sign binds tighter than a power, so -2^2
  // is 4.
  const std::pair<const char*, double> values[] = {
      {"1+2*3", 7},   {"(1+2)*3", 9},    {"2^3^2", 512},
      {"-2^2", 4},    {" 10 / 4 ", 2.5}, {"sqrt(16)+abs(-1)", 5},
      {"1.5e2", 150}, {"round(2.6)", 3}, {"trunc(-2.6)", -2},
      {"--3", 3},
  };
  for (const auto& [text, value] : values) {
    EXPECT_DOUBLE_EQ(EvaluateMathExpression(text), value) << text;
    EXPECT_FALSE(LastMathParse().ParseError) << text;
  }
  // A failed parse returns 0, which is also a valid result, so callers have to look at
  // LastMathParse to tell them apart.
  for (const char* bad : {"", "1+", "2*(3", "foo(1)", "1 2", "abc", "3)"}) {
    EXPECT_EQ(EvaluateMathExpression(bad), 0) << bad;
    EXPECT_TRUE(LastMathParse().ParseError) << bad;
    EXPECT_EQ(LastMathParse().ErrorCode, MathErrorCode::Syntax) << bad;
  }
  EXPECT_EQ(EvaluateMathExpression("1/0"), 0);
  // The text is well formed here; the failure lies in the calculation and is reported through a
  // separate flag.
  EXPECT_TRUE(LastMathParse().MathError);
  EXPECT_EQ(LastMathParse().ErrorCode, MathErrorCode::DivisionByZero);
  EXPECT_EQ(EvaluateMathExpression("sqrt(-1)"), 0);
  EXPECT_EQ(LastMathParse().ErrorCode, MathErrorCode::Domain);
  // Nesting that would exhaust the stack is a syntax error: parentheses,
  // signs and a chain of powers alike.
  std::string powers;
  for (int i = 0; i < 100000; ++i) powers += "2^";
  for (const std::string& deep : {std::string(100000, '('), std::string(100000, '-') + "1", powers + "1"}) {
    EXPECT_EQ(EvaluateMathExpression(deep), 0) << deep.substr(0, 8);
    EXPECT_TRUE(LastMathParse().ParseError) << deep.substr(0, 8);
  }
  // A normal expression must still work after the refused ones, so no depth count may be left
  // over.
  EXPECT_DOUBLE_EQ(EvaluateMathExpression("2^3^2"), 512);
}

TEST_F(ContainersTest, ValueByBrokerBox) {
  // Entries are separated by dots and each key from its value by a comma. A last entry without a
  // comma is the default for unknown keys, and without one the result is empty.
  EXPECT_EQ(PickValueByKey("DEF", "ABC,1.DEF,2.9"), "2");
  EXPECT_EQ(PickValueByKey("XYZ", "ABC,1.DEF,2.9"), "9");
  EXPECT_EQ(PickValueByKey("XYZ", "ABC,1.DEF,2"), "");
  EXPECT_EQ(PickValueByKey("XYZ", "PLAIN"), "PLAIN");
}

TEST_F(ContainersTest, SumQuestionOnlyForOddSwitchNumbers) {
  EXPECT_FALSE(ConfirmSumTotal(false, 1));
  EXPECT_TRUE(ConfirmSumTotal(true, 2));
  EXPECT_TRUE(ConfirmSumTotal(true, 0));
  ui->Answer(mrNo);
  EXPECT_FALSE(ConfirmSumTotal(true, 3));
  ui->Answer(mrYes);
  EXPECT_TRUE(ConfirmSumTotal(true, 1));
  // Only the calls with 3 and 1 asked the user; a false first argument or an even number is
  // decided without a question.
  EXPECT_EQ(ui->Messages().size(), 2u);
}

}  // namespace
}  // namespace vyr
