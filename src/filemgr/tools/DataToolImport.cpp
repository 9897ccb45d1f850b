/*
 * Takes header entries and body rows from other data files into the loaded file's work folder,
 * then saves that file and refreshes its row in the FileMgr table. RunDataTool leads the way: it
 * test-reads the named files, empties the tables chosen for clearing, imports the header, then the
 * body files in list order, and saves last. All reading goes through the one work folder Source,
 * which each read empties first, so only one file can be in hand at a time. An import that hits a
 * database error midway keeps the rows it has posted.
 */
#include "filemgr/tools/DataToolImport.h"

#include <algorithm>
#include <memory>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/system/SettingsFiles.h"
#include "filemgr/RegistryRowFromDBD.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/interaction/BusyCursor.h"
#include "platform/system/Clock.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

bool IsProtectedEntry(const std::vector<int>& protectedNos, std::int64_t entryNo) {
  return std::find(protectedNos.begin(), protectedNos.end(), entryNo) != protectedNos.end();
}

// Reads a data file into the emptied work folder Source; false (Source left
// empty) when the tables cannot be built or the file cannot be read.
bool ReadIntoSource(const std::string& path, bool headerOnly) {
  const std::string source = Global.WorkSourcePath;
  // Without a path there is no folder to work in, and the clearing below must not run on an empty
  // one.
  if (source.empty()) return false;
  ClearWorkFolder(source);
  if (MakeWorkTables(source, headerOnly, false) && ReadDBDToFolder(path, source, headerOnly, false))
    return true;
  ClearWorkFolder(source);
  return false;
}

// Sets or adds entry entryNo of target to text.
void PutEntry(Table& target, std::int64_t entryNo, const std::string& text) {
  if (target.Locate("EntryNo", {Variant(entryNo)}))
    target.Edit();
  else
    target.Append();
  // A refused entry is cancelled and the import goes on with the next. Errors from the Locate,
  // Edit or Append above are not caught here and end the import in ImportHeader.
  try {
    target.FieldByName("EntryNo").SetAsInteger(entryNo);
    target.FieldByName("Data").SetAsString(text);
    target.Post();
  } catch (const DbError&) {
    target.Cancel();
  }
}

// Takes only entries named in the mapping of the current IE type: a row 5 to 12 puts the source's
// entry 5 into entry 12, over any text there. Null data is not filtered out, unlike in
// ImportFilledEntries.
void ImportMappedEntries(Table& source, Table& target, const std::vector<int>& protectedNos) {
  Query mapping(MainDatabaseName());
  mapping.SetSQL("Select `SrcNo`, `ObjNo` From `DataTool` Where (`IEType` = :ie) and (`Type` = 'E')");
  mapping.ParamByName("ie").SetAsString(Global.IEType);
  mapping.Open();
  for (mapping.First(); !mapping.Eof(); mapping.Next()) {
    const std::int64_t from = mapping.FieldByName("SrcNo").AsInteger();
    const std::int64_t to = mapping.FieldByName("ObjNo").AsInteger();
    // A protected role stays the loaded file's own, whichever side names it.
    if (IsProtectedEntry(protectedNos, from) || IsProtectedEntry(protectedNos, to)) continue;
    if (!source.Locate("EntryNo", {Variant(from)})) continue;
    PutEntry(target, to, source.FieldByName("Data").AsString());
  }
}

// Takes entries under their own numbers, without the mapping. Null data is passed over, so the
// loaded file keeps its own text there.
void ImportFilledEntries(Table& source, Table& target, const std::vector<int>& protectedNos) {
  for (source.First(); !source.Eof(); source.Next()) {
    const Field& data = source.FieldByName("Data");
    const std::int64_t entryNo = source.FieldByName("EntryNo").AsInteger();
    if (data.IsNull() || IsProtectedEntry(protectedNos, entryNo)) continue;
    PutEntry(target, entryNo, data.AsString());
  }
}

// Sets today's date on each registry row with this folder and name, whichever user it belongs to.
// The path is split by SplitRegistryPath because the folder is compared with FilePath as the
// registry stores it.
void CloseSourceRows(const std::string& file) {
  const DataFilePathParts parts = SplitRegistryPath(Trim(file));
  Query update(MainDatabaseName());
  update.SetSQL("Update `FileMgr` Set `OKDate` = :d Where (`FilePath` = :p) and (`FileName` = :n)");
  update.ParamByName("d").SetAsDate(Today());
  update.ParamByName("p").SetAsString(parts.Folder);
  update.ParamByName("n").SetAsString(parts.Name);
  update.ExecSQL();
}

}  // namespace

// The numbers are looked up by role code on each call, so they follow the master form loaded at
// that moment. A result of zero or less is left out of the list.
std::vector<int> ProtectedEntryNumbers() {
  std::vector<int> numbers;
  for (const char* code : {"EZ61", "EZ76", "EZ93", "EZ96", "EZ97"}) {
    const int no = Global.Roles.EntryField(code);
    if (no > 0) numbers.push_back(no);
  }
  return numbers;
}

bool NamesDataFile(const std::string& text) { return !Trim(NameOfPath(Trim(text))).empty(); }

// Finds out by really reading the file, so whatever Source held is gone afterwards, whether the
// read succeeded or not.
bool CanReadDataFile(const std::string& path, bool headerOnly) {
  const bool read = ReadIntoSource(path, headerOnly);
  ClearWorkFolder(Global.WorkSourcePath);
  return read;
}

// False means only that the file could not be read. A disabled import, a text naming no file, an
// absent DataTool and a database error midway all return true.
bool DataToolImport::ImportHeader(const std::string& file, bool enabled) {
  if (!enabled || !NamesDataFile(file)) return true;
  if (!ReadIntoSource(Trim(file), true)) return false;
  const std::vector<int> protectedNos = ProtectedEntryNumbers();
  try {
    Table target("Entry", target_);
    Table source("Entry", Global.WorkSourcePath);
    target.Open();
    source.SetOpenMode(OpenMode::ReadOnly);
    source.Open();
    bool imported = true;
    if (DefineOnly) {
      // Without the mapping nothing is taken, and the source stays open.
      imported = DbTableExists("DataTool");
      if (!imported)
        ShowMessageBox("找不到資料庫 DataTool !"_b5, mtWarning, mbOK);
      else
        ImportMappedEntries(source, target, protectedNos);
    } else {
      ImportFilledEntries(source, target, protectedNos);
    }
    // Reached only when no database error ended the import, so a source is not marked as closed
    // after an import that broke off.
    if (SetOKDate && imported) CloseSourceRows(file);
  } catch (const DbError&) {
    // What was posted stays; the import of this part ends here.
  }
  // Both tables were declared inside the try block and are destroyed by now, so no open table
  // stands in the way of emptying Source.
  ClearWorkFolder(Global.WorkSourcePath);
  return true;
}

bool DataToolImport::ImportBody(const std::string& file, bool items, bool packing) {
  if (Trim(file).empty()) return true;
  bool read = true;
  // The import call stands left of the && so that it always runs: packing rows are still tried
  // when reading for the items has failed. Each call reads the file into Source anew, because the
  // one before has emptied it.
  if (items) read = ImportBodyTable(file, "Item") >= 0 && read;
  if (packing) read = ImportBodyTable(file, "Packing") >= 0 && read;
  return read;
}

// Returns -1 when the file cannot be read, otherwise the number of rows added, which may be 0;
// ImportBody relies on that difference. Rows are appended after those already in the target.
int DataToolImport::ImportBodyTable(const std::string& file, const std::string& table) {
  if (!ReadIntoSource(Trim(file), false)) return -1;
  const std::string itemColumn = Global.Roles.BodyField(table == "Packing" ? "PK00" : "IV00");
  int added = 0;
  const BusyCursor busy;
  try {
    Table target(table, target_);
    Table source(table, Global.WorkSourcePath);
    target.Open();
    source.SetOpenMode(OpenMode::ReadOnly);
    source.Open();
    Field* itemNo = itemColumn.empty() ? nullptr : source.FindField(itemColumn);
    for (source.First(); !source.Eof(); source.Next()) {
      // A "T" in the item number column ends the import, and that row is not taken either: with
      // item numbers 1, 2, T, 4 two rows are added. If the role has no column in the source, all
      // rows are read.
      if (itemNo && Trim(itemNo->AsString()) == "T") break;
      target.Append();
      for (int i = 0; i < source.FieldCount(); ++i) {
        const Field& from = source.Fields(i);
        if (from.IsNull()) continue;
        if (Field* to = target.FindField(from.FieldName())) {
          try {
            to->SetValue(from.Value());
          } catch (const DbError&) {
            // A column the target holds in another form is left empty.
          }
        }
      }
      target.Post();
      ++added;
    }
  } catch (const DbError&) {
    // Rows already posted stay.
  }
  ClearWorkFolder(Global.WorkSourcePath);
  return added;
}

// Returns false when no row has the file's name, when the update fails or on a database error. The
// name may come with or without its extension: "A1" and "A1.DBD" lead to the same path.
bool RefreshRegistryRow(const std::string& folder, const std::string& name) {
  const std::string path = AddPathBackslash(folder) + RemoveDBDExt(name) + ".DBD";
  try {
    Query rows(MainDatabaseName());
    rows.SetSQL("Select * From `FileMgr` Where (`FileName` = :n)");
    rows.ParamByName("n").SetAsString(RemoveDBDExt(name));
    rows.SetRequestLive(true);
    rows.Open();
    if (rows.IsEmpty()) return false;
    // The row is found by the name; among rows of that name the one of the
    // file's own folder (in the registry's form, any letter case) comes
    // first, the login user's before the others.
    const std::string registryFolder = AddPathBackslash(SplitRegistryPath(path).Folder);
    const auto ownFolder = [&] {
      return Big5SameText(AddPathBackslash(rows.FieldByName("FilePath").AsString()), registryFolder);
    };
    // Leaves the cursor on the row it finds, which is the row updated below. The first pass wants
    // the file's folder and the login user, the second only the folder; if both fail, the first
    // row of that name is used.
    const auto locate = [&](bool anyOperator) {
      for (rows.First(); !rows.Eof(); rows.Next())
        if (ownFolder() && (anyOperator || rows.FieldByName("OPName").AsString() == Global.OPName))
          return true;
      return false;
    };
    if (!locate(false) && !locate(true)) rows.First();
    // Remembered because the update may write another user into the row; the owner is put back
    // afterwards if it has changed.
    const std::string opName = rows.FieldByName("OPName").AsString();
    std::string ieType;
    if (!UpdateFileMgrRowFromDBD(rows, path, ieType)) return false;
    if (rows.FieldByName("OPName").AsString() != opName) {
      rows.Edit();
      rows.FieldByName("OPName").SetAsString(opName);
      rows.Post();
    }
    return true;
  } catch (const DbError&) {
    return false;
  }
}

namespace {

// Every named file exists and can be read; else the message is shown.
bool AllNamedFilesReadable(const DataToolRun& run) {
  std::vector<std::pair<std::string, bool>> named;  // path, header only
  if (run.Entry && NamesDataFile(run.EntryFile)) named.emplace_back(Trim(run.EntryFile), true);
  for (const std::string& file : run.BodyFiles)
    if (NamesDataFile(file)) named.emplace_back(Trim(file), false);
  for (const auto& [file, headerOnly] : named) {
    // Existence is checked for all files in a loop of its own, so an absent file is reported
    // before any is read in full.
    if (!LocalFileExists(file)) {
      ShowMessageBox(file + "\r\n" + "資料檔不存在 !"_b5, mtError, mbOK);
      return false;
    }
  }
  // A file that exists but cannot be read would otherwise leave the loaded
  // file emptied by the clearing boxes and saved that way.
  for (const auto& [file, headerOnly] : named) {
    if (!CanReadDataFile(file, headerOnly)) {
      ShowMessageBox("讀取資料檔 ["_b5 + file + "] 失敗 !"_b5, mtError, mbOK);
      return false;
    }
  }
  return true;
}

// The header file comes first, even when the header import is off; otherwise the first of the
// first five body files that names a file. If none does, the stored folder stays as it was.
void RememberSourceFolder(const DataToolRun& run) {
  std::string first = NamesDataFile(run.EntryFile) ? run.EntryFile : std::string();
  for (std::size_t i = 0; first.empty() && i < run.BodyFiles.size() && i < 5; ++i)
    if (NamesDataFile(run.BodyFiles[i])) first = run.BodyFiles[i];
  if (first.empty()) return;
  const std::string folder = FolderOfPath(Trim(first));
  Global.Settings.Texts["DataToolSourcePath"] = folder;
  WriteSystemINI("System", "DataToolSourcePath", folder);
}

void ClearTable(const std::string& folder, const std::string& table) {
  try {
    Table work(table, folder);
    work.EmptyTable();
  } catch (const DbError&) {
  }
}

}  // namespace

DataToolOutcome RunDataTool(const DataToolRun& run) {
  const bool anyBody = std::any_of(run.BodyFiles.begin(), run.BodyFiles.end(), NamesDataFile);
  if (!NamesDataFile(run.EntryFile) && !anyBody) {
    ShowMessageBox("要先輸入檔名才可執行 !"_b5, mtWarning, mbOK);
    return DataToolOutcome::NoFiles;
  }
  // Stored before the files are checked, so the folder is remembered even when a file turns out to
  // be absent.
  RememberSourceFolder(run);
  if (!AllNamedFilesReadable(run)) return DataToolOutcome::Missing;
  const std::string work = Global.WorkDataPath;
  // Clearing has to wait until the files have been test-read, and must come before the imports,
  // which would otherwise lose their own rows. Of the body tables only those being imported are
  // emptied.
  if (run.ClearEntry) ClearTable(work, "Entry");
  if (run.ClearBody) {
    if (run.Items) ClearTable(work, "Item");
    if (run.Packing) ClearTable(work, "Packing");
  }
  DataToolImport import(work);
  import.DefineOnly = run.DefineOnly;
  import.SetOKDate = run.SetOKDate;
  import.ImportHeader(run.EntryFile, run.Entry);
  for (const std::string& file : run.BodyFiles) import.ImportBody(file, run.Items, run.Packing);
  Global.SaveOriginTag = "DataTool.OKBBtnClick";
  const bool saved = SaveWorkFileToDBD();
  // Only after a successful save, because the row is filled from the saved file on disk.
  if (saved) RefreshRegistryRow(Global.OpenDataFolder, Global.OpenDataName);
  // The choice is remembered whatever the save returned. After a failed save the work folder still
  // holds the imported data.
  Global.Settings.Switches["DataToolUseDefine"] = run.DefineOnly;
  WriteSystemINIBool("System", "DataToolUseDefine", run.DefineOnly);
  return saved ? DataToolOutcome::Done : DataToolOutcome::SaveFailed;
}

}  // namespace vyr
