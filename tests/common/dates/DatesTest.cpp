/*
 * Checks the reading of typed and imported dates, year-months and times, with ROC and Gregorian
 * years side by side. The test clock decides what a short year or a missing year means, so a case
 * that moves the clock changes the expected dates. The parsers report success as a bool, write the
 * value through a reference and show a message on request; the value functions return 0 for a text
 * they cannot read.
 */
#include "common/dates/Dates.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// The test clock stands on 2026-12-13: (2026 mod 1000) - 5 = 21.
class DatesTest : public test::ProgramTest {
 protected:
  // Starts from -1 so that a parser that leaves the date untouched is noticed: success must come
  // with a date above 0, and the refusal cases expect exactly 0.
  TDateTime Parse(const std::string& text, bool showMessage = false) {
    TDateTime date = -1;
    const bool ok = ParseDateText(text, date, showMessage);
    EXPECT_EQ(ok, date > 0) << text;
    return date;
  }
};

TEST_F(DatesTest, EveryAcceptedFormOfOneDay) {
  // The ROC forms carry 115, and 115 + 1911 = 2026. "150315" has the short year 15, which lies
  // under the bound of 21 and is read as ROC 115.
  const TDateTime day = EncodeDate(2026, 3, 15);
  for (const char* text : {"115/03/15", "115.3.15", "115-3-15", "1150315", "20260315", "2026/3/15", "150315",
                           "15/3/15", " 115 / 03 / 15 ", "2026-03-15"})
    EXPECT_EQ(Parse(text), day) << text;
  // Month and day alone take their year from the test clock.
  EXPECT_EQ(Parse("0315"), EncodeDate(2026, 3, 15));  // the current year
}

TEST_F(DatesTest, TwoDigitYearsAgainstToday) {
  // With the bound at 21, year 20 becomes ROC 120, which is 2031, while 25 and 50 become 2025 and
  // 2050. Years 80 and 99 are plain ROC years: 80 + 1911 = 1991 and 99 + 1911 = 2010. The
  // four-digit 1900 is still taken as ROC, giving 3811, whereas 1901 is Gregorian.
  const std::pair<const char*, TDateTime> cases[] = {
      {"250315", EncodeDate(2025, 3, 15)},  {"25/3/15", EncodeDate(2025, 3, 15)},
      {"990315", EncodeDate(2010, 3, 15)},  {"80/1/1", EncodeDate(1991, 1, 1)},
      {"1900/1/1", EncodeDate(3811, 1, 1)}, {"1901/1/1", EncodeDate(1901, 1, 1)},
      {"20/1/1", EncodeDate(2031, 1, 1)},   {"50/1/1", EncodeDate(2050, 1, 1)},
  };
  for (const auto& [text, date] : cases) EXPECT_EQ(Parse(text), date) << text;
  // In 2030 the bound moves to 25: 22/1/1 is then ROC year 122.
  clock->Set(EncodeDate(2030, 6, 1));
  // ROC 122 + 1911 = 2033. Year 25 is not below the new bound, so the next check still gives 2025.
  EXPECT_EQ(Parse("22/1/1"), EncodeDate(2033, 1, 1));
  EXPECT_EQ(Parse("250315"), EncodeDate(2025, 3, 15));
}

TEST_F(DatesTest, RefusalsAndTheirMessages) {
  // This loop asks for no messages, so the list must still be empty before the three calls that do
  // ask.
  for (const char* text : {"Mar 15 2026", "115/13/01", "10315", "", "115/02/30", "1/2/3/4"})
    EXPECT_EQ(Parse(text), 0) << text;
  EXPECT_TRUE(ui->Messages().empty());
  Parse("Mar 15 2026", true);
  Parse("115/13/01", true);
  Parse("", true);
  // The month name is dropped from the first message, which then reads like the one for an empty
  // text; the numeric text with month 13 is quoted in full.
  EXPECT_EQ(ui->Texts(), (std::vector<std::string>{" 日期錯誤 !", "115/13/01 日期錯誤 !", " 日期錯誤 !"}));
  EXPECT_EQ(ui->Messages()[0].DialogType, mtWarning);
  EXPECT_EQ(ui->Messages()[0].Buttons, mbOK);
}

TEST_F(DatesTest, GregorianDisplayPattern) {
  TDateTime date = 0;
  EXPECT_TRUE(ParseDateText("2026/03/15", date, false, "yyyy/mm/dd"));
  EXPECT_EQ(date, EncodeDate(2026, 3, 15));
  EXPECT_TRUE(ParseDateText("20260315", date, false, "yyyy/mm/dd"));
  EXPECT_EQ(date, EncodeDate(2026, 3, 15));
  EXPECT_EQ(DisplayTextToDate("3/15", "yyyy/mm/dd"), EncodeDate(2026, 3, 15));
  // Under a Gregorian pattern the year 20 means 2020 and not ROC 120, unlike in the default
  // reading above.
  EXPECT_EQ(DisplayTextToDate("20/03/15", "yyyy/mm/dd"), EncodeDate(2020, 3, 15));
  EXPECT_EQ(DisplayTextToDate("2026/02/30", "yyyy/mm/dd"), 0);
  // Parse passes no pattern, so the global format decides here. It is changed last because the
  // earlier calls name their pattern themselves.
  Global.DateFormatText = "yyyy/mm/dd";
  EXPECT_EQ(Parse("1150315"), 0);  // 115/03/15 is no Gregorian date
}

TEST_F(DatesTest, YearAndMonth) {
  // The result is the first day of the month. Without a separator "1503" is ROC 15, which is 1926.
  // With one, 26 and 49 are read as 2026 and 2049, but 50 is ROC 50, which is 1961.
  const std::pair<const char*, TDateTime> cases[] = {
      {"11503", EncodeDate(2026, 3, 1)},
      {"202603", EncodeDate(2026, 3, 1)},
      {"1503", EncodeDate(1926, 3, 1)},
      {"26/3", EncodeDate(2026, 3, 1)},
      {"49/3", EncodeDate(2049, 3, 1)},
      {"50/3", EncodeDate(1961, 3, 1)},
      {"115.3", EncodeDate(2026, 3, 1)},
      {"/3", 0},
      {"115/13", 0},
      {"1150315", 0},
  };
  for (const auto& [text, date] : cases) {
    // The -1 shows that a refused text also writes the value, setting it to 0.
    TDateTime value = -1;
    EXPECT_EQ(ParseYearMonthText(text, value, false), date > 0) << text;
    EXPECT_EQ(value, date) << text;
  }
  TDateTime value = 0;
  ParseYearMonthText("115/13", value, true);
  EXPECT_EQ(ui->Texts(), (std::vector<std::string>{"115/13 年月錯誤 !"}));
}

TEST_F(DatesTest, TimeOfDay) {
  // Undivided digits need two places per part, which is why "0930" is read here and "930" is
  // refused below.
  const std::pair<const char*, TDateTime> cases[] = {
      {"0930", EncodeTime(9, 30, 0, 0)},      {"093015", EncodeTime(9, 30, 15, 0)},
      {"9:30", EncodeTime(9, 30, 0, 0)},      {"09-30", EncodeTime(9, 30, 0, 0)},
      {"09:30:15", EncodeTime(9, 30, 15, 0)}, {"2:30 PM", EncodeTime(14, 30, 0, 0)},
  };
  for (const auto& [text, time] : cases) {
    TDateTime value = -1;
    EXPECT_TRUE(ParseTimeText(text, value, false)) << text;
    EXPECT_DOUBLE_EQ(value, time) << text;
  }
  TDateTime value = -1;
  EXPECT_FALSE(ParseTimeText("25:00", value, true));
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(ParseTimeText("930", value, false));
  // Two texts were refused but just the first call asked for a message, so exactly one is
  // expected.
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "25:00 時間錯誤 !");
  EXPECT_EQ(ui->Messages()[0].DialogType, mtError);
}

TEST_F(DatesTest, DateAndTimeParts) {
  TDateTime date = 0;
  EXPECT_TRUE(ParseDateOfDateTime("115/03/15 12:30:00", date));
  EXPECT_EQ(date, EncodeDate(2026, 3, 15));
  EXPECT_TRUE(ParseDateOfDateTime("115.03.15", date));
  EXPECT_EQ(date, EncodeDate(2026, 3, 15));
  // Blanks around the text are ignored, and blanks may also divide the parts of a date, as in the
  // next check.
  EXPECT_EQ(DateTextValue(" 2026-03-15 08:00 "), EncodeDate(2026, 3, 15));
  EXPECT_EQ(DateTextValue("115 03 15"), EncodeDate(2026, 3, 15));
  EXPECT_EQ(DateTextValue("none"), 0);
  EXPECT_DOUBLE_EQ(TimeTextValue("2026/03/15 08:05"), EncodeTime(8, 5, 0, 0));
  EXPECT_DOUBLE_EQ(TimeTextValue("08:05:30"), EncodeTime(8, 5, 30, 0));
  // A date without a time gives 0, the same value as midnight, so a caller cannot tell the two
  // apart by the result.
  EXPECT_EQ(TimeTextValue("2026/03/15"), 0);
}

TEST_F(DatesTest, AnyPatternReadsImportedForms) {
  // No pattern is given, so the form must be recognised from the text: month names in either
  // order, a closing dot or comma, and the two-digit year 26 as 2026.
  const TDateTime day = EncodeDate(2026, 3, 15);
  for (const char* text : {"2026/03/15", "15/03/2026", "Mar. 15, 2026", "15 March 2026", "March 15,2026",
                           "1150315", "15-Mar-2026", "mar 15 26"})
    EXPECT_EQ(ParseDateAnyPattern(text), day) << text;
  EXPECT_EQ(ParseDateAnyPattern("Sept 5"), 0);
}

TEST_F(DatesTest, PatternsWithPositions) {
  EXPECT_EQ(ParseDateTimeByPattern("20260315", "yyyymmdd", ""), EncodeDate(2026, 3, 15));
  // The eight leading blanks in the time pattern stand for the date digits: hhnnss lines up with
  // characters 9 to 14, "093015".
  EXPECT_DOUBLE_EQ(ParseDateTimeByPattern("20260315093015", "yyyymmdd", "        hhnnss"),
                   EncodeDate(2026, 3, 15) + EncodeTime(9, 30, 15, 0));
  // The eee part holds a three-digit ROC year, so 115 gives 2026.
  EXPECT_EQ(ParseDateTimeByPattern("1150315", "eeemmdd", ""), EncodeDate(2026, 3, 15));
  // Here the time pattern has no leading blanks and still finds the time that follows the date.
  EXPECT_DOUBLE_EQ(ParseDateTimeByPattern("2026/03/15 09:30", "yyyy/mm/dd", "hh:nn"),
                   EncodeDate(2026, 3, 15) + EncodeTime(9, 30, 0, 0));
  EXPECT_EQ(ParseDateTimeByPattern("20261315", "yyyymmdd", ""), 0);
}

}  // namespace
}  // namespace vyr
