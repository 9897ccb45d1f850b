/*
 * Works out the first and last day of a month's latest occurrence and formats both for display.
 */
#include "common/dates/MonthRange.h"

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "platform/system/DateTime.h"

namespace vyr {

bool FillMonthRangeEdits(int month, std::string& fromText, std::string& toText) {
  if (month < 1 || month > 12) return false;
  const TDateTime today = Today();
  int year = DecodeDate(today).Year;
  // On 2026-03-15 month 3 stays in 2026, while month 4 goes back to 2025.
  if (EncodeDate(year, month, 1) > today) --year;
  fromText = FormatDateText(Global.DateFormatText, EncodeDate(year, month, 1));
  toText = FormatDateText(Global.DateFormatText, EncodeDate(year, month, DaysInMonth(year, month)));
  return true;
}

}  // namespace vyr
