// Setting the platform (VANID) of messages in the send log: of one message,
// or of every message of the listed filter that has none yet.
#pragma once

#include <string>

#include "common/db/SqlConditionList.h"

namespace vyr {

// Sets the platform of the message; with restToo instead of every row of
// the listed conditions whose VANID is empty. The statement's values are
// bound, the filter is the one the log was listed by. With markedOnly the
// one message changes only while a reply channel marks it (IsXMLEDI "Y" or
// "X"), as the single-window browser wants. False when the statement failed
// (the log keeps what it had).
bool SetMessagePlatform(const std::string& database, const SqlConditionList& listed, const std::string& msgId,
                        const std::string& vanId, bool restToo, bool markedOnly = false);

}  // namespace vyr
