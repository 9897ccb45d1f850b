/*
 * Covers turning numbers into text and back: rounding, plain and money formats, fixed-width
 * columns, and the readers for typed numbers. The routines keep no state between calls, so each
 * test is a table or list of inputs and results. Most cases sit on an edge, such as a half with a
 * binary error, a text one character too wide, or a number that overflows.
 */
#include "common/text/NumberTexts.h"

#include <gtest/gtest.h>

namespace vyr {
namespace {

TEST(NumberTextsTest, RoundHalfAwayUsesTheSlightlyLargerHalf) {
  const std::pair<double, std::int64_t> cases[] = {
      {2.5, 3}, {-2.5, -3}, {0.5, 1}, {-0.5, -1}, {2.49999995, 3}, {2.4999998, 2}, {0, 0}, {-2.4, -2},
  };
  for (const auto& [x, rounded] : cases) EXPECT_EQ(RoundHalfAway(x), rounded) << x;
}

// At most ten decimals are kept and trailing zeros go, so 1e-12 ends as "0". GeneralFloatText is
// the contrast: it does switch to an exponent for 0.0000015.
TEST(NumberTextsTest, PlainTextNeverHasAnExponent) {
  const std::pair<double, const char*> cases[] = {
      {0.000015, "0.000015"},
      {0.0000015, "0.0000015"},
      {2.50, "2.5"},
      {3.0, "3"},
      {0.1 + 0.2, "0.3"},
      {1.23456789012345, "1.2345678901"},
      {-0.0000025, "-0.0000025"},
      {1e16, "10000000000000000"},
      {1e-12, "0"},
  };
  for (const auto& [x, text] : cases) EXPECT_EQ(FloatToPlainText(x), text) << x;
  EXPECT_EQ(GeneralFloatText(0.0000015), "1.5E-6");
  EXPECT_EQ(GeneralFloatText(0.00001), "0.00001");
}

TEST(NumberTextsTest, MoneyTextsRoundHalfAwayWithSeparators) {
  EXPECT_EQ(MoneyText(2, 1234.5), "1,234.50");
  EXPECT_EQ(MoneyText(0, 1234567.5), "1,234,568");
  EXPECT_EQ(MoneyText(2, 1.005), "1.01");  // the binary 1.00499999... still rounds up
  EXPECT_EQ(MoneyText(2, -2.345), "-2.35");
  EXPECT_EQ(MoneyText(3, 0.0004), "0.000");
  EXPECT_EQ(IntMoneyText(-1234567, 2), "-1,234,567.00");
  EXPECT_EQ(FormatRounded("NT$%m", 1234.567), "NT$1,234.57");
}

TEST(NumberTextsTest, RightAlignedMoneyShowsTheOverflowMarkWhenTooLong) {
  EXPECT_EQ(IntMoneyTextRight(1234, 7), "  1,234");
  // Too long with separators: they go; still too long: "nil", never the
  // last digits of a wrong amount.
  EXPECT_EQ(IntMoneyTextRight(1234567, 7), "1234567");
  EXPECT_EQ(IntMoneyTextRight(1234567, 5), "  nil");
  EXPECT_EQ(MoneyTextRight(8, 2, 1234.5), "1,234.50");
  // "1,234.50" has eight characters and "1234.50" seven, so neither fits six.
  EXPECT_EQ(MoneyTextRight(6, 2, 1234.5), "   nil");
  EXPECT_EQ(FitNumberText("12,345", 5), "12345");
}

// Zeros at the end go only behind a decimal point: "001200" keeps its last two, "012.340" loses
// one.
TEST(NumberTextsTest, StripNumberZeros) {
  EXPECT_EQ(StripNumberZeros("000.00"), "");
  EXPECT_EQ(StripNumberZeros("0.50"), ".5");
  EXPECT_EQ(StripNumberZeros("001200"), "1200");
  EXPECT_EQ(StripNumberZeros("012.340"), "12.34");
}

// A thousands separator makes the text unreadable, so the default comes back.
TEST(NumberTextsTest, TextToFloatOrDefault) {
  EXPECT_EQ(TextToFloatOrDefault("12.00", -1), 12);
  EXPECT_EQ(TextToFloatOrDefault("12.50", -1), 12.5);
  EXPECT_EQ(TextToFloatOrDefault("1,234", -1), -1);
  EXPECT_EQ(TextToFloatOrDefault("1,234", 7.8), 7);  // the default cut to a whole number
  EXPECT_EQ(TextToFloatOrDefault("", 5), 5);
  EXPECT_EQ(TextToFloatOrDefault(" 12. ", 0), 12);
  EXPECT_EQ(TextToFloatOrDefault("12345678901", 0), 12345678901.0);
  EXPECT_EQ(TextToFloatOrDefault("abc.5", 3.5), 3.5);
}

// Blanks are accepted in front but not behind, and a number beyond 64 bits is refused, not
// clipped.
TEST(NumberTextsTest, NumberReaders) {
  std::int64_t whole = 0;
  EXPECT_TRUE(TryTextToInt(" -12", whole));
  EXPECT_EQ(whole, -12);
  EXPECT_FALSE(TryTextToInt("12 ", whole));
  EXPECT_FALSE(TryTextToInt("", whole));
  EXPECT_FALSE(TryTextToInt("99999999999999999999", whole));
  double x = 0;
  EXPECT_TRUE(TryTextToFloat(".123", x));
  EXPECT_DOUBLE_EQ(x, 0.123);
  EXPECT_TRUE(TryTextToFloat("-1.5E3", x));
  EXPECT_EQ(x, -1500);
  EXPECT_FALSE(TryTextToFloat("inf", x));
  EXPECT_FALSE(TryTextToFloat("1.2.3", x));
}

}  // namespace
}  // namespace vyr
