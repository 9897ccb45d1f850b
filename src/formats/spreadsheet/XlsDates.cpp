/*
 * Parses the text into date and time fields, encodes the date as a day number and adds the time as
 * a fraction of 86400 seconds.
 */
#include "formats/spreadsheet/XlsDates.h"

#include <freexl.h>

#include <cstdio>

#include "platform/system/DateTime.h"

namespace vyr {

double XlsDateTextSerial(const char* text, int cellType) {
  // Day 0 unless the text says otherwise, so "12:00:00" alone gives 0.5.
  int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
  if (cellType == FREEXL_CELL_DATE) {
    std::sscanf(text, "%d-%d-%d", &year, &month, &day);
  } else if (cellType == FREEXL_CELL_DATETIME) {
    std::sscanf(text, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
  } else {
    std::sscanf(text, "%d:%d:%d", &hour, &minute, &second);
  }
  TDateTime date = 0;
  if (!TryEncodeDate(year, month, day, date)) return 0;
  return date + (hour * 3600 + minute * 60 + second) / 86400.0;
}

}  // namespace vyr
