// The texts of a calendar day: its lunar date and solar term, its Gregorian
// holidays and festivals, the note that joins them, the numerals of the
// titles, and which days are drawn as holidays.
#pragma once

#include <string>
#include <vector>

#include "platform/system/Clock.h"

namespace vyr {

// The lunar date as "month/day" ("潤 4/1" in a leap month), empty outside the
// lunar table; the solar term's name, empty when none falls on the day.
void GetLunarDateText(TDateTime date, std::string& lunarText, std::string& solarTerm);

// The Gregorian holiday or festival names of the date, with "母親節" (after a
// blank) on the second Sunday of May; true only for the national holidays
// 1/1, 2/28 and 10/10.
bool GetFestivalName(TDateTime date, std::string& name);

// The Gregorian and lunar festival names joined by a blank, then the
// separator and "農曆 " with the lunar date and the solar term; either part
// alone when the other is empty.
std::string GetDayNote(TDateTime date, const std::string& separator);

// A number in Chinese numerals: from 100 digit by digit (113: 一一三), up to
// 10 by the digit, 11 to 19 as 十 and the unit, 20 to 99 as tens, 十 and a
// unit that is not 0.
std::string ChineseNumberText(int number);

// The days the table Holiday lists and the last day it covers; an absent
// table covers nothing.
struct HolidayListing {
  bool Present = false;
  TDateTime LastDay = 0;
  std::vector<TDateTime> Days;
};
HolidayListing ReadHolidayListing(const std::string& databaseFolder);

// Drawn as a holiday: a national or lunar holiday, a day the listing holds
// within its period, and past the period (or without a table) Saturdays and
// Sundays.
bool IsCalendarHoliday(TDateTime date, const HolidayListing& listing);

}  // namespace vyr
