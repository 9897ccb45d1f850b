// Application and serial numbers of header entries, drawn from counters of
// the shared database.
#pragma once

#include <cstdint>
#include <string>

#include "common/db/CounterRows.h"

namespace vyr {

class Database;

// The application number: the first character of typeText, entry 15908 in
// five characters, "T", the ROC year and the year's next number in six
// digits. Empty (after a message) when the counter cannot be drawn.
std::string NewApplicationNo(const std::string& typeText);

// The next serial number of the mode named after the first "." of name;
// empty without a ".", without the table or the mode's definition, and when
// the counter cannot be drawn.
std::string NextSerialNo(const std::string& name);

// The counters themselves: the next number of the year, or of the serial
// mode and its formatted date, issued once however many workstations draw.
// A failure throws the database error and issues nothing.
std::int64_t DrawApplicationNumber(Database& db, int year);
std::int64_t DrawSerialNumber(Database& db, const std::string& mode, const std::string& fix1,
                              const std::string& date, const std::string& fix2);

}  // namespace vyr
