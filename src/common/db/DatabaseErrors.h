// The program's handling of database errors: its own messages with the place
// where the error happened, quiet retries, and edit/delete attempts that
// report by their result.
#pragma once

#include <functional>
#include <string>

#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"

namespace vyr {

// Shows the program's message for an error of the database engine (unless
// LastDBErrorCode is -1 or ShowDBErrors is off) and records its code in
// LastDBErrorCode. place names unit or table and operation ("FileQry.Edit").
// The caller abandons the operation, as the engine's own error box would have.
void ShowDBEngineError(const std::string& place, const DbError& error);

// Runs the operation; a database error goes to ShowDBEngineError and gives
// false.
bool RunWithDBErrorHandler(const std::string& place, const std::function<void()>& operation);

// Asks whether to try again after a database error (code in LastDBErrorCode,
// text the engine's message); true for OK.
bool AskRetryAfterDBError(const std::string& text);

// Deletes the current record quietly; true when it was deleted.
bool TryDeleteRecord(DataSet& dataset);

// Puts the cursor into edit mode, offering retries while another user holds
// the row; true when it is in edit or insert mode.
bool TryEditRecord(DataSet& table);

}  // namespace vyr
