/*
 * Works through registry rows in two passes: it first collects the keys of the rows in scope, then
 * opens each row anew by its key and hands it to the worker for the run's target. Since only
 * copied keys pass between the two, the caller's listing need not hold its place while rows
 * change. Database errors are caught row by row in the second pass, so one bad row does not end
 * the run, while an error in the first pass ends it with 0.
 */
#include "filemgr/LoadFileMgrData.h"

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/ToolWrites.h"
#include "common/datafile/WorkFolders.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/files/FileTests.h"
#include "common/registry/RegistryFieldMaps.h"
#include "common/registry/RegistryFilters.h"
#include "common/text/QuantityTexts.h"
#include "filemgr/RegistryRowFromDBD.h"
#include "filemgr/RowPosting.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// One file may have a row for each of several operators, so the operator is part of the key beside
// folder and name.
struct RegistryKey {
  std::string Folder, Name, Op;
};

RegistryKey KeyOfRow(DataSet& rows) {
  return {rows.FieldByName("FilePath").AsString(), rows.FieldByName("FileName").AsString(),
          rows.FieldByName("OPName").AsString()};
}

std::string DataFileOfRow(DataSet& row) {
  return DBDFilePathOf(AddPathBackslash(row.FieldByName("FilePath").AsString()),
                       row.FieldByName("FileName").AsString());
}

// The rows of one file, live, standing on the row of key's operator; false
// when that row is gone.
bool OpenRowOfKey(Query& row, const RegistryKey& key) {
  OpenListedRowsOfFile(row, key.Folder, key.Name);
  for (row.First(); !row.Eof(); row.Next())
    if (row.FieldByName("OPName").AsString() == key.Op) return true;
  return false;
}

// The keys of every registry row, or of one import/export type.
std::vector<RegistryKey> RegistryKeys(const std::string& ieType) {
  Query all(MainDatabaseName());
  all.SetSQL("Select `FilePath`, `FileName`, `OPName` from `" + FileMgrListTable() + "`");
  if (!ieType.empty()) {
    all.AddSQL("Where (`IEType` = :iType)");
    all.ParamByName("iType").SetAsString(ieType);
  }
  all.Open();
  std::vector<RegistryKey> keys;
  for (all.First(); !all.Eof(); all.Next()) keys.push_back(KeyOfRow(all));
  return keys;
}

// The current row deleted and added again with only its place, operator,
// customer, import/export type and sea/air mark, for a clean read.
void RecreateBareRow(DataSet& current, const RegistryKey& key) {
  const std::string table = FileMgrListTable();
  // These values are read before the Delete, since they are what the new row carries over besides
  // the key.
  const std::string customer = current.FieldByName("Customer").AsString();
  const std::string ieType = current.FieldByName("IEType").AsString();
  // SeaAir may be missing from the table; the same test then drops it from the column list, the
  // values and the parameters, which must stay in step.
  Field* seaAirField = current.FindField("SeaAir");
  const std::string seaAir = seaAirField ? seaAirField->AsString() : std::string();
  Query drop(MainDatabaseName());
  drop.SetSQL("Delete From `" + table + "`");
  drop.AddSQL("Where (`FilePath` = :iFP)");
  drop.AddSQL(" and  (`FileName` = :iFN)");
  drop.AddSQL(" and  (`OPName`   = :iOP)");
  drop.ParamByName("iFP").SetAsString(key.Folder);
  drop.ParamByName("iFN").SetAsString(key.Name);
  drop.ParamByName("iOP").SetAsString(key.Op);
  drop.ExecSQL();
  Query add(MainDatabaseName());
  add.SetSQL("Insert Into `" + table + "` (`FilePath`, `FileName`," + (seaAirField ? " `SeaAir`," : "") +
             " `OPName`, `Customer`, `IEType`)");
  add.AddSQL(std::string("Values (:iFP, :iFN,") + (seaAirField ? " :iSA," : "") + " :iOP, :iCU, :iIE)");
  add.ParamByName("iFP").SetAsString(key.Folder);
  add.ParamByName("iFN").SetAsString(key.Name);
  if (seaAirField) add.ParamByName("iSA").SetAsString(seaAir);
  add.ParamByName("iOP").SetAsString(key.Op);
  add.ParamByName("iCU").SetAsString(customer);
  add.ParamByName("iIE").SetAsString(ieType);
  add.ExecSQL();
}

bool NumberOf(const std::string& text, double& number) {
  std::string prefix, suffix;
  return SplitNumberText(text, prefix, number, suffix);
}

// True when the registry's text and the header's value say the same; the
// quantities and amounts compare as numbers ("12" and "12.0").
bool SameValue(const std::string& column, const std::string& rowText, const std::string& fileText) {
  if (rowText == fileText) return true;
  if (column != "TotalQTY" && column != "NetWeight" && column != "GrossWeight" && column != "TaxAmount")
    return false;
  // Both texts must yield a number; when either does not, the values count as different and the
  // copy rule decides.
  double a = 0, b = 0;
  return NumberOf(rowText, a) && NumberOf(fileText, b) && a == b;
}

// False for a row with a blank AppNo, which could not pick out a declaration, and on a database
// error. True means the statement ran, not that EDIBase held a matching row.
bool MoveRowToEDIBase(DataSet& row, const LoadFileMgrDataRun& run, const std::string& sql) {
  const std::string declNo = row.FieldByName("AppNo").AsString();
  if (Trim(declNo).empty()) return false;
  try {
    Query update(MainDatabaseName());
    update.SetSQL(sql);
    update.ParamByName("DeclNo").SetAsString(declNo);
    update.ParamByName("DeclType").SetAsString(row.FieldByName("AppType").AsString());
    // The statement has parameters only for the chosen columns, so this list must match the one in
    // EDIBaseUpdateSQL, where each parameter is named after its column.
    const std::pair<bool, const char*> columns[] = {
        {run.OrderNo, "OrderNo"}, {run.CustomNo, "CustomNo"}, {run.MAWBNo, "MAWBNo"}, {run.HAWBNo, "HAWBNo"}};
    for (const auto& [chosen, column] : columns) {
      if (!chosen) continue;
      Field* field = row.FindField(column);
      update.ParamByName(column).SetAsString(field ? field->AsString() : std::string());
    }
    update.ExecSQL();
    return true;
  } catch (const DbError&) {
    return false;
  }
}

void WorkRow(DataSet& row, const LoadFileMgrDataRun& run, const std::string& edibaseSQL) {
  switch (run.Target) {
    case LoadTarget::Reread: RereadFileMgrRow(row); break;
    case LoadTarget::EDIBase: MoveRowToEDIBase(row, run, edibaseSQL); break;
    case LoadTarget::DataFile: CopyFileMgrRowToDBD(row, run.Rule); break;
  }
}

}  // namespace

// With OrderNo and MAWBNo chosen, the Set part reads OrderNo = :OrderNo, MAWBNo = :MAWBNo, with
// the column names in backquotes; the comma goes before each column but the first.
std::string EDIBaseUpdateSQL(const LoadFileMgrDataRun& run) {
  std::string set;
  const std::pair<bool, const char*> columns[] = {
      {run.OrderNo, "OrderNo"}, {run.CustomNo, "CustomNo"}, {run.MAWBNo, "MAWBNo"}, {run.HAWBNo, "HAWBNo"}};
  for (const auto& [chosen, column] : columns)
    if (chosen) set += std::string(set.empty() ? "" : ", ") + "`" + column + "` = :" + column;
  if (set.empty()) return {};
  return "Update `EDIBase` Set " + set + " Where (`DeclNo` = :DeclNo) and (`DeclType` = :DeclType)";
}

bool RereadFileMgrRow(DataSet& row) {
  const std::string path = DataFileOfRow(row);
  try {
    if (row.State() == DataSetState::Browse) row.Edit();
    const FileMgrRowRead read = ReadFileMgrRowFromDBD(row, path, true);
    if (Field* size = row.FindField("FileSize")) {
      const std::int64_t bytes = FileByteSize(path);
      // A size of 0 or less is stored as Null rather than as a number; the item count below
      // follows the same rule.
      bytes > 0 ? size->SetAsInteger(bytes) : size->Clear();
    }
    if (Field* items = row.FindField("ItemNo"))
      read.LastItemNo > 0 ? items->SetAsInteger(read.LastItemNo) : items->Clear();
    row.Post();
    return true;
  } catch (const DbError&) {
    // Cancel drops the values read so far, so a failed post leaves the stored row as it was.
    row.Cancel();
    return false;
  }
}

bool CopyFileMgrRowToDBD(DataSet& row, CopyToDBDRule rule) {
  const std::string path = DataFileOfRow(row);
  if (!LocalFileExists(path)) return false;
  // The folder is shared, so it is prepared before use and again on each return after that;
  // nothing of one file may be left for the next.
  const std::string work = Global.WorkSourcePath;
  PrepareWorkFolder(work);
  // The whole file is read, so that saving the header keeps its bodies.
  if (!MakeWorkTables(work, false, false) || !ReadDBDToFolder(path, work, false, false)) {
    PrepareWorkFolder(work);
    return false;
  }
  bool ok = true;
  std::vector<std::pair<int, std::string>> written;
  // The first two columns never go into the file, and a column without an entry number has no
  // header field to go to.
  for (int i = 2; i < row.FieldCount(); ++i) {
    const std::string column = row.Fields(i).FieldName();
    const int entryNo = FileMgrFieldToEntryNo(column);
    if (entryNo <= 0) continue;
    const std::string text = FileMgrHeaderText(row, column, row.Fields(i).AsString());
    const std::string current = ReadEntryFieldIn(work, entryNo);
    if (SameValue(column, text, current)) continue;
    // With A1 in the file and an empty row value, only Always writes, which empties the header
    // field. With B2 in the row and A1 in the file, Always and WhenRowHasValue write B2; with B2
    // in the row and nothing in the file, all three rules do.
    const bool copy = rule == CopyToDBDRule::Always ||
                      (rule == CopyToDBDRule::WhenRowHasValue && !Trim(text).empty()) ||
                      (rule == CopyToDBDRule::WhenFileEmpty && !text.empty() && Trim(current).empty());
    if (!copy) continue;
    if (WriteEntryFieldIn(work, entryNo, text))
      written.emplace_back(entryNo, text);
    else
      ok = false;
  }
  if (!written.empty()) {
    // openFile spans the save and is told the written fields only once the save has succeeded.
    ToolWriteOfOpenFile openFile(path);
    Global.SaveOriginTag = "LoadFileMgrData.CopyFileMgrRowToDBD";
    const bool saved = SaveFolderToDBD(work, path, false, true, false, false, false, false);
    if (saved) openFile.Written(written);
    ok = saved && ok;
  }
  PrepareWorkFolder(work);
  return ok;
}

int RunLoadFileMgrData(DataSet& listed, bool wholeList, const std::vector<std::string>& selected,
                       const LoadFileMgrDataRun& run, const LoadProgress& progress) {
  const std::string edibaseSQL = run.Target == LoadTarget::EDIBase ? EDIBaseUpdateSQL(run) : std::string();
  if (run.Target == LoadTarget::EDIBase && edibaseSQL.empty()) return 0;
  std::vector<RegistryKey> keys;
  try {
    switch (run.Scope) {
      case LoadScope::All:
      case LoadScope::Exports:
      case LoadScope::Imports: {
        const std::string type = run.Scope == LoadScope::Exports   ? "E"
                                 : run.Scope == LoadScope::Imports ? "I"
                                                                   : std::string();
        // A listing of the whole registry is walked and filtered by type here; a narrower one
        // could miss rows, so the keys are then queried from the table.
        if (wholeList) {
          for (listed.First(); !listed.Eof(); listed.Next())
            if (type.empty() || listed.FieldByName("IEType").AsString() == type)
              keys.push_back(KeyOfRow(listed));
        } else {
          keys = RegistryKeys(type);
        }
        break;
      }
      case LoadScope::Listed:
        for (listed.First(); !listed.Eof(); listed.Next()) keys.push_back(KeyOfRow(listed));
        break;
      case LoadScope::Current:
        if (!listed.Active() || listed.IsEmpty()) return 0;
        keys.push_back(KeyOfRow(listed));
        // The key must be taken first, for the listing's row is deleted here; the loop below finds
        // the new row by that key.
        if (run.DeleteFirst) RecreateBareRow(listed, keys.back());
        break;
      case LoadScope::Selected:
        for (const std::string& mark : selected)
          if (listed.BookmarkValid(mark)) {
            listed.GotoBookmark(mark);
            keys.push_back(KeyOfRow(listed));
          }
        break;
    }
  } catch (const DbError&) {
    return 0;
  }
  int done = 0;
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
    const std::string path = DBDFilePathOf(AddPathBackslash(key->Folder), key->Name);
    if (progress && progress(path)) break;
    // A row that has vanished or raises a database error is passed over and not counted: of five
    // keys with one row gone, the result is 4. The count is of rows handed to a worker, whatever
    // the worker returned.
    try {
      Query row(MainDatabaseName());
      if (!OpenRowOfKey(row, *key)) continue;
      WorkRow(row, run, edibaseSQL);
      ++done;
    } catch (const DbError&) {
    }
  }
  return done;
}

}  // namespace vyr
