/*
 * Checks how numbers, dates and report values become text under a display mask, and how a text is
 * read back as a number. The cases are plain input and output pairs, so a new mask rule needs just
 * one more row in the table.
 */
#include "platform/report/DisplayMask.h"

#include <gtest/gtest.h>

#include "platform/system/DateTime.h"

namespace vyr {
namespace {

TEST(DisplayMaskTest, NumberMasks) {
  struct Case {
    double Value;
    const char* Mask;
    const char* Expected;
  };
  // A # prints nothing for a missing digit where a 0 forces one, so zero under "###,###" is empty,
  // and 0.4 under "#,###" rounds to zero and is empty too. Sections split by semicolons serve
  // positive, negative and zero values; the negative section brings its own sign, which turns -3
  // into "(3)".
  const Case cases[] = {
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {0, "###,###", ""},
      {0, "###,##0", "0"},
      {1234, "###,###", "1,234"},
      {-1234.5, "#,##0.0", "-1,234.5"},
      {1.5, "0.##", "1.5"},
      {2, "0.##", "2"},
      {7, "000", "007"},
      {-3, "0;(0)", "(3)"},
      {0, "0;(0);-", "-"},
      {12.345, "$#,##0.00 NT", "$12.35 NT"},
      {5, "\"No.\"0", "No.5"},
      {42, "TOTAL", "TOTAL"},
      {0.4, "#,###", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatNumberMask(c.Value, c.Mask), c.Expected) << c.Mask << " " << c.Value;
}

TEST(DisplayMaskTest, DatesAndValues) {
  const TDateTime date = EncodeDate(2026, 3, 7) + EncodeTime(9, 5, 4, 0);
  // Minutes are nn, because mm means the month.
  EXPECT_EQ(FormatDateMask(date, "yyyy/mm/dd hh:nn:ss"), "2026/03/07 09:05:04");
  EXPECT_EQ(FormatDateMask(date, "yy-m-d"), "26-3-7");
  EXPECT_EQ(FormatReportValue(ReportValue::FromDate(date), ""), "2026/03/07");
  // A date of zero counts as no date and prints as nothing. Further down, a text passes through a
  // number mask unchanged, even one that looks like a number.
  EXPECT_EQ(FormatReportValue(ReportValue::FromDate(0), ""), "");
  EXPECT_EQ(FormatReportValue(ReportValue::FromNumber(2.5), ""), "2.5");
  EXPECT_EQ(FormatReportValue(ReportValue::FromText("12,5"), "#,##0.00"), "12,5");
  EXPECT_EQ(FormatReportValue({}, "0"), "");
  double number = 0;
  // Spaces in front and thousands commas are accepted; a stray letter makes the whole text no
  // number.
  EXPECT_TRUE(ReportValueAsNumber(ReportValue::FromText(" 1,234.5"), number));
  EXPECT_DOUBLE_EQ(number, 1234.5);
  EXPECT_FALSE(ReportValueAsNumber(ReportValue::FromText("12A"), number));
}

}  // namespace
}  // namespace vyr
