// The texts of a calendar day: lunar dates within the lunar table only, the
// generated solar terms against published dates, festival names, the day's
// note, Chinese numerals, and the days drawn red.
#include "common/dates/CalendarTexts.h"

#include <gtest/gtest.h>

#include "common/dates/LunarCalendar.h"
#include "common/dates/SolarTerms.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

TEST(CalendarTextsTest, LunarTextsTermsAndFestivalsOfADay) {
  const struct {
    int Year, Month, Day;
    const char* Lunar;
    const char* Term;
    const char* Festival;  // lunar festival
    bool Holiday;
  } cases[] = {
      {2024, 2, 10, "1/1", "", "新年初一", true}, {2024, 2, 9, "12/30", "", "除夕", true},
      {2001, 5, 23, "潤 4/1", "", "", false},     {2024, 4, 19, "3/11", "殼雨", "", false},
      {1912, 2, 17, "", "", "", false},       // before the table
      {2041, 12, 21, "", "冬至", "", false},  // terms run past the lunar table
  };
  for (const auto& c : cases) {
    const TDateTime date = EncodeDate(c.Year, c.Month, c.Day);
    std::string lunar, term, festival;
    GetLunarDateText(date, lunar, term);
    EXPECT_EQ(lunar, Utf8ToBig5(c.Lunar)) << c.Year << "-" << c.Month << "-" << c.Day;
    EXPECT_EQ(term, Utf8ToBig5(c.Term)) << c.Year << "-" << c.Month << "-" << c.Day;
    EXPECT_EQ(GetLunarFestivalName(date, festival), c.Holiday) << c.Year << "-" << c.Month << "-" << c.Day;
    EXPECT_EQ(festival, Utf8ToBig5(c.Festival)) << c.Year << "-" << c.Month << "-" << c.Day;
  }
  // The lunar texts end exactly with the table's last month.
  const LunarMonth& last = LunarMonthTable().back();
  std::string lunar, term;
  GetLunarDateText(last.FirstDay + last.Length - 1, lunar, term);
  EXPECT_EQ(lunar, std::to_string(last.Month) + "/" + std::to_string(last.Length));
  GetLunarDateText(last.FirstDay + last.Length, lunar, term);
  EXPECT_EQ(lunar, "");
}

// The last four fall a few minutes after midnight in Taipei: a sun position
// without aberration and nutation puts them on the day before.
TEST(CalendarTextsTest, GeneratedSolarTermsFallOnPublishedDates) {
  ASSERT_EQ(SolarTermOffsets().size(),
            static_cast<std::size_t>(kLastSolarTermYear - kFirstSolarTermYear + 1));
  const struct {
    int Year, Month, Day;
    const char* Term;
  } published[] = {
      {1912, 2, 5, "立春"},  {1949, 2, 4, "立春"},   {2012, 12, 21, "冬至"}, {2000, 2, 4, "立春"},
      {2008, 6, 21, "夏至"}, {2017, 12, 22, "冬至"}, {2021, 2, 3, "立春"},   {2023, 12, 22, "冬至"},
      {2024, 1, 6, "小寒"},  {2024, 5, 20, "小滿"},  {2024, 12, 21, "冬至"}, {2040, 10, 8, "寒露"},
      {2014, 3, 6, "驚蟄"},  {2016, 7, 7, "小暑"},   {2020, 12, 7, "大雪"},
  };
  for (const auto& p : published) {
    const TDateTime date = EncodeDate(p.Year, p.Month, p.Day);
    EXPECT_EQ(SolarTermOf(date), Utf8ToBig5(p.Term)) << p.Year << "-" << p.Month << "-" << p.Day;
    EXPECT_EQ(SolarTermOf(date - 1), "") << p.Year << "-" << p.Month << "-" << p.Day;
  }
  EXPECT_EQ(SolarTermOf(EncodeDate(1911, 12, 22)), "");
  EXPECT_EQ(SolarTermOf(EncodeDate(2042, 1, 5)), "");
}

TEST(CalendarTextsTest, GregorianFestivalsAndTheDaysNote) {
  std::string name;
  EXPECT_TRUE(GetFestivalName(EncodeDate(2024, 10, 10), name));
  EXPECT_EQ(name, "國慶日"_b5);
  EXPECT_FALSE(GetFestivalName(EncodeDate(2024, 4, 4), name));
  EXPECT_EQ(name, "兒童節"_b5);
  EXPECT_FALSE(GetFestivalName(EncodeDate(2024, 5, 12), name)) << "the second Sunday of May";
  EXPECT_EQ(name, "母親節"_b5);
  EXPECT_FALSE(GetFestivalName(EncodeDate(2024, 5, 5), name));
  EXPECT_EQ(name, "");

  EXPECT_EQ(GetDayNote(EncodeDate(2024, 2, 10), "|"), "新年初一|農曆 1/1"_b5);
  EXPECT_EQ(GetDayNote(EncodeDate(2024, 4, 19), "|"), "農曆 3/11 殼雨"_b5);
  EXPECT_EQ(GetDayNote(EncodeDate(2041, 12, 21), "|"), "冬至"_b5);
  EXPECT_EQ(GetDayNote(EncodeDate(1911, 10, 10), "|"), "國慶日"_b5);
}

TEST(CalendarTextsTest, ChineseNumerals) {
  const std::pair<int, const char*> cases[] = {{0, "○"},     {7, "七"},      {10, "十"},     {15, "十五"},
                                               {20, "二十"}, {21, "二十一"}, {113, "一一三"}};
  for (const auto& [number, text] : cases) EXPECT_EQ(ChineseNumberText(number), Utf8ToBig5(text)) << number;
}

TEST(CalendarTextsTest, WeekendsAreRedOnlyPastTheHolidayTable) {
  HolidayListing listing;
  listing.Present = true;
  listing.LastDay = EncodeDate(2024, 12, 31);
  listing.Days = {EncodeDate(2024, 1, 13), EncodeDate(2024, 9, 17)};
  const struct {
    int Year, Month, Day;
    bool Red;
  } cases[] = {
      {2024, 1, 13, true},                         // a listed Saturday
      {2024, 1, 20, false},                        // a Saturday the table does not list
      {2024, 9, 17, true},                         // a listed weekday
      {2025, 1, 4, true},                          // a Saturday past the table
      {2025, 1, 6, false},  {2024, 10, 10, true},  // national holidays whatever the table says
      {2024, 2, 9, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsCalendarHoliday(EncodeDate(c.Year, c.Month, c.Day), listing), c.Red)
        << c.Year << "-" << c.Month << "-" << c.Day;
  EXPECT_TRUE(IsCalendarHoliday(EncodeDate(2024, 1, 20), HolidayListing{})) << "no table: weekends";
}

}  // namespace
}  // namespace vyr
