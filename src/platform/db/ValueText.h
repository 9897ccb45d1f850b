// The texts the database layer stores dates, times and flags as, and the
// plain number texts of its fields.
#pragma once

#include <string>
#include <string_view>

#include "platform/system/Clock.h"

namespace vyr {

// "2026-12-13", "12:00:00", "2026-12-13 12:00:00" (milliseconds appended
// as ".250" when present); an empty text for day count 0 where a date is asked.
std::string IsoDateText(TDateTime date);
std::string IsoTimeText(TDateTime time);
std::string IsoDateTimeText(TDateTime dateTime);
// Writes value as digits, zero-padded to width, and returns the end.
char* PutDigits(char* at, unsigned value, int width);
// Reads any of the three forms (also "2026/12/13"); 0 when it does not read.
TDateTime ParseIsoDateTime(std::string_view text);

// "T" and "F" as the Boolean columns hold them; a text counts as true when it
// begins with T, t, Y or y.
inline constexpr const char* kTrueText = "T";
inline constexpr const char* kFalseText = "F";
bool TextIsTrue(std::string_view text);

// Shortest decimal text that reads back to the same double.
std::string FloatText(double value);
// Leading blanks skipped; 0 when the text does not begin with a number.
double ParseNumberText(std::string_view text);

}  // namespace vyr
