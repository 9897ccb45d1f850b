/*
 * Copies data files and keeps their registry rows in step: numbered copies, copies into a folder,
 * the Copy command with its dialog, and the saving or converting of received files. CopyOneFile
 * makes each file copy, and RegisterCopy writes the FileMgr row. Where the header of a copy must
 * change, the file is unpacked into the shared folder Global.WorkSourcePath, edited through its
 * tables and packed again with SaveFolderToDBD. That folder is prepared before and after each use,
 * so these steps must run one after another and not nested. In the Copy command the file exists
 * first, then its row, then the cleared fields and formulas.
 */
#include "filemgr/CopyFiles.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/datafile/BodyTypes.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileContext.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/datafile/WorkFolders.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/registry/RegistryFieldMaps.h"
#include "common/registry/RowTools.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "editors/entry/HeaderFormulas.h"
#include "filemgr/FileMgrHooks.h"
#include "filemgr/NewFiles.h"
#include "filemgr/RegisterFiles.h"
#include "formats/datasave/DataFileOptions.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/interaction/BusyCursor.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/system/SharedFolders.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "session/openfile/DataImportHooks.h"

namespace vyr {

using namespace literals;

namespace {

// Clears a file's read-only state (its attributes become "archive" only).
bool MakeFileWritable(const std::string& path, std::error_code& error) {
  // Adding the bit leaves the other permissions as they are, and a failure comes back in error
  // instead of as an exception.
  std::filesystem::permissions(ToFsPath(path), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add, error);
  return !error;
}

// Copies a data file, overwriting the target; the copy is writable even
// when the source was read-only.
bool CopyOneFile(const std::string& from, const std::string& to, std::string& error) {
  // The error code form does not throw, so a locked or full target ends as a message for the
  // caller to show, converted to Big5 like the other texts.
  std::error_code code;
  std::filesystem::copy_file(ToFsPath(from), ToFsPath(to), std::filesystem::copy_options::overwrite_existing,
                             code);
  if (code) {
    error = Utf8ToBig5(code.message());
    return false;
  }
  // A copy that stays read-only still counts as made, so this result is not looked at.
  std::error_code ignored;
  MakeFileWritable(to, ignored);
  // In a folder several accounts share, each of them may save the copy.
  ShareFileWithFolder(ToFsPath(to));
  return true;
}

// The entries FI61 asks to be written into a copy (bit 8, the operator,
// only when asked for).
void WriteCopyEntries(DataSet& entry, int bits, const std::string& path, bool withOperator) {
  // For the bits 11 (1 + 2 + 8) and the path "/d/AB.DBD", EZ96 gets the full path and EZ97 gets
  // "AB"; EZ93 gets the operator only with withOperator. The names are roles, resolved to entry
  // numbers below.
  const std::string stem = RemoveFileExt(NameOfPath(path));
  const std::pair<int, std::pair<const char*, std::string>> writes[] = {
      {1, {"EZ96", path}}, {2, {"EZ97", stem}}, {4, {"EZ61", stem}}, {8, {"EZ93", Global.OPName}}};
  for (const auto& [bit, write] : writes) {
    if (!(bits & bit) || (bit == 8 && !withOperator)) continue;
    // A role without an entry in the form gives no positive number and is skipped.
    const int entryNo = Global.Roles.EntryField(write.first);
    if (entryNo > 0) WriteEntryField(entry, entryNo, write.second);
  }
}

// Writes the FI61 entries of a numbered copy (location, name and bill
// number, never the operator) into its header and saves the header back.
void WriteNumberedCopyEntries(const std::string& path, int bits) {
  // The copy is unpacked, changed and packed again in the shared work folder. A database error is
  // swallowed: the copy then stays as it was copied.
  if (!LocalFileExists(path)) return;
  const std::string work = Global.WorkSourcePath;
  PrepareWorkFolder(work);
  try {
    if (MakeWorkTables(work, true, true) && ReadDBDToFolder(path, work, true, false)) {
      {
        // The inner braces close the Entry table before the folder is packed into the file below.
        Table entry("Entry", work);
        entry.Open();
        WriteCopyEntries(entry, bits, path, false);
      }
      Global.SaveOriginTag = "FileTool.FileToolMutiCopyFileMethods";
      SaveFolderToDBD(work, path, false, true, false, false, true, true);
    }
  } catch (const DbError&) {
  }
  PrepareWorkFolder(work);
}

// Asks before a file is replaced; Yes to all is kept in yesToAll. True to
// replace.
bool MayReplace(const std::string& path, bool& yesToAll) {
  // Yes to all lives in the caller's variable, so the files after it are not asked about again.
  if (yesToAll) return true;
  const int answer = ShowMessageBox(path + "\r\n\r\n" + "目的檔已存在 !"_b5 + "\r\n" + "要覆寫嗎 ?"_b5,
                                    mtWarning, mbYes | mbNo | mbYesToAll);
  yesToAll = answer == mrYesToAll;
  return answer == mrYes || answer == mrYesToAll;
}

// Writes the registry row of a copy from the source row's values. A new
// declaration (a single copy) starts without the source's release, send
// and status columns and, when the row has no work plan of its own, takes
// its customer's; a numbered copy keeps them.
void RegisterCopy(const std::vector<std::pair<std::string, Variant>>& values, const std::string& folder,
                  const std::string& name, bool newDeclaration) {
  Table table("FileMgr");
  table.Open();
  // Folder, name and operator identify the row. A copy that replaces a registered file therefore
  // reuses its row instead of adding a second one.
  if (table.Locate("FilePath;FileName;OPName", {folder, name, Global.OPName}, {true, false}))
    table.Edit();
  else
    table.Append();
  // All source columns come first, including the source's own folder, name, operator and dates;
  // the assignments after the loop replace those. A column the table lacks or a value it refuses
  // is passed over.
  for (const auto& [field, value] : values) {
    if (Field* target = table.FindField(field)) {
      try {
        target->SetValue(value);
      } catch (const DbError&) {
      }
    }
  }
  table.FieldByName("FilePath").SetAsString(folder);
  table.FieldByName("FileName").SetAsString(name);
  table.FieldByName("OPName").SetAsString(Global.OPName);
  table.FieldByName("CreateDate").SetAsDateTime(Today());
  table.FieldByName("Times").SetAsInteger(0);
  if (newDeclaration) {
    for (const char* cleared : {"OKDate", "IEDate", "AppWay", "Status"})
      if (Field* field = table.FindField(cleared)) {
        try {
          field->Clear();
        } catch (const DbError&) {
        }
      }
    // The plan is looked up after the copied values are in, because it depends on the row's
    // Customer.
    if (Field* plan = table.FindField("ToDoList"); plan && plan->AsString().empty()) {
      const std::string customerPlan = CustomerToDoList(table.FieldByName("Customer").AsString());
      if (!customerPlan.empty()) plan->SetAsString(customerPlan);
    }
  }
  try {
    table.Post();
  } catch (const DbError&) {
    // A refused row is dropped without a message; the Copy command notices by querying for the row
    // afterwards.
    table.Cancel();
  }
}

}  // namespace

// "AB" with count 3 gives "AB-2", "AB-3" and "AB-4"; with count 12 it gives "AB-02" to "AB-13", as
// counts from 10 use two digits. Numbering starts at 2, the original being the first. An empty
// name, a count outside 1..99 or a name too long gives an empty list.
std::vector<std::string> NumberedCopyNames(const std::string& name, int count) {
  if (count < 1 || count > 99 || name.empty()) return {};
  const int digits = count < 10 ? 1 : 2;
  // Leaves room for the dash and the digits: 28 bytes with one digit or 27 with two, so the
  // finished name has at most 30.
  if (static_cast<int>(name.size()) > 29 - digits) return {};
  std::vector<std::string> names;
  for (int k = 1; k <= count; ++k) {
    const std::string number = "0" + std::to_string(k + 1);
    names.push_back(name + "-" + number.substr(number.size() - static_cast<std::size_t>(digits)));
  }
  return names;
}

// Returns how many copies were made, 0 when a check stops the run. The checks and questions all
// come before the first copy.
int MultiCopyDataFile(DataSet& rows, int count) {
  if (rows.IsEmpty()) return 0;
  const std::string folder = AddPathBackslash(rows.FieldByName("FilePath").AsString());
  const std::string name = rows.FieldByName("FileName").AsString();
  if (name.empty()) return 0;
  const std::vector<std::string> names = NumberedCopyNames(name, count);
  if (names.empty()) {
    ShowMessageBox("檔案名稱太長 !\r\n\r\n不要超過 "_b5 + std::to_string(count < 10 ? 28 : 27) + " 個字。"_b5,
                   mtWarning, mbOK);
    return 0;
  }
  const std::string source = folder + name + ".DBD";
  if (!LocalFileExists(source)) {
    ShowMessageBox(source + "\r\n\r\n" + "來源檔不存在 !"_b5, mtWarning, mbOK);
    return 0;
  }
  bool yesToAll = false;
  // All targets are asked about before anything is copied, so a No at the third file leaves the
  // first two unwritten as well.
  for (const std::string& copy : names) {
    const std::string target = folder + copy + ".DBD";
    if (LocalFileExists(target) && !MayReplace(target, yesToAll)) return 0;
  }
  // Taken once from the current row, so each copy is registered from the same source values.
  std::vector<std::pair<std::string, Variant>> values;
  for (int i = 0; i < rows.FieldCount(); ++i)
    values.emplace_back(rows.Fields(i).FieldName(), rows.Fields(i).Value());
  const FieldDefNo fi61 = GetFieldDefNo("FI61");
  int made = 0;
  for (const std::string& copy : names) {
    std::string error;
    if (!CopyOneFile(source, folder + copy + ".DBD", error)) {
      ShowMessageBox(folder + copy + ".DBD\r\n\r\n" + "拷貝沒有成功 !"_b5 + "\r\n" + error, mtWarning, mbOK);
      // Stops at the first failure; the copies made before it stay, are registered and are
      // counted.
      break;
    }
    ++made;
    // The header entries are written before the registry row, and only when FI61 is switched on;
    // its FieldNo holds the bits for WriteCopyEntries.
    if (fi61.DoIt) WriteNumberedCopyEntries(folder + copy + ".DBD", fi61.FieldNo);
    // False keeps the source's release, send and status columns in the row.
    RegisterCopy(values, folder, copy, false);
  }
  return made;
}

// Copies files only and writes no registry rows. The return value counts the successes; failures
// are gathered and told in a single message at the end.
int CopySelectedFilesToFolder(DataSet& rows, const std::vector<std::string>& selected,
                              const std::string& folder) {
  const std::string target = AddPathBackslash(folder);
  int copied = 0;
  std::vector<std::string> failed;
  // Held in an optional so the busy cursor can be ended before the message box opens, not only on
  // return.
  std::optional<BusyCursor> busy(std::in_place);
  for (const std::string& mark : selected) {
    // A mark whose row is gone, like a source file that is not on disk, is skipped: it is neither
    // counted nor listed as failed.
    if (!rows.BookmarkValid(mark)) continue;
    rows.GotoBookmark(mark);
    const std::string name = rows.FieldByName("FileName").AsString() + ".DBD";
    const std::string source = AddPathBackslash(rows.FieldByName("FilePath").AsString()) + name;
    if (!LocalFileExists(source)) continue;
    // A file of that name in the folder is replaced.
    std::string error;
    if (CopyOneFile(source, target + name, error))
      ++copied;
    else
      failed.push_back(source + "  " + error);
  }
  busy.reset();
  // The folder is stored even when some copies failed.
  WriteSystemINI("System", "DirForCopyFile", target, true);
  if (!failed.empty()) {
    std::string text = "以下的資料檔沒有拷貝成功 :"_b5;
    for (const std::string& line : failed) text += "\r\n" + line;
    ShowMessageBox(text, mtWarning, mbOK);
  }
  return copied;
}

namespace {

// Lists the numbers whose boolean column mark is set in a table of the loaded master form, for one
// body type or, with an empty type, for all. A form without that column gives an empty list, and a
// database error ends the list where it happened.
std::vector<int> MarkedNumbers(const std::string& table, const std::string& column, const std::string& mark,
                               const std::string& type) {
  std::vector<int> numbers;
  try {
    Table master(table, Global.WorkMainPath);
    master.SetOpenMode(OpenMode::ReadOnly);
    master.Open();
    if (!master.FindField(mark)) return numbers;
    for (master.First(); !master.Eof(); master.Next()) {
      if (!master.FieldByName(mark).AsBoolean()) continue;
      if (!type.empty() && master.FieldByName("Type").AsString() != type) continue;
      numbers.push_back(static_cast<int>(master.FieldByName(column).AsInteger()));
    }
  } catch (const DbError&) {
  }
  return numbers;
}

// Empties the CopyClear entries of the copy read into folder (EZ41 takes
// its container entries along) and the registry columns they feed.
bool ClearCopyClearEntries(DataSet& row, const std::string& folder, const std::string& path) {
  std::vector<int> entries;
  const int containers = Global.Roles.EntryField("EZ41");
  // The marks come from the master form in use, not from the copied file. When the marked entry is
  // EZ41, the entries tied to it are added, so they are emptied even without a mark of their own.
  for (int entryNo : MarkedNumbers("CB21", "EntryNo", "CopyClear", {})) {
    entries.push_back(entryNo);
    if (entryNo != containers || containers <= 0) continue;
    for (int more : {Global.Roles.EntryField("EZ98"), Global.Roles.EntryField("EZ99"), 10882, 10884, 10858})
      if (more > 0) entries.push_back(more);
  }
  // False tells the caller that this step gives no reason to save the copy again.
  if (entries.empty()) return false;
  Table entry("Entry", folder);
  entry.Open();
  try {
    // The row goes into edit mode once for all columns. If that fails it stays in browse mode, and
    // the check before Post then leaves it alone.
    if (row.State() == DataSetState::Browse) row.Edit();
  } catch (const DbError&) {
  }
  for (int entryNo : entries) {
    // Only entries present in the copy are emptied, so no new ones appear. The registry columns
    // fed by the entry are cleared in either case.
    if (entry.FindKey({Variant(static_cast<std::int64_t>(entryNo))})) WriteEntryField(entry, entryNo, {});
    const FileMgrFieldOfEntry columns = EntryNoToFileMgrField(entryNo, Global.DataIEType);
    for (const std::string& column : {columns.Column, columns.NoteColumn})
      if (Field* field = column.empty() ? nullptr : row.FindField(column)) {
        try {
          field->Clear();
        } catch (const DbError&) {
        }
      }
  }
  try {
    if (row.State() != DataSetState::Browse) row.Post();
  } catch (const DbError&) {
    row.Cancel();
  }
  // This comes after the clearing: if EZ96 or EZ97 is itself marked CopyClear, the copy's own path
  // and name must be written last or they would be wiped.
  const FieldDefNo fi61 = GetFieldDefNo("FI61");
  if (fi61.DoIt) {
    UpdateEntryParamValue(folder, "LockedByEDI", "No");
    WriteCopyEntries(entry, fi61.FieldNo, path, true);
  }
  StampEntryCreateInfo(entry, true);
  return true;
}

// Empties the CopyClear columns of one body table of the copy and gives
// the copy's field definitions of them the master form's ones.
bool ClearCopyClearBodyFields(const std::string& type, const std::string& folder) {
  // Works on one body type per call. A type without marked fields returns false before any table
  // is opened.
  std::vector<int> numbers = MarkedNumbers("CB22", "FieldNo", "CopyClear", type);
  if (numbers.empty()) return false;
  // At most 301 fields are handled; further marked ones keep their contents.
  if (numbers.size() > 301) numbers.resize(301);
  try {
    Table body(BodyTypeTableName(type), folder);
    body.Open();
    for (body.First(); !body.Eof(); body.Next()) {
      body.Edit();
      // A marked field that this body table has no column for is skipped.
      for (int no : numbers)
        if (Field* field = body.FindField("F" + std::to_string(no))) field->Clear();
      body.Post();
    }
    Table copyDefs("CB22D", folder);
    copyDefs.Open();
    Table masterDefs("CB22", Global.WorkMainPath);
    masterDefs.SetOpenMode(OpenMode::ReadOnly);
    masterDefs.Open();
    static const char* const kDefinition[] = {
        "UnitLength", "Decimal",  "UnitPosition", "DefaultUnit", "Attribute",
        "Hide",       "SubTotal", "SumLine",      "UseDOZ",      "SuspendFormular",
        "EnterCopy",  "ExitCopy", "AutoEditMode", "KeepBackUnit"};
    // Field numbers repeat between body types, so both type and number are needed to find a
    // definition. A field defined on only one side is left as it is.
    for (int no : numbers) {
      const std::vector<Variant> key{Variant(type), Variant(static_cast<std::int64_t>(no))};
      if (!copyDefs.Locate("Type;FieldNo", key) || !masterDefs.Locate("Type;FieldNo", key)) continue;
      copyDefs.Edit();
      for (const char* column : kDefinition) {
        Field* from = masterDefs.FindField(column);
        Field* to = copyDefs.FindField(column);
        if (from && to) to->SetValue(from->Value());
      }
      copyDefs.Post();
    }
  } catch (const DbError&) {
  }
  // True even after a database error, because records may already have been changed and the caller
  // has to save them.
  return true;
}

// Formulas that name the open data file ("//G<檔案名稱>", "//G<檔案位置>")
// name the copy while its CopyDo formulas run; the open file's names come
// back afterwards.
struct OpenDataFileNamedAs {
  // The members take the old names before the body overwrites the globals. The bare name is
  // derived last, from the name just set.
  explicit OpenDataFileNamedAs(const std::string& path)
      : Folder(Global.OpenDataFolder),
        Name(Global.OpenDataName),
        Path(Global.OpenDataPath),
        BareName(Global.OpenDataBareName) {
    Global.OpenDataPath = path;
    Global.OpenDataFolder = FolderOfPath(path);
    Global.OpenDataName = NameOfPath(path);
    Global.OpenDataBareName = RemoveFileExt(Global.OpenDataName);
  }
  // As a destructor this also runs when a formula throws, so the open file's names come back in
  // that case too.
  ~OpenDataFileNamedAs() {
    Global.OpenDataFolder = Folder;
    Global.OpenDataName = Name;
    Global.OpenDataPath = Path;
    Global.OpenDataBareName = BareName;
  }
  // A second object would put the names back a second time, so copying is forbidden.
  OpenDataFileNamedAs(const OpenDataFileNamedAs&) = delete;
  OpenDataFileNamedAs& operator=(const OpenDataFileNamedAs&) = delete;
  std::string Folder, Name, Path, BareName;
};

// Returns whether the form has any CopyDo entries, not whether each formula succeeded; a true
// result makes the caller save the copy. Checking first avoids touching the globals and the Entry
// table for nothing.
bool RunCopyDoFormulars(const std::string& folder, const std::string& copyPath) {
  if (MarkedNumbers("CB21", "EntryNo", "CopyDo", {}).empty()) return false;
  // Must exist before the formulas run and stays until the function returns.
  OpenDataFileNamedAs named(copyPath);
  try {
    Table entry("Entry", folder);
    entry.Open();
    RunEntryFormulars(&entry, "CopyDo", {}, false, folder);
    StampEntryCreateInfo(entry, true);
  } catch (const DbError&) {
  }
  return true;
}

// Opens the registry rows of a copy as a live query, by folder and name
// and, when given, operator.
void OpenCopyRows(Query& rows, const std::string& folder, const std::string& name,
                  const std::string& operatorName) {
  // A live result can be edited, which both the clearing step and ResetCopiedRow need.
  rows.SetRequestLive(true);
  rows.SetSQL("Select * from `FileMgr`");
  rows.AddSQL("Where (`FilePath` = :iFPath )");
  rows.AddSQL(" and  (`FileName` = :iFName )");
  // An empty operator leaves out the condition, so rows of any operator match. The parameter below
  // is set under the same test, because it exists only when this line was added.
  if (!operatorName.empty()) rows.AddSQL(" and  (`OPName`   = :iOPName)");
  rows.ParamByName("iFPath").SetAsString(folder);
  rows.ParamByName("iFName").SetAsString(name);
  if (!operatorName.empty()) rows.ParamByName("iOPName").SetAsString(operatorName);
  rows.Open();
}

// A plain copy whose formulas ran: the row refreshed from the copy's header
// starts again as a new declaration.
void ResetCopiedRow(const std::string& folder, const std::string& name) {
  // Runs after the row was refreshed from the copy's header, since that refresh could bring dates
  // and status back. Without an operator in the query, the row changed is the first one found for
  // this file.
  try {
    Query row(MainDatabaseName());
    OpenCopyRows(row, folder, name, {});
    if (row.IsEmpty()) return;
    row.Edit();
    try {
      row.FieldByName("CreateDate").SetAsDateTime(Today());
      row.FieldByName("OKDate").Clear();
      row.FieldByName("IEDate").Clear();
      row.FieldByName("Times").SetAsInteger(0);
      for (const char* optional : {"AppWay", "Status"})
        if (Field* field = row.FindField(optional)) field->Clear();
      row.Post();
    } catch (const DbError&) {
      row.Cancel();
    }
  } catch (const DbError&) {
  }
}

// A name picked in an FTP folder may carry the cache's "[...]" suffix.
std::string StripFTPCacheSuffix(const std::string& name) {
  // "AB[x]" gives "AB". A name that does not end in "]" is returned unchanged, so brackets in the
  // middle stay.
  if (name.empty() || name.back() != ']') return name;
  const std::size_t open = name.rfind('[');
  return open == std::string::npos ? name : name.substr(0, open);
}

// True when a "[" stands before a "]" in the path, as in an FTP folder's cache.
bool HoldsBracketPair(const std::string& path) {
  // The order counts: "a[1]b" matches, "a]b[" does not.
  const std::size_t open = path.find('[');
  return open != std::string::npos && path.find(']', open) != std::string::npos;
}

// The dialog of the Copy command: the target, or (filter 2) another source.
// With DirectOpenFTPFile it is an open dialog, which can pick files in an
// FTP folder; else a save dialog.
bool ChooseCopyTarget(bool advanced, std::string& sourceFolder, std::string& sourceName,
                      std::string& target) {
  // Each pass of the loop shows one dialog. It ends with a target (true) or a cancelled or refused
  // choice (false); choosing another source or correcting the name leads to another pass. The
  // source given by the caller is replaced only through filter 2.
  const bool ftp = Global.Settings.On("DirectOpenFTPFile");
  const std::string filter = "選擇目的資料檔 [*.DBD]|*.DBD|選擇來源資料檔 [*.DBD]|*.DBD"_b5;
  std::string fileName = RemoveFileExt(ProposeAutoFileName());
  for (;;) {
    const std::string prefix = advanced ? "進階"_b5 : std::string();
    const std::string shownSource = ftp ? StripFTPCacheSuffix(sourceName) : sourceName;
    const std::string title = !shownSource.empty() ? prefix + "拷貝檔案 ["_b5 + shownSource + "] 至 ..."_b5
                                                   : prefix + "拷貝檔案... 請先選擇來源檔案"_b5;
    // Without a source the dialog opens on the source filter, so that the user picks one first.
    const int filterIndex = sourceName.empty() ? 2 : 1;
    std::string path;
    int chosenFilter = 1;
    if (ftp) {
      OpenDialogRequest request;
      request.Title = title;
      request.Filter = filter;
      request.DefaultExtension = ".DBD";
      request.InitialFolder = Global.DefaultDataPath;
      request.FileName = fileName;
      request.FilterIndex = filterIndex;
      const OpenDialogAnswer answer = ShowOpenDialog(request);
      path = Trim(answer.Path);
      chosenFilter = answer.FilterIndex;
    } else {
      SaveDialogRequest request;
      request.Title = title;
      request.Filter = filter;
      request.InitialFolder = Global.DefaultDataPath;
      request.FileName = fileName;
      request.FilterIndex = filterIndex;
      // The copy asks itself before it replaces a file.
      request.PromptOverwrite = false;
      const SaveDialogAnswer answer = ShowTypedSaveDialog(request);
      path = Trim(answer.Path);
      chosenFilter = answer.FilterIndex;
    }
    // An empty path means the dialog was cancelled. It also guarantees that path.back() below has
    // a character to read.
    if (path.empty()) return false;
    if (ftp) {
      // The name alone: the folders of this file system keep their case.
      if (Global.Settings.On("UppercaseFileName"))
        path = FolderOfPath(path) + Big5UpperCase(NameOfPath(path));
      if (path.back() == '.') {
        ShowMessageBox(path + "\r\n" + "檔案名稱錯誤 !"_b5, mtWarning, mbOK);
        return false;
      }
    }
    int status = 1;
    std::string checked;
    // Status 1 accepts the name, 2 gives up, and any other value shows the dialog again with the
    // name as it was checked.
    CheckDataFilePathLimits(path, 2, status, checked);
    if (status == 2) return false;
    const std::string chosen = checked.empty() ? path : checked;
    fileName = RemoveFileExt(NameOfPath(chosen));
    if (status != 1) continue;
    // The file picked becomes the source, and the next pass, now titled with its name, asks for
    // the target.
    if (chosenFilter == 2) {
      sourceFolder = FolderOfPath(chosen);
      sourceName = RemoveFileExt(NameOfPath(chosen));
      continue;
    }
    // A target picked in an FTP folder that is there already: the user
    // meant a source, most likely.
    if (ftp && HoldsBracketPair(chosen) && LocalFileExists(chosen)) {
      if (ShowMessageBox("檔案 ["_b5 + chosen + "] 已經存在 !"_b5 + "\r\n\r\n" +
                             "您在 FTP 上選擇了 [目的資料檔]。"_b5 + "\r\n" + "重新選擇，請按 [是] 鈕，"_b5 +
                             "\r\n" + "取消選擇，請按 [否] 鈕。"_b5,
                         mtInformation, mbYes | mbNo) == mrYes)
        continue;
      return false;
    }
    target = chosen;
    return true;
  }
}

}  // namespace

// Returns 1 to 99, or 0 when the user cancels or does not want to try again after a wrong answer.
int AskMultiCopyCount() {
  for (;;) {
    std::string answer;
    if (!InstalledFileMgrHooks().InputText("指定拷貝的個數"_b5, "檔案個數："_b5, answer)) return 0;
    // A whole number of any length reads as one (a long one is above 99);
    // anything else counts as -1.
    int count = -1;
    std::string digits = Trim(answer);
    const bool negative = !digits.empty() && digits[0] == '-';
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.erase(0, 1);
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos) {
      // "0012" is cut to "12" and gives 12. "000" leaves an empty value and counts as 0, which is
      // refused; without std::min the start would lie past the end of the text.
      const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
      const std::string value = digits.substr(first);
      // Anything above four digits becomes 10000 without being converted, so std::stoi cannot
      // overflow; it still leads to the message about 99.
      count = value.size() > 4 ? 10000 : (value.empty() ? 0 : std::stoi(value));
      if (negative) count = -count;
    }
    if (count >= 1 && count <= 99) return count;
    const std::string why = count > 99 ? "不可大於 99 !"_b5 : "不是個正確的數值 !"_b5;
    if (ShowMessageBox(why + "\r\n\r\n" + "要繼續嗎 ?"_b5, mtInformation, mbYes | mbNo) != mrYes) return 0;
  }
}

// Returns whether the copy needed changes. Clearing belongs to the advanced copy alone, while the
// CopyDo formulas run in both kinds. The row must be editable, as its columns are cleared along
// with the entries.
bool FileToolClearFieldAfterCopy(DataSet& row, const std::string& path, bool advanced) {
  if (!LocalFileExists(path)) return false;
  const std::string folder = Global.WorkSourcePath;
  PrepareWorkFolder(folder);
  if (!MakeWorkTables(folder, false, false) || !ReadDBDToFolder(path, folder, false, false)) {
    PrepareWorkFolder(folder);
    return false;
  }
  bool changed = false;
  try {
    if (advanced) {
      // Clearing precedes the formulas, so a value that a CopyDo formula puts into an emptied
      // entry survives.
      changed = ClearCopyClearEntries(row, folder, path);
      // The call stands left of ||, so each of the five body types is processed even when an
      // earlier step already changed something; with changed first, the rest would be skipped.
      for (const char* type : {"I", "P", "S", "X", "T"})
        changed = ClearCopyClearBodyFields(type, folder) || changed;
    }
    changed = RunCopyDoFormulars(folder, path) || changed;
  } catch (const DbError&) {
  }
  if (changed) {
    if (advanced && Global.Settings.On("ClearSuspendSetting"))
      for (const char* key : {"SuspendFormular", "SuspendEntry", "SuspendBody"})
        UpdateEntryParamValue(folder, key, {});
    // The copy is released from the source's EDI lock before it is saved.
    UpdateEntryParamValue(folder, "LockedByEDI", "No");
    Global.SaveOriginTag = "FileTool.FileToolClearFieldAfterCopy";
    // A failed save is told, but the result stays true because it reports the changes, not the
    // saving.
    if (!SaveFolderToDBD(folder, path, false, true, false, false, false, true))
      ShowMessageBox("這個檔案 ["_b5 + path + "] 沒有存檔成功 !"_b5 + "\r\n" + "(From FileTool/ClearField)",
                     mtInformation, mbOK);
  }
  PrepareWorkFolder(folder);
  return changed;
}

// Returns whether the copy has its registry row. The outputs folder and name are set once the file
// has been copied, so they can be filled although the result is false.
bool FileToolCopyFile2Methods(DataSet& rows, bool advanced, std::string& folder, std::string& name) {
  std::string sourceFolder, sourceName;
  try {
    sourceFolder = rows.FieldByName("FilePath").AsString();
    sourceName = rows.FieldByName("FileName").AsString();
  } catch (const DbError&) {
  }
  // Kept to see after the dialog whether the user picked another source than the current row.
  const std::string firstSource = sourceName;
  std::string target;
  if (!ChooseCopyTarget(advanced, sourceFolder, sourceName, target)) return false;
  // Whatever extension was typed is replaced, so the checks below see the final name.
  target = RemoveFileExt(target) + ".DBD";
  if (LocalFileExists(target) &&
      ShowMessageBox("檔案 ["_b5 + target + "] 已經存在 !"_b5 + "\r\n\r\n" + "要覆寫該檔，請按 [是] 鈕，"_b5 +
                         "\r\n" + "要取消拷貝，請按 [否] 鈕。"_b5,
                     mtInformation, mbYes | mbNo) != mrYes)
    return false;
  if (!ConfirmDuplicateFileName(target, true)) return false;
  const std::string source = DBDFilePathOf(AddPathBackslash(sourceFolder), sourceName);
  // Refused before copying, since source and target would be the same file.
  if (Big5SameText(source, target)) {
    ShowMessageBox("不可用相同的檔案名稱拷貝 !"_b5, mtWarning, mbOK);
    return false;
  }
  std::string error;
  if (!CopyOneFile(source, target, error)) {
    ShowMessageBox("拷貝沒有成功 !"_b5 + "\r\n" + error, mtWarning, mbOK);
    return false;
  }
  const DataFilePathParts parts = SplitRegistryPath(target);
  folder = parts.Folder;
  name = parts.Name;

  std::vector<std::pair<std::string, Variant>> values;
  // The row's values describe the copy only while the source is still the row's file. For another
  // source the new row starts with an undecided customer and the current IEType.
  if (sourceName == firstSource) {
    for (int i = 0; i < rows.FieldCount(); ++i) {
      Variant value;
      try {
        value = rows.Fields(i).Value();
      } catch (const DbError&) {
      }
      values.emplace_back(rows.Fields(i).FieldName(), value);
    }
  } else {
    values.emplace_back("Customer", Variant(LocalizeWording("未定"_b5)));
    values.emplace_back("IEType", Variant(Global.IEType));
  }
  RegisterCopy(values, folder, name, true);
  bool registered = false;
  try {
    Query live(MainDatabaseName());
    // Reads the row back, as RegisterCopy does not report a refused one; the same live query then
    // serves as the row to be changed.
    OpenCopyRows(live, folder, name, Global.OPName);
    registered = !live.IsEmpty();
    if (registered && (advanced || Global.Settings.On("CopyExecFormular"))) {
      // The declaration-number check of a save would stop the copy's own
      // header writes; it is back on once the row has been refreshed.
      const bool checkDeclNo = Global.CheckSaveDeclNo;
      Global.CheckSaveDeclNo = false;
      try {
        FileToolClearFieldAfterCopy(live, target, advanced);
        std::string type;
        // Follows the clearing and the formulas, so the registry row takes the values the copy's
        // header ends up with.
        InstalledFileMgrHooks().UpdateFileMgrRowFromDBD(live, target, type);
      } catch (const DbError&) {
      }
      // Reached after an exception as well, because the catch above lets the run go on.
      Global.CheckSaveDeclNo = checkDeclNo;
      if (!advanced) ResetCopiedRow(folder, name);
    } else if (LocalFileExists(target)) {
      // The plain copy: a copy sent before is free again, the FI61 entries
      // and the creation stamps; saved when any of them changed it.
      const std::string work = Global.WorkSourcePath;
      PrepareWorkFolder(work);
      if (MakeWorkTables(work, false, false) && ReadDBDToFolder(target, work, false, false)) {
        DataFileOptions options;
        const bool ediLocked = LoadEntryParamFile(work, options) && options.LockedByEDI;
        if (ediLocked) UpdateEntryParamValue(work, "LockedByEDI", "No");
        const FieldDefNo fi61 = GetFieldDefNo("FI61");
        // Declared outside the braces because the table must be closed before the save, while the
        // result is still needed after it.
        bool stamped = false;
        {
          Table entry("Entry", work);
          entry.Open();
          if (fi61.DoIt) WriteCopyEntries(entry, fi61.FieldNo, target, true);
          // The second argument is true when the header is to be saved anyway for the lock or the
          // FI61 entries.
          stamped = StampEntryCreateInfo(entry, ediLocked || fi61.DoIt);
        }
        if (ediLocked || fi61.DoIt || stamped) {
          Global.SaveOriginTag = "FileTool.FileToolCopyFile2Methods";
          SaveFolderToDBD(work, target, false, true, false, false, false, true);
        }
      }
      PrepareWorkFolder(work);
    }
  } catch (const DbError&) {
  }
  ChangeOPName(folder, name, Global.OPName);
  return registered;
}

// Acts on the file of the current row; the result is false, after a message with the system's
// reason, when the permission cannot be changed.
bool ClearDBDReadOnly(DataSet& row) {
  const std::string path = DBDFilePathOf(AddPathBackslash(row.FieldByName("FilePath").AsString()),
                                         row.FieldByName("FileName").AsString());
  std::error_code error;
  if (MakeFileWritable(path, error)) return true;
  ShowMessageBox("[" + path + "]\r\n" + Utf8ToBig5(error.message()), mtWarning, mbOK);
  return false;
}

// Returns the first filled RecvPath with its closing slash. The result is empty when the table
// does not exist, holds no path or cannot be read, so callers must be ready for that.
std::string GTMReceiveFolder() {
  if (!Global.HasGTMIDPSWTable) return {};
  try {
    Query accounts(MainDatabaseName());
    accounts.SetSQL("Select `RecvPath` from `GTMIDPSW`");
    accounts.Open();
    for (accounts.First(); !accounts.Eof(); accounts.Next())
      if (const std::string folder = Trim(accounts.FieldByName("RecvPath").AsString()); !folder.empty())
        return AddPathBackslash(folder);
  } catch (const DbError&) {
  }
  return {};
}

// Returns the path where the file now lies, or an empty text when the user cancels or the copy
// fails.
std::string SaveDataFileCopyAs(const std::string& path) {
  std::string proposed = RemoveFileExt(NameOfPath(path));
  const std::string work = Global.WorkSourcePath;
  PrepareWorkFolder(work);
  if (MakeWorkTables(work, true, true) && ReadDBDToFolder(path, work, true, false)) {
    // The name stored in the header (EZ97) is proposed in place of the received file's name. If
    // the file cannot be read, the received name remains the proposal.
    const std::string name = Trim(ReadEntryFieldIn(work, Global.Roles.EntryField("EZ97")));
    if (!name.empty()) proposed = name;
  }
  PrepareWorkFolder(work);
  SaveDialogRequest request;
  request.Title = LocalizeWording("選擇存放的資料夾及檔案名稱"_b5);
  request.InitialFolder = Global.DefaultDataPath;
  request.Filter = LocalizeWording("DBD 檔案 (*.DBD)|*.DBD"_b5) + LocalizeWording("|所有檔案 [*.*]|*.*"_b5);
  request.FileName = proposed + ".DBD";
  std::string target = ShowSaveDialog(request);
  if (target.empty()) return {};
  if (ExtractFileExt(target).empty()) target += ".DBD";
  // The comparison is by file, not by spelling, so two ways of writing one path still match. For a
  // target that does not exist yet it is false, with the error left in same, and the copy goes on.
  std::error_code same;
  // Kept where it was received: nothing to copy or move.
  if (std::filesystem::equivalent(ToFsPath(path), ToFsPath(target), same)) return target;
  std::string error;
  if (!CopyOneFile(path, target, error)) {
    ShowMessageBox("拷貝至 ["_b5 + target + "] 失敗 !"_b5 + "\r\n" + error, mtWarning, mbOK);
    return {};
  }
  // The received file moves to BAK/ only after the copy succeeded. The result of the move does not
  // matter to the caller, as the copy is complete by then.
  const std::string backup = FolderOfPath(path) + "BAK/";
  std::error_code ignored;
  std::filesystem::create_directories(ToFsPath(backup), ignored);
  MoveFileAtomically(path, backup + NameOfPath(path));
  return target;
}

// Kind 2 reads VYRXML and kind 3 VYRText; with another kind no file is converted. Each result lies
// beside its source with the extension .DBD. One failure makes the result false but does not stop
// the remaining files, and an empty list gives true.
bool ConvertExchangeFilesToDBD(int kind, const std::vector<std::string>& files) {
  const ExchangeReaders& readers = InstalledExchangeReaders();
  const auto& read = kind == 2 ? readers.ReadVYRXMLFile : readers.ReadVYRTextFile;
  bool all = true;
  for (const std::string& file : files) {
    const std::string target = RemoveFileExt(file) + ".DBD";
    // The reader is a hook that may not be installed, so it is tested before the call. Its success
    // counts only if the target file is really there.
    bool made =
        (kind == 2 || kind == 3) && read && read(file, target, false, false) && LocalFileExists(target);
    if (made) {
      std::error_code error;
      made = MakeFileWritable(target, error);
    }
    all = all && made;
  }
  return all;
}

}  // namespace vyr
