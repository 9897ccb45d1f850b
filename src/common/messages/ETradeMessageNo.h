// The numbers of the trade-facilitation messages: one counter per day in
// table eTradeNo of the main database, shared by every workstation.
#pragma once

#include <string>

namespace vyr {

inline constexpr const char* kETradeNoTable = "eTradeNo";
// Three digits a day: the last number a day can give.
inline constexpr int kLastETradeNoOfDay = 999;

// The next message number: the sender id (dots removed) padded with "0" and
// cut to 8 characters followed by "SW" (withSW) or to 10 characters, today
// as "yymmdd", the area letter and the day's counter in three digits. The
// counter is taken in one transaction, so no two workstations get the same
// number. Empty, after a warning, when the table is missing, the number
// cannot be written or the day's 999 numbers are used up.
std::string NewETradeMessageNo(const std::string& senderId, bool withSW);

}  // namespace vyr
