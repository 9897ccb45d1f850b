// Reading dates and times that users type or files bring: ROC years (the
// Gregorian year minus 1911) and Gregorian years, with or without
// separators, two-, three- or four-digit years, and English month names.
// Every parser returns 0 (or false) for a text it does not accept. "Today"
// comes from the installed clock; the display pattern is a parameter whose
// default is the program's DateFormatText. Nothing here changes settings.
#pragma once

#include <string>
#include <string_view>

#include "platform/system/Clock.h"

namespace vyr {

// A typed date: 115/03/15, 115.3.15, 1150315, 20260315, 150315, 0315 (this
// year) ... Two-digit years below (this year mod 1000) - 5 are ROC years 1xx.
// With showMessage a refused text is reported as "<text> 日期錯誤 !".
bool ParseDateText(std::string_view text, TDateTime& date, bool showMessage = false);
bool ParseDateText(std::string_view text, TDateTime& date, bool showMessage, std::string_view displayPattern);
// A year and month (11503, 202603, 26/3): the first day of that month.
bool ParseYearMonthText(std::string_view text, TDateTime& date, bool showMessage = false);
bool ParseYearMonthText(std::string_view text, TDateTime& date, bool showMessage,
                        std::string_view displayPattern);
// A time of day (0930, 093015, 9:30, 09-30); the message is an error.
bool ParseTimeText(std::string_view text, TDateTime& time, bool showMessage = false);
// The date part of a date-and-time text, read without message.
bool ParseDateOfDateTime(std::string_view text, TDateTime& date);
// The date (time) of a date-and-time text; 0 when none.
TDateTime DateTextValue(std::string_view text);
TDateTime TimeTextValue(std::string_view text);
// A date written in the display pattern or a Gregorian form; 0 when none.
TDateTime DisplayTextToDate(std::string_view text);
TDateTime DisplayTextToDate(std::string_view text, std::string_view displayPattern);
// A date-time by a date pattern and a time pattern (may be empty): first the
// general conversion with those patterns, then the fields read by their
// positions in the patterns (English month names for mmm and mmmm), then
// ParseDateText. 0 when none.
TDateTime ParseDateTimeByPattern(std::string_view text, std::string_view datePattern,
                                 std::string_view timePattern);
// The date by the first of the 32 built-in patterns that gives a date from
// 1950-01-01 to 2050-12-31; else the result of the last pattern.
TDateTime ParseDateAnyPattern(std::string_view text);

// The general conversions: two or three numbers separated by "/" in the order
// of the pattern's first year, month or day letter (two numbers: this year),
// optionally followed by a blank and a time; hours, minutes, seconds and
// milliseconds separated by ":" with an optional AM/PM marker.
bool GeneralTextToDate(std::string_view text, std::string_view pattern, TDateTime& date);
bool GeneralTextToTime(std::string_view text, TDateTime& time);

}  // namespace vyr
