// The product code and the ten-day period letter that the program puts into
// its requests, message identifiers and settings markers.
#pragma once

#include <string>

namespace vyr {

// "DAZU": the fixed product code of the service-host requests, the
// trade-facilitation and single-window senders and the database exports.
std::string ProductCode();

// The letter of today's ten-day period: "A" for days 1 to 10, "B" for days
// 11 to 20, "C" for the rest of the month.
std::string TenDayPeriodLetter();

}  // namespace vyr
