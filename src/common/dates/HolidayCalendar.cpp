/*
 * Decides whether a day is a holiday, first from the Holiday table and, when that cannot be opened
 * or has run out, from HolidayRule. The time of day is dropped before either is asked.
 */
#include "common/dates/HolidayCalendar.h"

#include <cmath>
#include <exception>
#include <string>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/LunarCalendar.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;

bool HolidayRule(TDateTime date) {
  const int weekday = DayOfWeek(date);
  if (weekday == 1 || weekday == 7) return true;
  const DateParts parts = DecodeDate(date);
  // Month and day become one number: 28 February is 228.
  const int monthDay = parts.Month * 100 + parts.Day;
  if (monthDay == 101 || monthDay == 228 || monthDay == 404 || monthDay == 405 || monthDay == 1010)
    return true;
  std::string name;
  // The name is not used; only the result counts, so a festival that merely has a name is no
  // holiday.
  return GetLunarFestivalName(date, name);
}

bool IsHoliday(bool warn, TDateTime date) {
  const double day = std::floor(date);
  Table holiday("Holiday", Global.DatabasePath);
  holiday.SetOpenMode(OpenMode::ReadOnly);
  bool opened = false;
  try {
    if (holiday.Exists()) {
      holiday.Open();
      opened = true;
    }
  } catch (const std::exception&) {
    opened = false;
  }
  if (!opened) {
    if (warn) ShowMessageBox("找不到 Holiday 資料庫 !"_b5, mtInformation, mbOK);
    return HolidayRule(day);
  }
  if (holiday.Locate("CDate", {Variant::Date(day)})) return true;
  holiday.Last();
  // The last row is the latest day because the table is in date order. An empty table gives 0,
  // which lies before today and so leads to the rule.
  const double lastListed = holiday.IsEmpty() ? 0 : std::floor(holiday.FieldByName("CDate").AsDateTime());
  if (std::floor(Today()) > lastListed) {
    if (warn) ShowMessageBox("請更新 Holiday 資料庫 !"_b5, mtInformation, mbOK);
    return HolidayRule(day);
  }
  return false;
}

}  // namespace vyr
