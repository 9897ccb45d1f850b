// Deleting messages of the send log with every reply they have: the tables
// that hold a message's rows, one message, every message sent up to a day,
// and the row the browser stands on after a delete.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/system/DateTime.h"

namespace vyr {

// The tables that hold rows of one message, each with the column MsgID.
const std::vector<std::string>& MessageTables();

// Deletes the message's rows from every table of MessageTables in the
// database ("" the main database); a table the database lacks is skipped.
// The number of tables the statement ran on.
int DeleteMessage(const std::string& database, const std::string& msgId);

// Called before each message is deleted with its number, its index counted
// from 1 and the count; false stops the walk.
using DeleteProgress = std::function<bool(const std::string& msgId, int index, int count)>;

// Which messages a delete by day takes. The trade-facilitation window takes
// every message of the log; the single-window browser only those marked as
// sent or read by a reply channel ("X" or "Y"), so a row of the log without
// that mark is never deleted by day there.
enum class DatedDeleteScope { EveryMessage, MarkedMessages };

// Deletes the messages of the scope sent on or before the day; the number
// deleted.
int DeleteMessagesUpTo(const std::string& database, TDateTime lastDay, const DeleteProgress& progress = {},
                       DatedDeleteScope scope = DatedDeleteScope::EveryMessage);

// The message the log locates after deleting the current row at index of
// the listed numbers: the next row's, or at the end of the log the row
// before (empty when none is left).
std::string MessageAfterDeletingCurrent(const std::vector<std::string>& listed, int index);
// The message the log locates after deleting the selected rows while the row
// at index is current: the row before it, empty at the beginning of the log
// (the log then opens at its first row). A row before that is itself
// deleted is passed over.
std::string MessageAfterDeletingSelected(const std::vector<std::string>& listed, int index,
                                         const std::vector<std::string>& deleted);

}  // namespace vyr
