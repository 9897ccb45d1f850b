/*
 * Copies data files made with another master form into new files of the loaded one, steered by the
 * mapping rows that the DataTool table keeps per IE type. A run checks its input, then takes the
 * listed files one at a time: the source file is unpacked into one work folder, an empty new file
 * is built in a second, mapped entries, field definitions and body rows go across, and the second
 * folder is written out as the target. The source master form must have been read into the Source
 * work folder first, because both the unpacking and the filling of a fresh mapping depend on it.
 * The remaining functions create, load, edit and fill the mapping. The work folders and several
 * globals are shared state, so the globals are captured before a copy and put back after it.
 */
#include "filemgr/tools/CrossFormCopy.h"

#include <filesystem>
#include <utility>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/BodyTypes.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/tables/FileToolTables.h"
#include "design/MasterFormExchange.h"
#include "editors/entry/HeaderFormulas.h"
#include "filemgr/OpenFileStandIn.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/interaction/UiPort.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

using MappingRow = MappingEntry;

// The mapping rows of an IE type in key order: only "E" rows, or only the
// body rows (every type but "E"), or one body type.
std::vector<MappingRow> MappingRows(const std::string& ieType, const std::string& type, bool exceptType) {
  // The sort order decides which of two rows with the same ObjNo wins, so the copy routines depend
  // on it. With 3 to 10 and 5 to 10, CopyMappedEntries keeps the text of entry 3, as 10 is filled
  // when 5 comes, while CopyMappedBodyRows ends with F5 in column F10.
  std::vector<MappingRow> rows;
  Query query(MainDatabaseName());
  query.SetSQL(
      std::string("Select `Type`, `SrcNo`, `ObjNo` From `DataTool` Where (`IEType` = :ie) and (`Type` ") +
      (exceptType ? "<>" : "=") + " :type) Order By `Type`, `SrcNo`, `ObjNo`");
  query.ParamByName("ie").SetAsString(ieType);
  query.ParamByName("type").SetAsString(type);
  query.Open();
  for (query.First(); !query.Eof(); query.Next())
    rows.push_back({query.FieldByName("Type").AsString(), query.FieldByName("SrcNo").AsInteger(),
                    query.FieldByName("ObjNo").AsInteger()});
  return rows;
}

// Lets a DbError through, so that the caller chooses: InsertMappingRow passes over a refused row,
// while PostMappingRow needs the error to undo its transaction.
void ExecInsertMappingRow(const std::string& ieType, const std::string& type, const Variant& srcNo,
                          const Variant& objNo) {
  Query insert(MainDatabaseName());
  insert.SetSQL(
      "Insert Into `DataTool` (`IEType`, `Type`, `SrcNo`, `ObjNo`) Values (:ie, :type, :src, :obj)");
  insert.ParamByName("ie").SetAsString(ieType);
  insert.ParamByName("type").SetAsString(type);
  insert.ParamByName("src").SetValue(srcNo);
  insert.ParamByName("obj").SetValue(objNo);
  insert.ExecSQL();
}

void InsertMappingRow(const std::string& ieType, const std::string& type, const Variant& srcNo,
                      const Variant& objNo) {
  try {
    ExecInsertMappingRow(ieType, type, srcNo, objNo);
  } catch (const DbError&) {
    // A row already there (the same four values) is refused and passed over.
  }
}

// Matches all four values, so other mappings of the same source or target number stay. A row that
// is not there deletes nothing and raises no error.
void ExecDeleteMappingRow(const std::string& ieType, const MappingEntry& row) {
  Query remove(MainDatabaseName());
  remove.SetSQL(
      "Delete From `DataTool` Where (`IEType` = :ie) and (`Type` = :type) and (`SrcNo` = :src) and (`ObjNo` "
      "= "
      ":obj)");
  remove.ParamByName("ie").SetAsString(ieType);
  remove.ParamByName("type").SetAsString(row.Type);
  remove.ParamByName("src").SetAsInteger(row.SrcNo);
  remove.ParamByName("obj").SetAsInteger(row.ObjNo);
  remove.ExecSQL();
}

// The fallback is joined to the root as plain text, so WorkRootPath has to end with its delimiter:
// "C:/W/" gives "C:/W/Library/".
std::string LibraryFolder() {
  return Global.WorkLibraryPath.empty() ? Global.WorkRootPath + "Library/" : Global.WorkLibraryPath;
}
std::string TargetWorkFolder() {
  return Global.WorkDataXPath.empty() ? Global.WorkRootPath + "Data/DataX/" : Global.WorkDataXPath;
}

// The folder is created before it is cleared, so a first run without the folder works too; an
// existing folder is left as it is by create_directories.
void EmptyFolder(const std::string& folder) {
  std::filesystem::create_directories(ToFsPath(folder));
  ClearWorkFolder(folder);
}

// Mapped entries of the source file, each into a target entry not yet filled:
// the new-file formulas and an earlier mapping row keep what they wrote.
void CopyMappedEntries(const std::string& library, const std::string& target, const std::string& ieType) {
  Table to("Entry", target);
  Table from("Entry", library);
  from.SetOpenMode(OpenMode::ReadOnly);
  to.Open();
  from.Open();
  for (const MappingRow& row : MappingRows(ieType, "E", false)) {
    if (!from.Locate("EntryNo", {Variant(row.SrcNo)})) continue;
    // A filled target number is passed over, not overwritten. If entry 3 is absent from the
    // source, a later row 5 to 10 still finds 10 free and fills it.
    if (to.Locate("EntryNo", {Variant(row.ObjNo)})) continue;
    to.Append();
    try {
      to.FieldByName("EntryNo").SetAsInteger(row.ObjNo);
      to.FieldByName("Data").SetAsString(from.FieldByName("Data").AsString());
      to.Post();
    } catch (const DbError&) {
      // Drops the half-made row so that the table can take the next Append; one refused entry does
      // not end the copy.
      to.Cancel();
    }
  }
}

// The source file's definitions of the mapped body fields of this IE type,
// written over the target's definition of the field each maps to. Header
// rows and the other IE types' mappings play no part.
void CopyMappedFieldDefinitions(const std::string& library, const std::string& target,
                                const std::string& ieType) {
  Table to("CB22D", target);
  Table from("CB22D", library);
  from.SetOpenMode(OpenMode::ReadOnly);
  to.Open();
  from.Open();
  for (const MappingRow& row : MappingRows(ieType, "E", true)) {
    if (!from.Locate("Type;FieldNo", {Variant(row.Type), Variant(row.SrcNo)})) continue;
    if (to.Locate("Type;FieldNo", {Variant(row.Type), Variant(row.ObjNo)}))
      to.Edit();
    else
      to.Append();
    try {
      to.FieldByName("Type").SetAsString(row.Type);
      to.FieldByName("FieldNo").SetAsInteger(row.ObjNo);
      // The copy begins at the third column and so relies on Type and FieldNo being the first two
      // of CB22D. Were FieldNo further back, the source number would overwrite the mapped ObjNo
      // just set. Columns are matched by name, and one that the target lacks is left out.
      for (int i = 2; i < from.FieldCount(); ++i)
        if (Field* field = to.FindField(from.Fields(i).FieldName())) field->SetValue(from.Fields(i).Value());
      to.Post();
    } catch (const DbError&) {
      to.Cancel();
    }
  }
}

// One target row per source row of the body type, also when none of its
// columns is mapped; a later pair into the same column overwrites an earlier.
void CopyMappedBodyRows(const std::string& library, const std::string& target, const std::string& ieType,
                        const std::string& letter) {
  // Turned into column names once, before the row loop, so the mapping is not queried again for
  // each source row. A mapping row 3 to 7 becomes the pair F3, F7.
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const MappingRow& row : MappingRows(ieType, letter, false))
    pairs.emplace_back("F" + std::to_string(row.SrcNo), "F" + std::to_string(row.ObjNo));
  const std::string table = BodyTypeTableName(letter);
  Table to(table, target);
  Table from(table, library);
  from.SetOpenMode(OpenMode::ReadOnly);
  to.Open();
  from.Open();
  for (from.First(); !from.Eof(); from.Next()) {
    to.Append();
    for (const auto& [source, column] : pairs) {
      const Field* value = from.FindField(source);
      Field* field = to.FindField(column);
      // A mapping may name a column that either table does not have; that pair is passed over and
      // the rest of the row is still copied.
      if (!value || !field) continue;
      try {
        field->SetValue(value->Value());
      } catch (const DbError&) {
        // A value the target column cannot take leaves it empty.
      }
    }
    try {
      to.Post();
    } catch (const DbError&) {
      to.Cancel();
    }
  }
}

// Does the copy itself and reports failures by its result; emptying the folders and restoring the
// globals is left to CopyDataFileAcrossForms, which must have captured them beforehand.
CrossCopyResult CopyAcrossForms(const std::string& source, const std::string& target,
                                const std::string& ieType, const std::string& library,
                                const std::string& work) {
  // Library is built from the Source folder, so the file is read with the layout of its own master
  // form. The tables of the new file are made separately in the other folder, without Source.
  if (!datafile::BuildWorkTables(library, Global.WorkSourcePath, false, false))
    return CrossCopyResult::BuildFailed;
  if (!ReadDBDToFolder(source, library, false, false)) return CrossCopyResult::ReadFailed;
  if (!MakeWorkTables(work, false, false)) return CrossCopyResult::BuildFailed;
  // Has to run before CopyMappedEntries, which leaves filled entries alone: what the formulas
  // write here wins over a mapped source value.
  RunEntryFormulars(nullptr, "I", "", false, work);
  // Single refused rows are handled inside the three routines. What arrives here is a table that
  // cannot be opened or a mapping that cannot be queried, and then no target file is written.
  try {
    CopyMappedEntries(library, work, ieType);
    CopyMappedFieldDefinitions(library, work, ieType);
    for (const char* letter : {"I", "P", "S", "X", "T"}) CopyMappedBodyRows(library, work, ieType, letter);
  } catch (const DbError&) {
    return CrossCopyResult::BuildFailed;
  }
  Global.SaveOriginTag = "MoveData.OKBtnClick";
  // The new file is written as a new file, not with the open file's locks.
  Global.DataFileReadOnly = false;
  Global.LockedByEDI = false;
  if (!WriteDBDFile(work, target, false, false, false, false, false, false))
    return CrossCopyResult::SaveFailed;
  return CrossCopyResult::Copied;
}

}  // namespace

// The database itself is asked whether the table exists after CreateTable, and that answer is
// returned. Without a definition in the catalogue nothing is created and the result is false. Rows
// of MoveData are carried over only when the table was made here.
bool CreateDataToolTable() {
  bool made = false;
  try {
    auto db = FindDatabase(MainDatabaseName());
    if (const TableDef* def = TableCatalogue().Find("DataTool")) {
      db->CreateTable(*def);
      made = db->TableExists("DataTool");
    }
  } catch (const DbError&) {
    made = false;
  }
  if (made) CarryOverMoveData(MainDatabaseName());
  return made;
}

// The short circuit matters: with the table already there CreateDataToolTable is not called, so
// the old rows are not carried over a second time and mappings the user deleted do not come back.
bool EnsureDataToolTable() { return DbTableExists("DataTool") || CreateDataToolTable(); }

// A query that fails, for instance because DataTool does not exist, counts as having no mapping.
bool HasMappingRows(const std::string& ieType) {
  try {
    Query count(MainDatabaseName());
    count.SetSQL("Select Count(*) As `CNT` From `DataTool` Where `IEType` = :ie");
    count.ParamByName("ie").SetAsString(ieType);
    count.Open();
    return count.FieldByName("CNT").AsInteger() > 0;
  } catch (const DbError&) {
    return false;
  }
}

// On a database error the rows gathered so far are returned, so an empty list can mean either no
// mapping or a failed query.
std::vector<MappingEntry> LoadMapping(const std::string& ieType) {
  std::vector<MappingEntry> rows;
  try {
    Query query(MainDatabaseName());
    query.SetSQL(
        "Select `Type`, `SrcNo`, `ObjNo` From `DataTool` Where `IEType` = :ie Order By `Type`, `SrcNo`, "
        "`ObjNo`");
    query.ParamByName("ie").SetAsString(ieType);
    query.Open();
    for (query.First(); !query.Eof(); query.Next())
      rows.push_back({query.FieldByName("Type").AsString(), query.FieldByName("SrcNo").AsInteger(),
                      query.FieldByName("ObjNo").AsInteger()});
  } catch (const DbError&) {
  }
  return rows;
}

bool PostMappingRow(const std::string& ieType, const std::optional<MappingEntry>& old,
                    const MappingEntry& row) {
  if (Trim(row.Type).empty()) return false;
  // An unchanged row counts as stored without touching the database.
  if (old && *old == row) return true;
  try {
    // Delete and insert share one transaction, so a refused insert does not cost the user the old
    // row. Changing 3 to 10 into 3 to 12 deletes the first and inserts the second; if 3 to 12 is
    // there already, the insert fails and the delete is undone with it.
    FindDatabase(MainDatabaseName())->RunInTransaction([&] {
      if (old) ExecDeleteMappingRow(ieType, *old);
      ExecInsertMappingRow(ieType, row.Type, Variant(row.SrcNo), Variant(row.ObjNo));
    });
    return true;
  } catch (const DbError&) {
    ShowMessageBox("主鍵值重複 !\r\n\r\n資料庫已經有這筆資料了。"_b5, mtError, mbOK);
    return false;
  }
}

void DeleteMappingRow(const std::string& ieType, const MappingEntry& row) {
  try {
    ExecDeleteMappingRow(ieType, row);
  } catch (const DbError&) {
  }
}

// A file that does not exist is turned away before Source is touched, so an earlier source form
// stays in place. A failed read does empty Source, which keeps a half-read form from feeding the
// mapping or the copies.
bool ReadSourceMasterForm(const std::string& file) {
  if (!LocalFileExists(file)) {
    ShowMessageBox("來源主表單檔不存在 !"_b5, mtWarning, mbOK);
    return false;
  }
  // Must be made before the read, while the globals still describe the loaded master form.
  const KeptMasterFormState kept;
  if (ReadIntoSourceFolder(file)) return true;
  ClearWorkFolder(Global.WorkSourcePath);
  ShowMessageBox("讀取來源主表單檔失敗 !"_b5, mtWarning, mbOK);
  return false;
}

// The delete and the refill run in one transaction, so a failure while reading Source does not
// leave the mapping emptied. Database errors outside the single inserts are not caught here and
// reach the caller.
int FillMappingFromSource(const std::string& ieType, bool entriesOnly) {
  int written = 0;
  auto db = FindDatabase(MainDatabaseName());
  db->RunInTransaction([&] {
    Query clear(MainDatabaseName());
    clear.SetSQL(std::string("Delete From `DataTool` Where (`IEType` = :ie)") +
                 (entriesOnly ? " and (`Type` = 'E')" : ""));
    clear.ParamByName("ie").SetAsString(ieType);
    clear.ExecSQL();
    Table entries("CB21", Global.WorkSourcePath);
    entries.SetOpenMode(OpenMode::ReadOnly);
    entries.Open();
    for (entries.First(); !entries.Eof(); entries.Next(), ++written) {
      const Variant no = entries.FieldByName("EntryNo").Value();
      // Each number is mapped to itself as a starting point: entry 12 becomes 12 to 12, for the
      // user to change where the loaded form numbers it differently.
      InsertMappingRow(ieType, "E", no, no);
    }
    // Leaves only the lambda; the outer function still returns the count of entries.
    if (entriesOnly) return;
    Table fields("CB22", Global.WorkSourcePath);
    fields.SetOpenMode(OpenMode::ReadOnly);
    fields.Open();
    for (fields.First(); !fields.Eof(); fields.Next(), ++written) {
      const Variant no = fields.FieldByName("FieldNo").Value();
      InsertMappingRow(ieType, fields.FieldByName("Type").AsString(), no, no);
    }
  });
  return written;
}

// Entries are looked up in CB21 by number alone. Body fields need the type as well, since the same
// FieldNo can occur under several types in CB22.
std::string MappedSourceName(const std::string& type, int srcNo) {
  try {
    if (type == "E") {
      Table entries("CB21", Global.WorkSourcePath);
      entries.SetOpenMode(OpenMode::ReadOnly);
      entries.Open();
      if (entries.Locate("EntryNo", {Variant(std::int64_t{srcNo})}))
        return entries.FieldByName("EntryName").AsString();
      return {};
    }
    Table fields("CB22", Global.WorkSourcePath);
    fields.SetOpenMode(OpenMode::ReadOnly);
    fields.Open();
    if (fields.Locate("Type;FieldNo", {Variant(type), Variant(std::int64_t{srcNo})}))
      return fields.FieldByName("FieldName").AsString();
  } catch (const DbError&) {
  }
  return {};
}

CrossCopyResult CopyDataFileAcrossForms(const std::string& source, const std::string& target,
                                        const std::string& ieType) {
  if (!LocalFileExists(source)) return CrossCopyResult::SourceMissing;
  const std::string library = LibraryFolder();
  const std::string work = TargetWorkFolder();
  // Building work tables and saving reset the open file's options; they come back.
  const KeptOpenFileState kept;
  EmptyFolder(library);
  EmptyFolder(work);
  // Every result, failures included, comes back as a value, so the emptying of both folders and
  // the restore below follow a failed copy as well.
  const CrossCopyResult result = CopyAcrossForms(source, target, ieType, library, work);
  ClearWorkFolder(work);
  ClearWorkFolder(library);
  kept.Restore();
  return result;
}

CrossFormCopySummary RunCrossFormCopy(const CrossFormCopyRun& run) {
  CrossFormCopySummary summary;
  if (!run.SourceLoaded) {
    ShowMessageBox("來源主表單檔尚未開啟成功 !"_b5, mtWarning, mbOK);
    return summary;
  }
  if (run.Files.empty()) {
    ShowMessageBox("要先選取來源資料檔名 !"_b5, mtWarning, mbOK);
    return summary;
  }
  const std::string folder = AddPathBackslash(Trim(run.TargetFolder));
  // Tests the trimmed text itself for emptiness, not the folder to which a delimiter may have been
  // added.
  if (Trim(run.TargetFolder).empty() || !FolderExists(folder)) {
    ShowMessageBox("目的資料資料夾不存在 !"_b5, mtWarning, mbOK);
    return summary;
  }
  // Comes after the checks, so a refused run posts nothing, and before the first file, so each
  // copy sees the edited mapping. The callback is optional; when it returns false, Started stays
  // false.
  if (run.PostPending && !run.PostPending()) return summary;
  summary.Started = true;
  bool replaceAll = false;
  const auto total = static_cast<std::int64_t>(run.Files.size());
  for (std::size_t i = 0; i < run.Files.size(); ++i) {
    const std::string source = Trim(run.Files[i]);
    const std::string target = folder + NameOfPath(source);
    // Asked before each file with the number of files already dealt with: for three files 0, 1 and
    // 2 of 3. Stopping leaves the loop by break, so ProgressDone is still called.
    if (!Progress(static_cast<std::int64_t>(i), total, target)) {
      summary.Stopped = true;
      break;
    }
    // Looked up per file, so a target written earlier in this run counts too: two listed files of
    // the same name from different folders share one target, and the second raises the question
    // unless Yes to all was given.
    if (!replaceAll && LocalFileExists(target)) {
      const int answer =
          ShowMessageBox("資料檔 ["_b5 + target + "] 已存在 !"_b5 + "\r\n\r\n" + "是否要覆寫 ?"_b5,
                         mtConfirmation, mbYes | mbNo | mbYesToAll);
      if (answer == mrYesToAll) replaceAll = true;
      // Any answer other than the two kinds of yes skips the file, also when the box is closed
      // without a choice.
      if (answer != mrYes && answer != mrYesToAll) {
        ++summary.Skipped;
        continue;
      }
    }
    // A copied file goes straight to the next one through continue. The other cases break out of
    // the switch and reach the count of failures below it.
    switch (CopyDataFileAcrossForms(source, target, Global.IEType)) {
      case CrossCopyResult::Copied: ++summary.Copied; continue;
      case CrossCopyResult::SourceMissing:
        ShowMessageBox("資料檔 ["_b5 + source + "] 不存在 !"_b5, mtWarning, mbOK);
        break;
      case CrossCopyResult::ReadFailed:
        ShowMessageBox("讀取資料檔 ["_b5 + source + "] 失敗 !"_b5, mtWarning, mbOK);
        break;
      case CrossCopyResult::SaveFailed:
        ShowMessageBox("這個檔案 ["_b5 + target + "] 沒有存檔成功(MoveTool) !"_b5, mtInformation, mbOK);
        break;
      case CrossCopyResult::BuildFailed: break;
    }
    ++summary.Failed;
  }
  CurrentUiPort().ProgressDone();
  return summary;
}

}  // namespace vyr
