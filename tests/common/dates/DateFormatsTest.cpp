/*
 * Checks the date formatters and the small padding helpers against fixed values. The ROC year is
 * the Gregorian year less 1911, so the two sample dates give 115 and 99, one year of three digits
 * and one of two. The formatters share their pattern letters but not their reading of ee: for
 * ee/mm/dd FormatROCDate writes 15, while FormatDateText and FormatDateTokens write 115.
 */
#include "common/dates/DateFormats.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

const TDateTime kMarch5 = EncodeDate(2026, 3, 5);
const TDateTime kEndOf2010 = EncodeDate(2010, 12, 31);

TEST(DateFormatsTest, RocDates) {
  EXPECT_EQ(FormatROCDate("ee/mm/dd", kMarch5), "15/03/05");
  EXPECT_EQ(FormatROCDate("eee/mm/dd", kMarch5), "115/03/05");
  EXPECT_EQ(FormatROCDate("EEE/MM/DD", kMarch5), "115/03/05");
  EXPECT_EQ(FormatROCDate("eee/mm/dd", kEndOf2010), "99/12/31");
  EXPECT_EQ(FormatROCDate("eee年mm月dd日"_b5, kMarch5), "115年03月05日"_b5);
  EXPECT_EQ(FormatROCDate("eemmdd", kMarch5), "150305");
  EXPECT_EQ(FormatROCDate("yyyy-mm-dd", kMarch5), "2026-03-05");
  // Day 0 stands for no date and gives an empty text.
  EXPECT_EQ(FormatROCDate("eee/mm/dd", 0), "");
  EXPECT_EQ(FormatDateByPattern("eee.mm.dd", kMarch5), "115.03.05");
}

TEST(DateFormatsTest, FormatDateTextWritesTheRocYearInPlainDigits) {
  EXPECT_EQ(FormatDateText("ee/mm/dd", kMarch5), "115/03/05");
  EXPECT_EQ(FormatDateText("eee/mm/dd", kEndOf2010), "99/12/31");
  EXPECT_EQ(FormatDateText("eeee年m月d日"_b5, kMarch5), "115年3月5日"_b5);
  EXPECT_EQ(FormatDateText("ee-mm", kMarch5), "15-03");
  EXPECT_EQ(FormatDateText("yyyy/mm/dd hh:nn:ss", kMarch5 + EncodeTime(9, 5, 7, 0)), "2026/03/05 09:05:07");
  // After hh the letters mm mean minutes, while mmm before it is the month name.
  EXPECT_EQ(FormatDateText("d mmm yy, hh:mm", kMarch5 + EncodeTime(14, 30, 0, 0)), "5 Mar 26, 14:30");
  EXPECT_EQ(FormatDateText("mmmm dddd 'dd'", kMarch5), "March Thursday dd");
  EXPECT_EQ(FormatDateText("yyyy", 0), "");
}

TEST(DateFormatsTest, TokensReplacedOneByOne) {
  EXPECT_EQ(FormatDateTokens("yyyymmdd", kMarch5), "20260305");
  EXPECT_EQ(FormatDateTokens("eeemmdd", kMarch5), "1150305");
  EXPECT_EQ(FormatDateTokens("dd.mm.ee", kMarch5), "05.03.15");
  // Only the first mm is replaced; the second stays as text.
  EXPECT_EQ(FormatDateTokens("yymmdd-mm", kMarch5), "260305-mm");
  EXPECT_EQ(FormatDateTokens("ee/mm/dd", kMarch5), "115/03/05");
}

class DisplayDateTest : public test::ProgramTest {};

TEST_F(DisplayDateTest, FollowsTheProgramPattern) {
  EXPECT_EQ(DateToDisplayText(kMarch5), "115/03/05");
  Global.DateFormatText = "yyyy/mm/dd";
  EXPECT_EQ(DateToDisplayText(kMarch5), "2026/03/05");
}

TEST(DateFormatsTest, FillingAndCutting) {
  EXPECT_EQ(ZeroPad2(7), "07");
  // Numbers too long for the width keep their last two digits.
  EXPECT_EQ(ZeroPad2(115), "15");
  EXPECT_EQ(ZeroPad4(26), "0026");
  // Only the first character of the fill text is used.
  EXPECT_EQ(PadIntLeft(42, 5, "*x"), "***42");
  EXPECT_EQ(PadFloatLeft(6, " ", 2.5), "   2.5");
  EXPECT_EQ(FitToWidth("AB", 4), "AB  ");
  EXPECT_EQ(FitToWidth("ABCDEF", 4), "ABCD");
  EXPECT_EQ(FitToWidth("ABC", 0), "");
  EXPECT_EQ(TextBeforePoint("file.DBD"), "file");
  EXPECT_EQ(TextBeforePoint("file"), "file");
}

}  // namespace
}  // namespace vyr
