/*
 * Checks the text rules of user reports on plain strings: page number patterns and tokens, company
 * names, number and pattern masks, memo texts and the columns of the export line. The functions
 * take their input as arguments and return the text, except PutExportText, which writes into the
 * line it is given.
 */
#include "filemgr/userreports/UserReportTexts.h"

#include <gtest/gtest.h>

#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

TEST(UserReportTextsTest, PageNumbersFollowTheirPattern) {
  const struct {
    std::string Pattern;
    long long Value;
    std::string Printed;
  } cases[] = {
      {"第##頁"_b5, 7, "第07頁"_b5}, {"#", 7, "7"},     {"", 7, ""},
      {"Page", 3, "Page"},           {"##", 123, "23"}, {"p#-##", 5, "p5-##"},
      {"####", 21, "0021"},
  };
  // The first run of # takes the number, filled with zeros to the run's width: 21 in #### gives
  // 0021. Too long a number loses its leading digits, so 123 in ## gives 23. A second run stays as
  // it is, and a pattern without # is printed unchanged.
  for (const auto& c : cases) EXPECT_EQ(PageNumberPattern(c.Pattern, c.Value), c.Printed) << c.Pattern;
}

TEST(UserReportTextsTest, ARowCountOnTheLastPageOnlyShowsOnceEveryRowIsPrinted) {
  // The printed count 0021 is read back as 21 and compared with the rows printed so far: hidden
  // after 20, shown after 21.
  EXPECT_TRUE(CountHiddenBeforeLastPage(PageNumberPattern("####", 21), 20));
  EXPECT_FALSE(CountHiddenBeforeLastPage(PageNumberPattern("####", 21), 21));
  // With text around the number it cannot be compared and always shows.
  EXPECT_FALSE(CountHiddenBeforeLastPage(PageNumberPattern("共####筆"_b5, 21), 3));
}

TEST(UserReportTextsTest, PatternMasksSkipTheirSeparators) {
  // Characters left over when the mask is used up are appended, so 1234 becomes 1/ and then 234.
  EXPECT_EQ(FillPatternMask("1234", "#/#"), "1/234");
  EXPECT_EQ(FillPatternMask("12345678", "##/##/####"), "12/34/5678");
  EXPECT_EQ(FillPatternMask(" AB12 ", "##\\##"), "AB\\12");
  // An empty value still leaves the separator.
  EXPECT_EQ(FillPatternMask("", "##/##"), "/");
}

TEST(UserReportTextsTest, PageTokensAreReplacedOnceEachInAnyCase) {
  EXPECT_EQ(ReplacePageTokens("%cp of %TP", 2, 5), "2 of 5");
  EXPECT_EQ(ReplacePageTokens("%cp/%cp", 2, 5), "2/%cp");
}

TEST(UserReportTextsTest, TheLaterCompanyTokenTakesTheName) {
  const std::string shortToken = "[公司簡稱]"_b5, fullToken = "[公司全名]"_b5;
  EXPECT_EQ(ReplaceCompanyTokens(fullToken + " Report", "ABC", "ABC Ltd"), "ABC Ltd Report");
  // Only the token standing later in the text is replaced; the earlier one remains as written.
  EXPECT_EQ(ReplaceCompanyTokens(shortToken + "-" + fullToken, "ABC", "ABC Ltd"), shortToken + "-ABC Ltd");
  // Without a short name the full name is used, and with neither the token stays.
  EXPECT_EQ(ReplaceCompanyTokens(shortToken + "X", "", "Full"), "FullX");
  EXPECT_EQ(ReplaceCompanyTokens(shortToken + "X", "", ""), shortToken + "X");
}

TEST(UserReportTextsTest, NumberItemsKeepTheirCurrencyTokensAndPrintedCounts) {
  EXPECT_EQ(FormatNumberItem(ReportValue::FromNumber(1234.5), "%s#,##0.00"), "%s1,234.50");
  EXPECT_EQ(FormatNumberItem(ReportValue::FromNumber(12), "#,##0"), "12");
  EXPECT_EQ(FormatNumberItem(ReportValue{}, "#,##0"), "");
  EXPECT_EQ(ConvertNumberItemText("!<0>!", true, "USD"), "");
  // The number between the marks is printed after the text before them, and what follows is
  // dropped. A count of 0, as above, leaves the whole item empty.
  EXPECT_EQ(ConvertNumberItemText("12!<3>!xyz", true, "USD"), "123");
  EXPECT_EQ(ConvertNumberItemText("%s1,234.50", true, "USD"), "USD1,234.50");
  EXPECT_EQ(ConvertNumberItemText("%s1.00", false, ""), "%s1.00");
  EXPECT_EQ(ConvertNumberItemText("%t 5", false, ""), "NTD 5");
}

TEST(UserReportTextsTest, AMemoDropsItsMarkerLine) {
  EXPECT_EQ(DropMarkerLine(" ^ _x\r\nsecond\r\nthird"), "second\r\nthird");
  EXPECT_EQ(DropMarkerLine("^^\r\nsecond"), "second");
  // The marker counts on the first line only.
  EXPECT_EQ(DropMarkerLine("first\r\n^_"), "first\r\n^_");
}

TEST(UserReportTextsTest, ExportTextsStayInsideTheirColumnsAndTheLine) {
  std::string line(30, ' ');
  // The commas are dropped, leaving seven digits right-aligned in eight columns.
  PutExportText(line, 1, 8, "1,234,567", true);
  PutExportText(line, 10, 4, "ABCDEFG", false);
  // Two characters of two bytes each fill the four columns; the third does not fit.
  PutExportText(line, 15, 4, "中文字"_b5, false);
  // The last position of the line is not written: X and Y take 28 and 29, Z is cut, and the Q sent
  // to 30 below disappears.
  PutExportText(line, 28, 10, "XYZ", false);
  PutExportText(line, 30, 5, "Q", false);
  EXPECT_EQ(line, " 1234567 ABCD " + "中文"_b5 + "         XY ");
}

}  // namespace
}  // namespace vyr
