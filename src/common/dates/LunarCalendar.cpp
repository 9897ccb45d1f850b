/*
 * Expands the yearly rows into one list of lunar months, built once, and finds a date's lunar
 * month in it by binary search. The festival lookup rests on that search and asks it twice, for
 * the day itself and for the day after.
 */
#include "common/dates/LunarCalendar.h"

#include <algorithm>
#include <cmath>

#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

// The last year of the table contributes only its first month.
constexpr int kLastTableYear = 2031;

// 1864 began a sexagenary cycle (甲子 = 1).
int CycleYearOf(int lunarYear) { return (lunarYear - 1864) % 60 + 1; }

// Each row restarts at its own new-year date; within the year the first day moves on by the length
// of each month.
std::vector<LunarMonth> BuildMonthTable() {
  std::vector<LunarMonth> months;
  for (const LunarYearRow& row : LunarYearRows()) {
    TDateTime first = EncodeDate(row.Year, row.NewYearMonth, row.NewYearDay);
    const int count = row.LeapMonth > 0 ? 13 : 12;
    for (int k = 0; k < count; ++k) {
      // A leap month follows the month of the same number.
      int month = k + 1;
      // With leap month 4, k = 3 gives 4, k = 4 gives -4, k = 5 gives 5 and k = 12 gives 12.
      if (row.LeapMonth > 0 && k >= row.LeapMonth) month = k == row.LeapMonth ? -row.LeapMonth : k;
      // The bit goes by position, not by month number, so a leap month has its own bit.
      const int length = (row.LongMonths >> k) & 1 ? 30 : 29;
      months.push_back({first, CycleYearOf(row.Year), month, length});
      first += length;
      if (row.Year == kLastTableYear) break;
    }
  }
  return months;
}

struct FestivalDay {
  int Month;
  int Day;
  const char* Name;
};

}  // namespace

const std::vector<LunarMonth>& LunarMonthTable() {
  static const std::vector<LunarMonth> table = BuildMonthTable();
  return table;
}

bool LunarFromSolar(TDateTime date, LunarDate& lunar) {
  const std::vector<LunarMonth>& table = LunarMonthTable();
  const double day = std::floor(date);
  // This check also guarantees that the search below never returns the first element, so stepping
  // back by one stays inside the table.
  if (table.empty() || day < table.front().FirstDay || day >= table.back().FirstDay + table.back().Length)
    return false;
  // The last month whose first day is not after the date.
  auto it = std::upper_bound(table.begin(), table.end(), day,
                             [](double d, const LunarMonth& m) { return d < m.FirstDay; });
  const LunarMonth& month = *(it - 1);
  lunar.CycleYear = month.CycleYear;
  lunar.Month = month.Month;
  lunar.Day = static_cast<int>(day - month.FirstDay) + 1;
  return true;
}

bool GetLunarFestivalName(TDateTime date, std::string& name) {
  using namespace vyr::literals;
  static const FestivalDay holidays[] = {
      {1, 1, "新年初一"}, {1, 2, "新年初二"}, {1, 3, "新年初三"}, {5, 5, "端午節"}, {8, 15, "中秋節"}};
  // These set a name but leave the result false.
  static const FestivalDay festivals[] = {{1, 15, "元宵節"}, {9, 9, "重陽節"}};
  name.clear();
  LunarDate lunar;
  if (!LunarFromSolar(date, lunar)) return false;
  bool holiday = false;
  for (const FestivalDay& f : holidays) {
    if (lunar.Month == f.Month && lunar.Day == f.Day) {
      name = Utf8ToBig5(f.Name);
      holiday = true;
    }
  }
  if (!holiday) {
    for (const FestivalDay& f : festivals)
      if (lunar.Month == f.Month && lunar.Day == f.Day) name = Utf8ToBig5(f.Name);
  }
  LunarDate next;
  // The eve is found through the next day because the last lunar month may have 29 or 30 days.
  if (LunarFromSolar(std::floor(date) + 1, next) && next.Month == 1 && next.Day == 1) {
    name = "除夕"_b5;
    holiday = true;
  }
  return holiday;
}

}  // namespace vyr
