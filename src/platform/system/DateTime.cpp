/*
 * Converts between calendar fields and day counts by way of whole days since 0001-01-01, with
 * kDayZero shifting to and from the 1899-12-30 base. Encoding and decoding share the same year and
 * month lengths, which keeps them inverse to each other. The time of day is the distance above the
 * floor, so it counts forward for negative dates too.
 */
#include "platform/system/DateTime.h"

#include <cmath>

namespace vyr {
namespace {

// Days from 0001-01-01 to 1899-12-30.
constexpr long kDayZero = 693593;
// The day counts of 0001-01-01 and 9999-12-31.
constexpr double kFirstDay = -693593;
constexpr double kLastDay = 2958465;

// For 1900 this is 693135 + 474 - 18 + 4 = 693595, which makes 1900-01-01 day 2.
long DaysBeforeYear(int year) {
  const long y = year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400;
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return false;
  long days = DaysBeforeYear(year);
  for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
  days += day - 1;
  date = static_cast<TDateTime>(days - kDayZero);
  return true;
}

// An invalid date yields 0, the same value as 1899-12-30; TryEncodeDate tells the two apart.
TDateTime EncodeDate(int year, int month, int day) {
  TDateTime date = 0;
  return TryEncodeDate(year, month, day, date) ? date : 0;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / 86400000.0;
}

DateParts DecodeDate(TDateTime date) {
  // Outside the years 1 to 9999 (or not a number at all) a day count names no
  // date: it decodes as all zeros rather than overflowing.
  if (!(date >= kFirstDay && date < kLastDay + 1)) return {};
  long days = static_cast<long>(std::floor(date)) + kDayZero;  // days since 0001-01-01
  DateParts parts;
  // The average year length only estimates the year and the loops settle it: 365 days, 0002-01-01,
  // starts as year 1 and moves up to 2.
  int year = static_cast<int>(days / 365.2425) + 1;
  while (DaysBeforeYear(year) > days) --year;
  while (DaysBeforeYear(year + 1) <= days) ++year;
  days -= DaysBeforeYear(year);
  int month = 1;
  while (days >= DaysInMonth(year, month)) days -= DaysInMonth(year, month++);
  parts.Year = year;
  parts.Month = month;
  parts.Day = static_cast<int>(days) + 1;
  return parts;
}

TimeParts DecodeTime(TDateTime date) {
  const double fraction = date - std::floor(date);
  long millis = std::lround(fraction * 86400000.0);
  // 23:59:59.9996 rounds to a full day; the cap keeps the hour at 23, as no day is carried into
  // the date.
  if (millis >= 86400000) millis = 86399999;
  TimeParts parts;
  parts.Millisecond = static_cast<int>(millis % 1000);
  millis /= 1000;
  parts.Second = static_cast<int>(millis % 60);
  millis /= 60;
  parts.Minute = static_cast<int>(millis % 60);
  parts.Hour = static_cast<int>(millis / 60);
  return parts;
}

int DayOfWeek(TDateTime date) {
  // 1899-12-30 was a Saturday.
  const long days = static_cast<long>(std::floor(date));
  // Day 0 gives 6 + 1 = 7, so Sunday is 1; the added 7 keeps negative days in range.
  return static_cast<int>(((days % 7) + 7 + 6) % 7) + 1;
}

}  // namespace vyr
