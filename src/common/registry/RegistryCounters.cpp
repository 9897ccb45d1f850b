/*
 * Small SQL routines on the registry and work tables, which keep database errors from their
 * callers. INCTimesByFile finds the rows of a file and passes each to INCTimes, which edits the
 * row itself or a live copy of it, and AddToTimes does the posting. AddTimesByFileUpdate leaves
 * the adding to the database instead. Values are bound as parameters, while table and field names
 * passed in are checked before they enter the SQL text.
 */
#include "common/registry/RegistryCounters.h"

#include <utility>

#include "common/datafile/DataFilePaths.h"
#include "common/registry/FileRegistryUpdates.h"
#include "platform/db/DbError.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Query.h"

namespace vyr {

namespace {

// Adds delta to Times of the current row and posts; a failure is cancelled
// and logged under the tag.
void AddToTimes(DataSet& rows, int delta, const std::string& tag, const std::string& folder,
                const std::string& name) {
  try {
    // A row already being edited is left in that state, and its pending changes are posted along
    // with the counter.
    if (rows.State() == DataSetState::Browse) rows.Edit();
    Field& times = rows.FieldByName("Times");
    times.SetAsInteger(times.AsInteger() + delta);
    rows.Post();
  } catch (const DbError& error) {
    // Cancel can fail as well; catching that here lets the first error still reach the log.
    try {
      rows.Cancel();
    } catch (const DbError&) {
    }
    WriteErrorLog(tag, error.what(), "FilePath = " + folder, "FileName = " + name);
  }
}

}  // namespace

void INCTimes(DataSet& rows, int delta) {
  std::string folder, name;
  try {
    folder = rows.FieldByName("FilePath").AsString();
    name = rows.FieldByName("FileName").AsString();
    auto* query = dynamic_cast<Query*>(&rows);
    // The row cannot be edited through this query, so it is opened again by folder, name and
    // operator. The operator is needed because a file can have one row for each. A dataset that is
    // not a Query goes straight to the edit below.
    if (query && !query->CanModify()) {
      Query live(query->DatabaseName());
      live.SetRequestLive(true);
      live.SetSQL("Select * from `FileMgr`");
      live.AddSQL("Where (`FilePath` = :FP)");
      live.AddSQL(" and  (`FileName` = :FN)");
      live.AddSQL(" and  (`OPName`   = :OP)");
      live.ParamByName("FP").SetAsString(folder);
      live.ParamByName("FN").SetAsString(name);
      live.ParamByName("OP").SetAsString(rows.FieldByName("OPName").AsString());
      live.Open();
      if (!live.IsEmpty()) AddToTimes(live, delta, "Tools, INCTimes(1)", folder, name);
      return;
    }
  } catch (const DbError& error) {
    WriteErrorLog("Tools, INCTimes(1)", error.what(), "FilePath = " + folder, "FileName = " + name);
    return;
  }
  AddToTimes(rows, delta, "Tools, INCTimes(2)", folder, name);
}

void INCTimesByFile(const std::string& folder, const std::string& fileName, int delta) {
  const std::string name = RemoveFileExt(fileName);
  try {
    Query rows("");
    rows.SetRequestLive(true);
    rows.SetSQL("Select * From `FileMgr`");
    AddFileKeyCondition(rows, folder, name);
    rows.Open();
    // The second search goes by name alone and may bring rows of other folders; the exact
    // comparison in the loop below leaves those out.
    if (rows.IsEmpty()) {
      rows.Close();
      rows.SetSQL("Select * From `FileMgr`");
      rows.AddSQL("Where (`FileName` = :iFileName)");
      rows.ParamByName("iFileName").SetAsString(name);
      rows.Open();
    }
    for (rows.First(); !rows.Eof(); rows.Next())
      if (rows.FieldByName("FilePath").AsString() == folder) INCTimes(rows, delta);
  } catch (const DbError&) {
  }
}

void AddTimesByFileUpdate(const std::string& folder, const std::string& fileName, int delta,
                          const std::string& database, const std::string& table) {
  const std::string name = RemoveFileExt(fileName);
  // An identifier cannot be bound as a parameter, so the name is checked before it is put into the
  // statement.
  if (!IsValidIdentifier(table)) return;
  try {
    Query update(database);
    // An empty counter counts as 0. The sum is made in the database: two stations adding 100 each
    // to a row at 3 leave 203.
    update.SetSQL("Update `" + table + "` Set `Times` = COALESCE(`Times`, 0) + :Delta");
    AddFileKeyCondition(update, folder, name);
    update.ParamByName("Delta").SetAsInteger(delta);
    update.ExecSQL();
  } catch (const DbError& error) {
    WriteErrorLog("Tools, AddTimesByFileUpdate", error.what(), "FilePath = " + folder, "FileName = " + name);
  }
}

void LookupTableValue(const std::string& tableName, const std::string& keyField, const std::string& keyValue,
                      const std::string& resultField, std::string& result) {
  if (!IsValidIdentifier(BaseTableName(tableName)) || !IsValidIdentifier(keyField) ||
      !IsValidIdentifier(resultField))
    return;
  try {
    Query query("");
    query.SetSQL("Select * From `" + BaseTableName(tableName) + "`");
    query.AddSQL("Where `" + keyField + "` = :KeyValue");
    query.ParamByName("KeyValue").SetAsString(keyValue);
    query.Open();
    // Assigned only once the query has succeeded, so a failure before this leaves the caller's
    // value.
    result = query.IsEmpty() ? std::string() : query.FieldByName(resultField).AsString();
  } catch (const DbError&) {
  }
}

void DeleteEntryRow(const std::string& workDatabase, int entryNo) {
  try {
    Query query(workDatabase);
    query.SetSQL("Delete From `Entry`");
    query.AddSQL("Where `EntryNo` = :EntryNo");
    query.ParamByName("EntryNo").SetAsInteger(entryNo);
    query.ExecSQL();
  } catch (const DbError&) {
  }
}

}  // namespace vyr
