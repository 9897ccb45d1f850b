/*
 * Checks an edited registry row before its post and makes the data file follow the row after it.
 * The steps share a FileMgrRowSnapshot whose lists run parallel by index: SnapshotFileMgrRow fills
 * the old side, the check or TakeNewFileMgrValues fills the new side, and the after-post work
 * compares the two. That order matters, since the after-post step reads the old location from the
 * snapshot and replaces the snapshot at its end. The open data file is changed in its own work
 * folder, another one through the work folder Source. Database errors are mostly swallowed here,
 * so a failed lookup does not stop a post.
 */
#include "filemgr/RowPosting.h"

#include <filesystem>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileContext.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/WorkFolders.h"
#include "common/dates/DateFormats.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/registry/RegistryFieldMaps.h"
#include "common/registry/RowTools.h"
#include "common/text/Wording.h"
#include "editors/entry/EntryEditor.h"
#include "editors/entry/RegistryMirror.h"
#include "filemgr/RowEdits.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

namespace fs = std::filesystem;

// Finds a column by name and returns the entry of values at the same index. An unknown name, or a
// list shorter than Names, gives an empty text, which callers cannot tell from an empty field.
std::string SnapshotValue(const FileMgrRowSnapshot& snapshot, const std::vector<std::string>& values,
                          const std::string& name) {
  for (std::size_t i = 0; i < snapshot.Names.size() && i < values.size(); ++i)
    if (snapshot.Names[i] == name) return values[i];
  return {};
}

std::string PathOf(const std::string& folder, const std::string& name) {
  return DBDFilePathOf(AddPathBackslash(folder), name);
}

// The customer of a row checked against table Customer: a missing one is
// added when the user says so (or said Yes to all), else the row's
// customer becomes 未定 (asked again at its next post); a found one gives the row its work plan when the
// row has none.
void CheckRowCustomer(DataSet& row, const std::string& customer, FileMgrRowSnapshot& snapshot,
                      bool& customerAdded) {
  // A database error ends this check quietly: the row goes on with its customer as typed, and
  // customerAdded stays false unless the insert had succeeded.
  try {
    Query lookup(MainDatabaseName());
    lookup.SetSQL("Select `Code`, `ToDoList` from `Customer`");
    lookup.AddSQL("Where (`Code` = :iCode)");
    lookup.ParamByName("iCode").SetAsString(customer);
    lookup.Open();
    if (lookup.IsEmpty()) {
      // Starts as Yes to All, so once that answer is remembered the question is skipped and the
      // insert below runs directly.
      int answer = mrYesToAll;
      if (!snapshot.NewCustomerYesToAll)
        answer = ShowMessageBox("["_b5 + customer + "] 找不到這個客戶簡稱 !"_b5 + "\r\n\r\n" +
                                    "若確定是個新的名稱，請按 [是]，"_b5 + "\r\n" +
                                    "若不是一個新的名稱，請按 [否]，"_b5 + "\r\n" +
                                    "確認全部是新的名稱，請按 [全部是]。"_b5,
                                mtConfirmation, mbYes | mbNo | mbYesToAll);
      // Kept in the snapshot, where SnapshotFileMgrRow leaves it alone, so it also holds for the
      // rows that follow.
      if (answer == mrYesToAll) snapshot.NewCustomerYesToAll = true;
      if (answer == mrYes || answer == mrYesToAll) {
        Query insert(MainDatabaseName());
        insert.SetSQL("Insert Into `Customer` (`Code`, `User`)");
        insert.AddSQL("Values (:iCode, :iUser)");
        insert.ParamByName("iCode").SetAsString(customer);
        insert.ParamByName("iUser").SetAsString(LocalizeWording("全部"_b5));
        insert.ExecSQL();
        customerAdded = true;
      } else {
        // The field is changed while the row is still in edit. The caller takes the new values
        // afterwards, so they carry this replacement and not the name that was typed.
        row.FieldByName("Customer").SetAsString(LocalizeWording("未定"_b5));
      }
      return;
    }
    // A dataset without this column is left as it is, and a plan the row already has is not
    // overwritten.
    Field* plan = row.FindField("ToDoList");
    if (plan && plan->AsString().empty()) {
      std::string text = lookup.FieldByName("ToDoList").AsString();
      // A customer without a plan of its own still gives the row the four section headings to fill
      // in.
      if (text.empty())
        text = LocalizeWording("[列印表單]\r\n\r\n[進口表單]\r\n\r\n[出口表單]\r\n\r\n[工作附記]"_b5);
      plan->SetAsString(text);
    }
  } catch (const DbError&) {
  }
}

// The registry row gets its old folder and name back after its file could
// not follow it.
void RestoreRowLocation(DataSet& row, const std::string& folder, const std::string& name) {
  // With the events detached, this correcting post does not run the row's own post handlers again.
  // They are put back below whether the post succeeds or is cancelled.
  const DataSetEvents events = row.DetachEvents();
  try {
    row.Edit();
    row.FieldByName("FilePath").SetAsString(folder);
    row.FieldByName("FileName").SetAsString(name);
    row.Post();
  } catch (const DbError&) {
    row.Cancel();
  }
  row.RestoreEvents(events);
}

// Moves or renames the data file to its row's new place, replacing the file
// there that the user agreed to replace. False (reported) when the file could
// not follow; both files are then as they were.
bool MoveRowDataFile(const std::string& oldPath, const std::string& newPath) {
  // The result is not looked at here: a folder that could not be created shows up as a failed
  // move, which is reported below.
  std::error_code error;
  fs::create_directories(ToFsPath(FolderOfPath(newPath)), error);
  const AtomicWriteResult moved = MoveFileAtomically(oldPath, newPath);
  if (moved.Ok) return true;
  ShowMessageBox(
      "檔案 ["_b5 + oldPath + "] 無法移至 ["_b5 + newPath + "] !" + "\r\n" + Utf8ToBig5(moved.Error), mtError,
      mbOK);
  return false;
}

// A header table opened for the write-back: the open data file's own work
// folder, or the work folder Source into which another file is read.
class HeaderTarget {
 public:
  // Stores the path and reads nothing. The file is loaded at the first call of Entry, so a post
  // that changes no header column does not touch it.
  explicit HeaderTarget(std::string path) : path_(std::move(path)) {}
  ~HeaderTarget() {
    // The table is closed before its folder is prepared again. The open data file's folder is left
    // alone because it holds the user's current work, and an empty folder_ means Entry was never
    // called.
    if (entry_) entry_->Close();
    if (!open_ && !folder_.empty()) PrepareWorkFolder(folder_);
  }

  // nullptr (after a message) when the file could not be read.
  DataSet* Entry(const std::string& value) {
    // The first call loads the file and later calls return the same table. After a failure they
    // return nullptr at once, so the message is not repeated for each changed column.
    if (entry_) return entry_.get();
    if (tried_) return nullptr;
    tried_ = true;
    open_ = IsOpenDataFile(path_);
    folder_ = open_ ? Global.WorkDataPath : Global.WorkSourcePath;
    std::string failure;
    if (!open_) {
      PrepareWorkFolder(folder_);
      if (!LocalFileExists(path_))
        failure = "找不到資料檔 ["_b5 + path_ + "] !";
      else if (!MakeWorkTables(folder_, false, false))
        failure = "產生 DBD 資料暫存檔時失敗 !"_b5;
      else if (!ReadDBDToFolder(path_, folder_, false, false))
        failure = "讀取資料檔時 ["_b5 + path_ + "] 失敗 !"_b5;
    }
    if (failure.empty()) {
      try {
        entry_ = std::make_unique<Table>("Entry", folder_);
        entry_->Open();
        return entry_.get();
      } catch (const DbError&) {
        // Dropping the half-opened table makes Save do nothing after a failed open.
        entry_.reset();
        failure = "讀取資料檔時 ["_b5 + path_ + "] 失敗 !"_b5;
      }
    }
    ShowMessageBox("存 ["_b5 + value + "] 至資料欄沒有成功 !"_b5 + "\r\n" + failure, mtWarning, mbOK);
    return nullptr;
  }

  // The work folder the header is read into, once Entry was asked for.
  const std::string& Folder() const { return folder_; }

  // Does nothing when no header was opened. The table is closed first, so no table is open on the
  // folder while it is written back to the file.
  void Save() {
    if (!entry_) return;
    entry_->Close();
    entry_.reset();
    if (open_) {
      Global.SaveOriginTag = "FileTool.FileToolFileManagerTableAfterPost1";
      WriteDBDFile(folder_, path_, false, true, false, false, false, true);
    } else {
      Global.SaveOriginTag = "FileTool.FileToolFileManagerTableAfterPost2";
      if (!SaveFolderToDBD(folder_, path_, false, true, false, false, false, true))
        ShowMessageBox("這個檔案 ["_b5 + path_ + "] 沒有存檔成功 !"_b5 + "\r\n" + "(From FileTool/AfterPost)",
                       mtInformation, mbOK);
    }
    Global.WorkFileSaved = true;
  }

 private:
  std::string path_, folder_;
  bool open_ = false, tried_ = false;
  std::unique_ptr<Table> entry_;
};

// The date layout a header formula asks for with //G<系統日期.pattern>; empty
// when it names none.
std::string FormulaDatePattern(int entryNo) {
  // Looks for the first dot after the marker and takes the text up to the next ">", with "|"
  // standing for a line break. For example "//G<系統日期.eee|mm>" gives "eee", a line break and "mm".
  // A missing entry, dot or bracket, or a database error, gives an empty pattern, and the caller
  // then keeps its default layout.
  try {
    Table cb21("CB21", Global.WorkMainPath);
    cb21.SetOpenMode(OpenMode::ReadOnly);
    cb21.Open();
    if (!cb21.Locate("EntryNo", {Variant(static_cast<std::int64_t>(entryNo))})) return {};
    const std::string formula = cb21.FieldByName("Formular").AsString();
    const std::size_t marker = formula.find(LocalizeWording("//G<系統日期"_b5));
    if (marker == std::string::npos) return {};
    const std::size_t dot = formula.find('.', marker);
    const std::size_t close = dot == std::string::npos ? std::string::npos : formula.find('>', dot);
    if (close == std::string::npos) return {};
    return Big5ReplaceAll(formula.substr(dot + 1, close - dot - 1), "|", "\r\n");
  } catch (const DbError&) {
    return {};
  }
}

// Carries changed columns from the row into the header at path. The old and new lists must both be
// filled, as the loop stops at the shortest one; the first two columns are skipped, as in the
// check before the post.
void WriteBackHeaderValues(DataSet& row, const FileMgrRowSnapshot& snapshot, const std::string& path) {
  HeaderTarget target(path);
  bool customerWritten = false;
  for (std::size_t i = 2; i < snapshot.Names.size() && i < snapshot.New.size() && i < snapshot.Old.size();
       ++i) {
    if (snapshot.New[i] == snapshot.Old[i]) continue;
    const std::string& column = snapshot.Names[i];
    const int entryNo = FileMgrFieldToEntryNo(column);
    // Columns without a header entry are passed over before the file is asked for, so they cause
    // no reading.
    if (entryNo <= 0) continue;
    std::string text = FileMgrHeaderText(row, column, snapshot.New[i]);
    DataSet* entry = target.Entry(snapshot.New[i]);
    // A header that cannot be read ends the whole write-back: nothing is saved and the row's work
    // plan stays unchanged.
    if (!entry) return;
    if (column == "Customer") {
      // Unlike the other columns, the customer goes through the fill-if-empty routine, and its
      // entry is then run. The remaining columns overwrite what the header holds.
      WriteEntryFieldIfEmpty(*entry, entryNo, text);
      RunEntryHeadless(target.Folder(), entryNo);
      customerWritten = true;
      continue;
    }
    const bool date =
        column == "AppDate" || column == "ImportDate" || column == "IEDate" || column == "CreateDate";
    // A layout named in the entry's formula takes precedence over the text from FileMgrHeaderText.
    // This covers ImportDate for every IEType, and a null date clears the entry.
    if (date) {
      const std::string pattern = FormulaDatePattern(entryNo);
      Field& value = row.FieldByName(column);
      if (!pattern.empty())
        text = value.IsNull() ? std::string() : FormatDateTokens(pattern, value.AsDateTime());
    }
    WriteEntryField(*entry, entryNo, text);
  }
  // One save for all changed columns, made before the row's work plan is touched.
  target.Save();
  if (!customerWritten) return;
  // The row takes the customer's work plan.
  try {
    Query plan(MainDatabaseName());
    plan.SetSQL("Select `ToDoList` from `Customer` Where (`Code` = :iCode)");
    plan.ParamByName("iCode").SetAsString(row.FieldByName("Customer").AsString());
    plan.Open();
    // Replaces the plan even when the row has one, where CheckRowCustomer fills in a missing plan.
    // A customer not found in the table gives an empty plan.
    const std::string text = plan.IsEmpty() ? std::string() : plan.FieldByName("ToDoList").AsString();
    if (Field* list = row.FindField("ToDoList")) {
      // This runs as part of the after-post work, so a post with the handlers attached could lead
      // back into it.
      const DataSetEvents events = row.DetachEvents();
      try {
        row.Edit();
        list->SetAsString(text);
        row.Post();
      } catch (const DbError&) {
        row.Cancel();
      }
      row.RestoreEvents(events);
    }
  } catch (const DbError&) {
  }
}

}  // namespace

// Dates are taken from the row's field and not from value, so the row must already hold the new
// date. ImportDate counts as a date unless IEType is "E"; with "E", as for columns not named here,
// value is returned unchanged.
std::string FileMgrHeaderText(DataSet& row, const std::string& column, const std::string& value) {
  const bool importDate = column == "ImportDate" && row.FieldByName("IEType").AsString() != "E";
  if (column == "AppDate" || column == "IEDate" || column == "CreateDate" || importDate) {
    Field& date = row.FieldByName(column);
    return date.IsNull() ? std::string() : FileMgrHeaderDateText(date.AsDateTime());
  }
  if (column == "AppNo") return FileMgrHeaderDeclNoText(value);
  return value;
}

// Takes the row as the base for the next comparison. New is not cleared, so it is stale until
// TakeNewFileMgrValues runs. An inactive or empty dataset leaves the lists empty, and later
// comparisons then find no changes.
void SnapshotFileMgrRow(DataSet& row, FileMgrRowSnapshot& snapshot) {
  snapshot.Names.clear();
  snapshot.Old.clear();
  snapshot.OldValues.clear();
  if (!row.Active() || row.IsEmpty()) return;
  for (int i = 0; i < row.FieldCount(); ++i) {
    Field& field = row.Fields(i);
    snapshot.Names.push_back(field.FieldName());
    std::string value;
    Variant stored;
    // A field that cannot be read is still pushed, with whatever was read before the error,
    // because the lists must keep one entry per name.
    try {
      value = field.AsString();
      stored = field.Value();
    } catch (const DbError&) {
    }
    snapshot.Old.push_back(value);
    snapshot.OldValues.push_back(stored);
  }
}

// Corrects and checks the row while it is in edit. Corrections made before a refusal stay in the
// row, since nothing here undoes them.
bool CheckFileMgrRowBeforePost(DataSet& row, FileMgrRowSnapshot& snapshot, bool& customerAdded) {
  customerAdded = false;
  Field& folder = row.FieldByName("FilePath");
  const std::string normalised = FolderWithSeparator(folder.AsString());
  if (normalised != folder.AsString()) folder.SetAsString(normalised);
  Field& customerField = row.FieldByName("Customer");
  const std::string customer = Trim(customerField.AsString());
  if (customer.empty()) {
    ShowMessageBox("客戶簡稱不可為空白 !"_b5, mtWarning, mbOK);
    return false;
  }
  if (customer != customerField.AsString()) customerField.SetAsString(customer);
  CheckRowCustomer(row, customer, snapshot, customerAdded);

  // Comes after the folder, the customer and the plan are corrected, so the new side holds the
  // corrected values.
  TakeNewFileMgrValues(row, snapshot);
  for (std::size_t i = 2; i < snapshot.Names.size() && i < snapshot.Old.size(); ++i) {
    if (snapshot.New[i] == snapshot.Old[i]) continue;
    const std::string& column = snapshot.Names[i];
    if (column == "AppDate" || column == "CreateDate") {
      row.FieldByName("Times").SetAsInteger(0);
    } else if (column == "OrderNo" && Global.Settings.On("CheckOrderNo")) {
      // A refused order number stops the post, whereas the declaration number check below has no
      // result to act on and lets the post go on.
      if (!CheckOrderNoUnique(normalised, row.FieldByName("FileName").AsString(), snapshot.New[i]))
        return false;
    } else if (column == "AppNo" && !snapshot.New[i].empty()) {
      CheckDeclNoReused(snapshot.New[i]);
    }
  }
  const std::string oldFolder = SnapshotValue(snapshot, snapshot.Old, "FilePath");
  const std::string oldName = SnapshotValue(snapshot, snapshot.Old, "FileName");
  const std::string newName = row.FieldByName("FileName").AsString();
  // Compared with case, unlike the after-post step. Renaming "abc" to "ABC" therefore goes through
  // the question here but does not count as a move there.
  if (oldFolder == normalised && oldName == newName) return true;
  return ConfirmRenameTarget(PathOf(oldFolder, oldName), PathOf(normalised, newName));
}

// Walks the snapshot's names and not the row's fields, so New lines up with Old index by index. A
// column the row no longer has gives an empty text. SnapshotFileMgrRow must have run before.
void TakeNewFileMgrValues(DataSet& row, FileMgrRowSnapshot& snapshot) {
  snapshot.New.clear();
  for (const std::string& name : snapshot.Names) {
    Field* field = row.FindField(name);
    snapshot.New.push_back(field ? field->AsString() : std::string());
  }
}

// Needs the old side of the snapshot as it was before the post and the new side already taken. The
// file is moved first, then the header is written, then the snapshot is renewed.
bool FileToolFileManagerTableAfterPost(DataSet& row, FileMgrRowSnapshot& snapshot) {
  const std::string oldFolder = SnapshotValue(snapshot, snapshot.Old, "FilePath");
  const std::string oldName = SnapshotValue(snapshot, snapshot.Old, "FileName");
  const std::string newFolder = row.FieldByName("FilePath").AsString();
  const std::string newName = row.FieldByName("FileName").AsString();
  const std::string op = row.FieldByName("OPName").AsString();
  TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)];
  if (op != slot.Operator && IsSlotDataFile(newFolder, newName, Global.CurrentSlot)) slot.Operator = op;

  const std::string oldPath = PathOf(oldFolder, oldName);
  const std::string newPath = PathOf(newFolder, newName);
  const bool folderChanged = Big5UpperCase(oldFolder) != Big5UpperCase(newFolder);
  const bool nameChanged = Big5UpperCase(oldName) != Big5UpperCase(newName);
  // An empty old folder means there is no earlier location to move from, as when the snapshot was
  // taken without a row.
  const bool moved = !oldFolder.empty() && (folderChanged || nameChanged);
  if (moved) {
    if (!LocalFileExists(oldPath) && !LocalFileExists(newPath)) {
      ShowMessageBox("原來的檔案 ["_b5 + oldPath + "] 不存在 !"_b5, mtWarning, mbOK);
    } else if (LocalFileExists(newPath) && IsSameDataFile(oldPath, newPath)) {
      ChangeDBDFileNameFormular(oldPath, newPath);
    } else {
      const bool open = IsOpenDataFile(oldPath);
      // The lock is released for the move and made again after it, whether or not the move worked.
      // On success that comes after ChangeDBDFileNameFormular has made the new path current.
      if (open) ReleaseDataFileUserLock();
      if (MoveRowDataFile(oldPath, newPath)) {
        ChangeDBDFileNameFormular(oldPath, newPath);
      } else {
        RestoreRowLocation(row, oldFolder, oldName);
      }
      if (open) CreateDataFileUserLock();
    }
  }
  // The header follows the row only while the file is where it was.
  if (LocalFileExists(oldPath)) WriteBackHeaderValues(row, snapshot, oldPath);
  // Taken last, so the next post is compared with the row as it now stands, including a restored
  // location or a new work plan. The result stays true even when the location was put back.
  SnapshotFileMgrRow(row, snapshot);
  return moved;
}

// Call it once the file is at newPath: a file that is not open is read from there. The open one is
// recognised by oldPath, since its current path is changed further down.
bool ChangeDBDFileNameFormular(const std::string& oldPath, const std::string& newPath) {
  const bool open = IsOpenDataFile(oldPath);
  const std::string folder = open ? Global.WorkDataPath : Global.WorkSourcePath;
  if (!open) {
    PrepareWorkFolder(folder);
    if (!MakeWorkTables(folder, false, false) || !ReadDBDToFolder(newPath, folder, false, false)) {
      ShowMessageBox("讀取檔案 ["_b5 + newPath + "] 沒有成功 !"_b5 + "\r\n" + "(From FileTool/ChangeDBDFile)",
                     mtInformation, mbOK);
      return false;
    }
  }
  const std::string pathFormula = LocalizeWording("//G<檔案位置>"_b5);
  const std::string nameFormula = LocalizeWording("//G<檔案名稱>"_b5);
  const std::string oldStem = Big5UpperCase(RemoveFileExt(NameOfPath(oldPath)));
  const std::string newStem = RemoveFileExt(NameOfPath(newPath));
  try {
    Table entry("Entry", folder);
    entry.Open();
    Table cb21("CB21", Global.WorkMainPath);
    cb21.SetOpenMode(OpenMode::ReadOnly);
    cb21.Open();
    for (cb21.First(); !cb21.Eof(); cb21.Next()) {
      const std::string formula = cb21.FieldByName("Formular").AsString();
      const int entryNo = static_cast<int>(cb21.FieldByName("EntryNo").AsInteger());
      // When a formula names both the path and the bare name, the full path is used.
      const bool wholePath = formula.find(pathFormula) != std::string::npos;
      if (!wholePath && formula.find(nameFormula) == std::string::npos) continue;
      const std::string value = wholePath ? newPath : newStem;
      if (formula == pathFormula || formula == nameFormula) {
        WriteEntryField(entry, entryNo, value);
        continue;
      }
      // A longer formula: only the lines that name the old file change.
      const std::string current = ReadEntryField(entry, entryNo);
      std::vector<std::string> lines = TextToLines(current);
      // With fewer than two lines there is nothing else to keep, so the value replaces the whole
      // field.
      if (lines.size() < 2) {
        WriteEntryField(entry, entryNo, value);
        continue;
      }
      // A matching line is replaced whole, not just the name inside it. With the bare name
      // changing from OLD to NEW, the lines "A1" and "OLD" become "A1" and "NEW".
      for (std::string& line : lines)
        if (line.find(oldStem) != std::string::npos) line = value;
      std::string joined;
      for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? "\r\n" : "") + lines[i];
      WriteEntryField(entry, entryNo, joined);
    }
  } catch (const DbError&) {
  }
  // The tables above have gone out of scope here, before their folder is written to the file.
  bool saved = false;
  if (open) {
    const std::string nameFile = AddPathBackslash(folder) + "DataName.SYS";
    std::string bytes;
    if (ReadWholeFile(nameFile, bytes)) {
      std::vector<std::string> lines = TextToLines(bytes);
      // The first line holds the data file's path; the lines after it are kept.
      if (!lines.empty()) lines[0] = newPath;
      std::string text;
      for (const std::string& line : lines) text += line + "\r\n";
      WriteFileAtomically(nameFile, text);
    }
    SetCurrentDBDFile(newPath);
    Global.SaveOriginTag = "FileTool.ChangeDBDFileNameFormular-1";
    saved = WriteDBDFile(folder, newPath, false, true, false, false, false, true) || LocalFileExists(newPath);
  } else {
    Global.SaveOriginTag = "FileTool.ChangeDBDFileNameFormular-2";
    saved = SaveFolderToDBD(folder, newPath, false, true, false, false, false, true);
    PrepareWorkFolder(folder);
  }
  if (!saved)
    ShowMessageBox(
        "這個檔案 ["_b5 + newPath + "] 沒有存檔成功 !"_b5 + "\r\n" + "(From FileTool/ChangeDBDFile)",
        mtInformation, mbOK);
  return saved;
}

}  // namespace vyr
