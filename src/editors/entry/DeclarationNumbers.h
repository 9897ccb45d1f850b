// Application and serial numbers of header entries, drawn from counters of
// the shared database.
#pragma once

#include <string>

namespace vyr {

// The application number: the first character of typeText, entry 15908 in
// five characters, "T", the ROC year and the year's next number in six
// digits. Empty (after a message) when the counter cannot be drawn.
std::string NewApplicationNo(const std::string& typeText);

// The next serial number of the mode named after the first "." of name;
// empty without a ".", without the table or the mode's definition, and when
// the counter cannot be drawn.
std::string NextSerialNo(const std::string& name);

}  // namespace vyr
