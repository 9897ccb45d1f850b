// The date range of a month for the date filters of the lists.
#pragma once

#include <string>

namespace vyr {

// The latest occurrence of the month (1 to 12): this year when its first day
// has come, otherwise last year. fromText and toText receive its first and
// last day in the program's date pattern (DateFormatText). False, leaving
// both unchanged, for a month outside 1 to 12.
bool FillMonthRangeEdits(int month, std::string& fromText, std::string& toText);

}  // namespace vyr
