// When each code table of the main database last took the rows of an update
// package: the date the update list compares a table package with, as the
// date of a table's own file would be where each table had one.
#pragma once

#include <string>

#include "platform/system/DateTime.h"

namespace vyr {

// The moment the table last took a package's rows; 0 when it never did (or
// the dates cannot be read).
TDateTime CodeTableRefreshDate(const std::string& table);
// Notes that the table took a package's rows at when; a failure is ignored
// (the table is then offered again by the next update).
void RecordCodeTableRefresh(const std::string& table, TDateTime when);

}  // namespace vyr
