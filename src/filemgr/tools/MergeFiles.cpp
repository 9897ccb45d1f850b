/*
 * Builds a new data file out of several others in a separate work folder, registers it, and keeps
 * the saved merge sets of table MergeDBD. CheckMergeTarget comes first, because it completes the
 * new name that MergeDataFiles then takes as it stands. MergeDataFiles lets BuildMerge fill the
 * work tables from the header file and then from each merged file in turn, writes the result out
 * and only afterwards touches the registry. A failing registry row therefore leaves a saved file
 * behind, while a failed save leaves no row. A saved set reaches the same path through
 * MergeRequestOfSet.
 */
#include "filemgr/tools/MergeFiles.h"

#include <utility>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "editors/entry/HeaderFormulas.h"
#include "filemgr/OpenFileStandIn.h"
#include "filemgr/tools/DataToolImport.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/interaction/ProgressWindowScope.h"
#include "platform/interaction/UiPort.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The merge's own work folder.
std::string MergeFolder() {
  // WorkRootPath is joined as it stands, so it has to end in a separator for the fallback to work.
  return Global.WorkDataXPath.empty() ? Global.WorkRootPath + "Data/DataX/" : Global.WorkDataXPath;
}

// Folder and case play no part: D:/A/INV1.DBD and E:/B/inv1.dbd count as the same file.
bool SameFileName(const std::string& a, const std::string& b) {
  return Big5SameText(NameOfPath(Trim(a)), NameOfPath(Trim(b)));
}

// Adds the shipping marks of the file's header below those of the merge.
void AddShippingMarks(const std::string& file, const std::string& target) {
  const std::string source = Global.WorkSourcePath;
  // Emptied before the read as well as after it, so tables left by an earlier source cannot pass
  // for this file's.
  ClearWorkFolder(source);
  if (MakeWorkTables(source, true, false) && ReadDBDToFolder(file, source, true, false)) {
    try {
      Table from("Entry", source);
      Table to("Entry", target);
      from.SetOpenMode(OpenMode::ReadOnly);
      from.Open();
      to.Open();
      // Each role code is turned into the entry number in use. A role without a number, or one the
      // source has no entry for, is passed over.
      for (const char* code : {"EZ36", "EZ37", "EZ38"}) {
        const int no = Global.Roles.EntryField(code);
        if (no <= 0 || !from.Locate("EntryNo", {Variant(no)})) continue;
        const std::string value = from.FieldByName("Data").AsString();
        if (value.empty()) continue;
        const bool has = to.Locate("EntryNo", {Variant(no)});
        const std::string now = has ? to.FieldByName("Data").AsString() : std::string();
        // With "A" in the merge and "B" in this file the entry becomes "A", a line break, "B". An
        // entry still empty takes "B" alone, so no blank first line appears. Files therefore stack
        // their marks in merge order.
        WriteEntryField(to, no, now.empty() ? value : now + "\r\n" + value);
      }
    } catch (const DbError&) {
    }
  }
  // Also reached after a database error, which ends in the catch above; marks written before the
  // error stay in the merge.
  ClearWorkFolder(source);
}

using RowValues = std::vector<std::pair<std::string, Variant>>;

// Takes whatever columns the table has as pairs of name and value, so RegisterMergedFile can match
// them by name. No such row gives an empty list; a database error passes on to MergeDataFiles.
RowValues ReadRegistryRow(const FileMgrRowKey& key) {
  RowValues values;
  Query row(MainDatabaseName());
  row.SetSQL("Select * From `FileMgr` Where (`FilePath` = :p) and (`FileName` = :n) and (`OPName` = :o)");
  row.ParamByName("p").SetAsString(key.Folder);
  row.ParamByName("n").SetAsString(key.Name);
  row.ParamByName("o").SetAsString(key.Operator);
  row.Open();
  if (row.IsEmpty()) return values;
  for (int i = 0; i < row.FieldCount(); ++i)
    values.emplace_back(row.Fields(i).FieldName(), row.Fields(i).Value());
  return values;
}

// Moves to the login user's row of the new file, its folder, name and
// operator compared ignoring case; false when there is none.
bool LocateNewFileRow(Query& rows, const DataFilePathParts& parts) {
  // Returning from inside the loop leaves the cursor on the match, which is the row
  // RegisterMergedFile then edits.
  for (rows.First(); !rows.Eof(); rows.Next())
    if (Big5SameText(rows.FieldByName("FilePath").AsString(), parts.Folder) &&
        Big5SameText(rows.FieldByName("FileName").AsString(), parts.Name) &&
        Big5SameText(rows.FieldByName("OPName").AsString(), Global.OPName))
      return true;
  return false;
}

// The new file's row (edited when there, else added) with the kept values,
// as new: created today, not closed, never sent.
void RegisterMergedFile(const std::string& newFile, const RowValues& values) {
  const DataFilePathParts parts = SplitRegistryPath(newFile);
  Query rows(MainDatabaseName());
  // Upper narrows the rows; the comparison that counts is LocateNewFileRow's.
  rows.SetSQL(
      "Select * From `FileMgr` Where (Upper(`FilePath`) = Upper(:p)) and (Upper(`FileName`) = Upper(:n)) "
      "and (Upper(`OPName`) = Upper(:o))");
  rows.ParamByName("p").SetAsString(parts.Folder);
  rows.ParamByName("n").SetAsString(parts.Name);
  rows.ParamByName("o").SetAsString(Global.OPName);
  // The result set itself is edited and posted below, so it has to be asked for as live before it
  // opens.
  rows.SetRequestLive(true);
  rows.Open();
  if (LocateNewFileRow(rows, parts))
    rows.Edit();
  else
    rows.Append();
  try {
    // The copied values go in before the fixed ones. In the other order the source row's folder,
    // name, operator and dates would overwrite those of the new file. A copied column the table
    // lacks is passed over.
    for (const auto& [name, value] : values)
      if (Field* field = rows.FindField(name)) field->SetValue(value);
    rows.FieldByName("FilePath").SetAsString(parts.Folder);
    rows.FieldByName("FileName").SetAsString(parts.Name);
    rows.FieldByName("OPName").SetAsString(Global.OPName);
    rows.FieldByName("CreateDate").SetAsDateTime(Today());
    rows.FieldByName("OKDate").Clear();
    if (Field* times = rows.FindField("Times")) times->Clear();
    rows.Post();
  } catch (const DbError&) {
    // Drops the half-filled row; the error goes no further, since the merged file is already
    // saved.
    rows.Cancel();
  }
}

// Builds the merge in folder; the key of the row to copy may be filled on
// the way.
void BuildMerge(const MergeRequest& request, const std::string& folder, FileMgrRowKey& copyFrom) {
  // FileRows may be shorter than Files, or empty; a file beyond its end gets an empty key instead
  // of a read out of range.
  const auto rowOfFile = [&](std::size_t i) {
    return i < request.FileRows.size() ? request.FileRows[i] : FileMgrRowKey();
  };
  Progress(0, 0, "處理 [新檔] 表頭資料"_b5);
  // Comes before the header import, so that imported entries are written over the ones prepared
  // here and not the other way round.
  RunEntryFormulars(nullptr, "I", "", false, folder);
  DataToolImport import(folder);
  // Both the choice and an existing file are needed. Without a header the marks below are left out
  // too, whatever request.Marks says.
  const bool header = request.Entry && LocalFileExists(Trim(request.HeaderFile));
  if (header) {
    Progress(0, 0, "處理 ["_b5 + request.HeaderFile + "] 表頭資料"_b5);
    import.ImportHeader(request.HeaderFile, true);
    // Filling the key here makes the header file's row win, because the loop below takes a row
    // only while the name is still empty. Without a header the first merged file with a listed row
    // supplies it: if file 0 has an empty key and file 1 has one, file 1's row is copied.
    copyFrom = request.HeaderRow;
  }
  for (std::size_t i = 0; i < request.Files.size(); ++i) {
    const std::string path = Trim(request.Files[i]);
    // A missing file is skipped, but i still counts it, so the later files keep their own entries
    // of FileRows.
    if (!LocalFileExists(path)) continue;
    // The header file may be among the merged files as well. Its marks came with the header
    // import, and adding them here would double them.
    if (header && request.Marks && !SameFileName(path, request.HeaderFile)) {
      Progress(0, 0, "處理 ["_b5 + path + "] 嘜頭資料"_b5);
      AddShippingMarks(path, folder);
    }
    if (request.Items || request.Packing) {
      Progress(0, 0, "處理 ["_b5 + path + "] 中"_b5);
      if (copyFrom.Name.empty()) copyFrom = rowOfFile(i);
      import.ImportBody(path, request.Items, request.Packing);
    }
  }
}

}  // namespace

bool CheckMergeTarget(std::string& newFile, std::size_t fileCount) {
  if (fileCount == 0) {
    ShowMessageBox("必須先選擇要合併的檔案 !"_b5, mtInformation, mbOK);
    return false;
  }
  std::string name = Trim(newFile);
  if (!NamesDataFile(name)) {
    ShowMessageBox("需要先輸入新檔名稱 !"_b5, mtWarning, mbOK);
    return false;
  }
  // Taking the extension off first keeps it from appearing twice: D:/Out/NEW and D:/Out/NEW.DBD
  // both become D:/Out/NEW.DBD.
  name = FolderOfPath(name) + RemoveDBDExt(NameOfPath(name)) + ".DBD";
  // Written back before the remaining questions, so the caller gets the completed name even when
  // the answer is No or the folder is missing.
  newFile = name;
  if (LocalFileExists(name) &&
      ShowMessageBox("檔案 ["_b5 + name + "] 已經存在 !"_b5 + "\r\n" + "要覆寫資料至這個檔案嗎 ?"_b5,
                     mtConfirmation, mbYes | mbNo) != mrYes)
    return false;
  const std::string folder = FolderOfPath(name);
  if (!FolderExists(folder)) {
    ShowMessageBox("資料夾 ["_b5 + folder + "] 不存在 !"_b5, mtWarning, mbOK);
    return false;
  }
  return true;
}

FileMgrRowKey ListRowOfFile(const std::vector<FileMgrRowKey>& rows, const std::string& path) {
  // Both folders get a closing separator for the comparison, so a row stored without one still
  // matches.
  const DataFilePathParts parts = SplitRegistryPath(Trim(path));
  for (const FileMgrRowKey& row : rows)
    if (Big5SameText(AddPathBackslash(row.Folder), AddPathBackslash(parts.Folder)) &&
        Big5SameText(row.Name, parts.Name))
      return row;
  return {};
}

bool MergeDataFiles(const MergeRequest& request) {
  const std::string folder = MergeFolder();
  // Building work tables resets the open file's options; they come back.
  const KeptOpenFileState kept;
  std::filesystem::create_directories(ToFsPath(folder));
  ClearWorkFolder(folder);
  bool saved = false;
  FileMgrRowKey copyFrom;
  if (MakeWorkTables(folder, false, false)) {
    // The steps show in the progress window, which closes with the build
    // whatever ends it: left up, it would hold the program behind it.
    const ProgressWindowScope closeProgress;
    BuildMerge(request, folder, copyFrom);
    // These globals may still carry the open data file's state, which does not apply to the new
    // file, so they are set just before the write.
    Global.SaveOriginTag = "MergeFile.OKSBtnClick";
    Global.DataFileReadOnly = false;
    Global.LockedByEDI = false;
    saved = WriteDBDFile(folder, request.NewFile, false, true, false, false, false, false);
  }
  ClearWorkFolder(folder);
  // Comes before the test of saved, so a failed merge gives the open file its state back too.
  kept.Restore();
  if (!saved) return false;
  try {
    // Without a key to copy, the new row holds just its own folder, name, operator and creation
    // date.
    RegisterMergedFile(request.NewFile, copyFrom.Name.empty() ? RowValues() : ReadRegistryRow(copyFrom));
  } catch (const DbError&) {
    // The new file stays saved; its row is missing.
  }
  return true;
}

// A set is added once all its fields are read, so an error on the way returns the complete sets
// read until then.
std::vector<MergeSet> LoadMergeSets() {
  std::vector<MergeSet> sets;
  try {
    Query rows(MainDatabaseName());
    rows.SetSQL("Select * From `MergeDBD` Order By `Code`");
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next()) {
      MergeSet set;
      set.Code = rows.FieldByName("Code").AsString();
      set.Description = rows.FieldByName("Description").AsString();
      set.EntryDBD = rows.FieldByName("EntryDBD").AsString();
      // The field holds one path per line; blank lines, such as one after a last line break, are
      // dropped.
      for (const std::string& line : TextToLines(rows.FieldByName("ItemDBD").AsString()))
        if (!Trim(line).empty()) set.ItemDBD.push_back(Trim(line));
      // Just an exact "Y" switches a part on. An empty field means off, although a new MergeSet
      // starts with all four on.
      set.Entry = rows.FieldByName("Entry").AsString() == "Y";
      set.Mark = rows.FieldByName("Mark").AsString() == "Y";
      set.Item = rows.FieldByName("Item").AsString() == "Y";
      set.Pakg = rows.FieldByName("Pakg").AsString() == "Y";
      sets.push_back(std::move(set));
    }
  } catch (const DbError&) {
  }
  return sets;
}

bool SaveMergeSet(const MergeSet& set, std::string* error) {
  try {
    Table rows("MergeDBD", MainDatabaseName());
    rows.Open();
    // The code decides between replacing and adding, so saving under a changed code leaves the old
    // set in place beside the new one.
    if (rows.Locate("Code", {Variant(set.Code)}))
      rows.Edit();
    else
      rows.Append();
    const auto yes = [](bool on) { return std::string(on ? "Y" : "N"); };
    rows.FieldByName("Code").SetAsString(set.Code);
    rows.FieldByName("Description").SetAsString(set.Description);
    rows.FieldByName("EntryDBD").SetAsString(set.EntryDBD);
    rows.FieldByName("ItemDBD").SetAsString(LinesToText(set.ItemDBD));
    rows.FieldByName("Entry").SetAsString(yes(set.Entry));
    rows.FieldByName("Mark").SetAsString(yes(set.Mark));
    rows.FieldByName("Item").SetAsString(yes(set.Item));
    rows.FieldByName("Pakg").SetAsString(yes(set.Pakg));
    rows.Post();
    return true;
  } catch (const DbError& failure) {
    if (error) *error = failure.what();
    return false;
  }
}

// False means a database error. A code that no row has still gives true, since nothing is left to
// delete.
bool DeleteMergeSet(const std::string& code) {
  try {
    Query remove(MainDatabaseName());
    remove.SetSQL("Delete From `MergeDBD` Where (`Code` = :c)");
    remove.ParamByName("c").SetAsString(code);
    remove.ExecSQL();
    return true;
  } catch (const DbError&) {
    return false;
  }
}

MergeRequest MergeRequestOfSet(const MergeSet& set, const std::string& newFile,
                               const std::vector<FileMgrRowKey>& listRows) {
  MergeRequest request;
  request.HeaderFile = set.EntryDBD;
  request.Entry = set.Entry;
  request.Marks = set.Entry && set.Mark;
  request.Items = set.Item;
  request.Packing = set.Pakg;
  request.Files = set.ItemDBD;
  request.NewFile = newFile;
  request.HeaderRow = ListRowOfFile(listRows, set.EntryDBD);
  // A path that is not listed adds an empty key, which keeps FileRows in step with Files, index
  // for index.
  for (const std::string& file : set.ItemDBD) request.FileRows.push_back(ListRowOfFile(listRows, file));
  return request;
}

}  // namespace vyr
