// The message number of a trade-facilitation send: checked before the
// message is written, and renewed (and saved into the data file) when it was
// sent before, is not dated today or is malformed.
#pragma once

#include <string>

#include "edi/etrade/SendLog.h"

namespace vyr {

// Length of a message number: sender id (10), yymmdd, area letter, counter.
inline constexpr std::size_t kMessageNoLength = 20;

// Draws a new number (the sender id from the header), writes it into the
// message's number field and saves the work folder into the data file, so
// that the data file and the log agree. False when no number could be drawn
// (the counter has said why) or the data file could not be written (a
// warning says so); keys.MsgID is the new number only on success.
bool RenewMessageNo(const SendContext& context, SendKeys& keys);

// The same for a number kept in a given header field, the save recorded
// under originTag; the new number, or empty after the message.
std::string RenewMessageNoIn(const SendContext& context, int numberField, const std::string& originTag);

// True when positions 11-16 of the number are a calendar date that is
// today (a month 13 is no date).
bool MessageNoDatedToday(const std::string& number);

// Silent: renews at once. Otherwise asks the text with the note that a new
// number will be used: Yes renews, No gives false.
bool AskRenewMessageNo(const SendContext& context, SendKeys& keys, const std::string& text, bool silent);

// True when keys.MsgID may be used for this send (possibly after renewal);
// false to stop this message: the user declined, or no number could be
// drawn.
bool CheckMessageNo(const SendContext& context, SendKeys& keys);

}  // namespace vyr
