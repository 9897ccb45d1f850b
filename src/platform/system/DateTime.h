// Calendar arithmetic on the program's day counts (TDateTime: days since
// 1899-12-30, the fraction being the time of day).
#pragma once

#include "platform/system/Clock.h"

namespace vyr {

struct DateParts {
  int Year = 0;
  int Month = 0;
  int Day = 0;
};

struct TimeParts {
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// False for a day that does not exist (years 1 to 9999).
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
// 0 for a day that does not exist.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
DateParts DecodeDate(TDateTime date);
TimeParts DecodeTime(TDateTime date);
// 1 Sunday ... 7 Saturday.
int DayOfWeek(TDateTime date);

}  // namespace vyr
