// Small shared pieces around the data-aware forms: the duplicate-key message
// on posting, an editable query over one table of the shared database, the
// own company's names, a field test, and the start-up row of the message
// field map.
#pragma once

#include <string>

#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"

namespace vyr {

class Query;

// What a dataset's post-error handler tells the cursor to do next.
enum class DataAction { Fail, Abort, Retry };

// For a post-error handler: a duplicate key (9729 in the local mode, 13059 in
// the shared mode) shows message (or the standard "主鍵值重複 !" text) and
// gives Abort, so the record stays in edit state; any other engine error
// gives Fail; an error that is not the engine's leaves action unchanged.
void HandleKeyViolationError(DataSet& dataSet, const DbError& error, DataAction& action,
                             const std::string& message = {});

// The refusal of a save: a duplicate key shows duplicateMessage (or the
// standard text), any other error its own text.
void ReportPostError(DataSet& dataSet, const DbError& error, const std::string& duplicateMessage = {});

// Opens query as an editable "Select * From" of the table, ordered by its
// key: only the rows of vanId when the table keeps a VANID column and vanId
// is not empty, only the row whose keyField equals keyValue when keyField is
// not empty. Falls back to a read-only result; a second failure leaves the
// query closed. keyField must be a field of the table. That customer's goods
// table lists only the items of GoodsItemCodeFilter (GoodsItemPrefix).
void OpenLiveTableQuery(Query& query, const std::string& tableName, const std::string& vanId,
                        const std::string& keyField, const std::string& keyValue);

// The first five characters of the item code typed, by which that customer's
// goods table (GOODS_FAXTON, with the IsWelmarTaiwan switch) lists only the
// items that begin with them; empty where every item is listed.
std::string GoodsItemPrefix(const std::string& tableName, const std::string& itemCode);

// The own firm's short name and name from table Company (the row of the
// current VAN account where Company keeps one per account); empty when there
// is none.
std::string GetCompanyShortName();
std::string GetCompanyName();

// True when the table of the main database has a field of that name; false
// also when the table cannot be read. Shows nothing.
bool TableHasField(const std::string& tableName, const std::string& fieldName);

// True when table XNoMap2 exists; adds its declaration-item row (mode X101,
// number 272) when missing.
bool AddXNoMap2DeclItemRow();

}  // namespace vyr
