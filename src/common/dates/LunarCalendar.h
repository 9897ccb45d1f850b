// The Chinese lunisolar calendar as a table of lunar months, from the month
// that begins on 1912-02-18 to the month that begins on 2031-01-23, and the
// lunar holidays and festivals that the holiday rule of late-declaration
// days and the calendar panel read. The dates come from the table, not from
// astronomy; dates outside it have no lunar date.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/Clock.h"

namespace vyr {

// One lunar year of the generated table (LunarMonthData.cpp).
struct LunarYearRow {
  std::int16_t Year;
  std::int8_t NewYearMonth;
  std::int8_t NewYearDay;
  std::int8_t LeapMonth;     // 0 when the year has no leap month
  std::uint16_t LongMonths;  // bit k: the (k+1)-th month in calendar order has 30 days
};
const std::vector<LunarYearRow>& LunarYearRows();

// One lunar month: the Gregorian date of its first day, the sexagenary
// number of its lunar year (1 to 60; the year beginning 1912-02-18 is 49),
// the month number (negative for a leap month) and its length in days.
struct LunarMonth {
  TDateTime FirstDay = 0;
  int CycleYear = 0;
  int Month = 0;
  int Length = 0;
};

// The 1472 lunar months in calendar order.
const std::vector<LunarMonth>& LunarMonthTable();

struct LunarDate {
  int CycleYear = 0;
  int Month = 0;  // negative for a leap month
  int Day = 0;
};

// The lunar date of a Gregorian date; false outside the table (before
// 1912-02-18 and after the last day of the month beginning 2031-01-23).
bool LunarFromSolar(TDateTime date, LunarDate& lunar);

// The lunar holiday or festival of the date: "新年初一", "新年初二",
// "新年初三", "端午節", "中秋節" and the eve of the lunar new year "除夕"
// give true; "元宵節" and "重陽節" set the name but give false. Leap months
// never match. A date without a lunar date gives false and an empty name.
bool GetLunarFestivalName(TDateTime date, std::string& name);

}  // namespace vyr
