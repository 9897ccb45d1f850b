// Holidays for the late-declaration days of an import: the Holiday table of
// the database folder (one row per holiday, field CDate, in date order) and,
// where the table cannot answer, the fixed rule of weekends, national
// holidays and lunar festivals.
#pragma once

#include "platform/system/Clock.h"

namespace vyr {

// True when the date is listed in Holiday. A missing table, or one whose
// last listed day is before today while the date is not listed, answers by
// HolidayRule; with warn set that case shows "找不到 Holiday 資料庫 !" or
// "請更新 Holiday 資料庫 !" as information.
bool IsHoliday(bool warn, TDateTime date);

// Saturdays and Sundays, 1 January, 28 February, 4 and 5 April, 10 October,
// the lunar new-year days, its eve, the Dragon Boat and Mid-Autumn festivals.
bool HolidayRule(TDateTime date);

}  // namespace vyr
