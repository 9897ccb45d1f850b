#include "common/dates/LunarCalendar.h"

#include <gtest/gtest.h>

#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

TEST(LunarCalendarTest, MonthTableMatchesPublishedEntries) {
  const std::vector<LunarMonth>& table = LunarMonthTable();
  ASSERT_EQ(table.size(), 1472u);
  struct Sample {
    int Y, M, D, Cycle, Month, Length;
  };
  const Sample samples[] = {{1912, 2, 18, 49, 1, 30},
                            {1914, 6, 23, 51, -5, 30},
                            {2001, 1, 24, 18, 1, 30},
                            {2001, 5, 23, 18, -4, 29},
                            {2031, 1, 23, 48, 1, 0}};
  for (const Sample& s : samples) {
    bool found = false;
    for (const LunarMonth& m : table) {
      if (m.FirstDay != EncodeDate(s.Y, s.M, s.D)) continue;
      found = true;
      EXPECT_EQ(m.CycleYear, s.Cycle) << s.Y;
      EXPECT_EQ(m.Month, s.Month) << s.Y;
      if (s.Length) {
        EXPECT_EQ(m.Length, s.Length) << s.Y;
      }
    }
    EXPECT_TRUE(found) << s.Y << "-" << s.M << "-" << s.D;
  }
  EXPECT_EQ(table.back().FirstDay, EncodeDate(2031, 1, 23));
  // Months follow each other without gaps.
  for (std::size_t i = 1; i < table.size(); ++i)
    ASSERT_EQ(table[i].FirstDay, table[i - 1].FirstDay + table[i - 1].Length) << i;
}

TEST(LunarCalendarTest, LunarNewYearDaysOfPublishedCalendar) {
  const int newYears[][3] = {{1912, 2, 18}, {1949, 1, 29}, {1976, 1, 31}, {2000, 2, 5},  {2008, 2, 7},
                             {2020, 1, 25}, {2024, 2, 10}, {2025, 1, 29}, {2026, 2, 17}, {2030, 2, 3}};
  for (const auto& d : newYears) {
    LunarDate lunar;
    ASSERT_TRUE(LunarFromSolar(EncodeDate(d[0], d[1], d[2]), lunar)) << d[0];
    EXPECT_EQ(lunar.Month, 1) << d[0];
    EXPECT_EQ(lunar.Day, 1) << d[0];
    // The eve of the table's first new year has no lunar date of its own.
    std::string name;
    EXPECT_EQ(GetLunarFestivalName(EncodeDate(d[0], d[1], d[2]) - 1, name), d[0] > 1912) << d[0];
    EXPECT_EQ(name, d[0] > 1912 ? "除夕"_b5 : "") << d[0];
  }
}

TEST(LunarCalendarTest, LeapMonthsAndRange) {
  LunarDate lunar;
  // 2023 had a leap second month from 22 March; 2020 a leap fourth from 23 May.
  ASSERT_TRUE(LunarFromSolar(EncodeDate(2023, 3, 22), lunar));
  EXPECT_EQ(lunar.Month, -2);
  EXPECT_EQ(lunar.Day, 1);
  ASSERT_TRUE(LunarFromSolar(EncodeDate(2020, 6, 3), lunar));
  EXPECT_EQ(lunar.Month, -4);
  EXPECT_EQ(lunar.Day, 12);
  EXPECT_FALSE(LunarFromSolar(EncodeDate(1912, 2, 17), lunar));
  EXPECT_TRUE(LunarFromSolar(EncodeDate(1912, 2, 18), lunar));
  // The last month of the table is covered to its end: the eve of the 2031
  // new year is still found.
  EXPECT_TRUE(LunarFromSolar(EncodeDate(2031, 1, 22), lunar));
  EXPECT_TRUE(LunarFromSolar(EncodeDate(2031, 2, 20), lunar));
  EXPECT_FALSE(LunarFromSolar(EncodeDate(2031, 3, 1), lunar));
}

TEST(LunarCalendarTest, FestivalNames) {
  struct Case {
    int Y, M, D;
    const char* Name;
    bool Holiday;
  };
  const Case cases[] = {{2024, 2, 10, "新年初一", true}, {2024, 2, 12, "新年初三", true},
                        {2024, 6, 10, "端午節", true},   {2024, 9, 17, "中秋節", true},
                        {2024, 2, 24, "元宵節", false},  {2024, 10, 11, "重陽節", false},
                        {2024, 2, 13, "", false},        {1900, 1, 31, "", false}};
  for (const Case& c : cases) {
    std::string name = "x";
    EXPECT_EQ(GetLunarFestivalName(EncodeDate(c.Y, c.M, c.D), name), c.Holiday) << c.Y << c.M << c.D;
    EXPECT_EQ(name, Utf8ToBig5(c.Name)) << c.Y << c.M << c.D;
  }
  // The fifth day of a leap fifth month is no Dragon Boat festival (2009).
  std::string name;
  EXPECT_FALSE(GetLunarFestivalName(EncodeDate(2009, 6, 27), name));
}

}  // namespace
}  // namespace vyr
