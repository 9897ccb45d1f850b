/*
 * Carries out file-manager commands on registry rows and on the DBD files behind them, and works
 * out how rows are shown and whether they are locked. Some functions use the dataset's current
 * row, while IsFileMgrRowLocked and FileMgrCellLookAt read a row by its index. The commands that
 * take bookmarks go to the valid ones in turn and do not return to the starting row. The contents
 * of a DBD file are reached by unpacking it into a work folder, and choices that outlast a call
 * are kept in Global.
 */
#include "common/registry/RowTools.h"

#include <filesystem>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/ToolWrites.h"
#include "common/datafile/WorkFolders.h"
#include "common/dates/DateFormats.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/system/SettingsFiles.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/interaction/BusyCursor.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

// Unpacks the file into a scratch folder of its own, changes the one header field and packs the
// folder back over the same path. The scratch folder is removed before and after, so no tables of
// an earlier file get mixed in. Nothing is returned: a failed step or a DbError ends the work
// without a message.
void WriteOperatorIntoDataFile(const std::string& path, const std::string& op) {
  const std::string folder = Global.WorkRootPath + "Add1File/";
  std::error_code error;
  std::filesystem::remove_all(ToFsPath(folder), error);
  std::filesystem::create_directories(ToFsPath(folder), error);
  if (MakeWorkTables(folder, true, true) && ReadDBDToFolder(path, folder, true, false)) {
    try {
      const int entryNo = Global.Roles.EntryField("EZ93");
      if (WriteEntryFieldIn(folder, entryNo, op)) {
        // This object is created before the save, but is told of the new value only when the save
        // succeeds, so a failed save is never announced as written.
        ToolWriteOfOpenFile openFile(path);
        Global.SaveOriginTag = "FileTool.ChangeOPName";
        if (SaveFolderToDBD(folder, path, false, true, false, false, true, false))
          openFile.Written({{entryNo, op}});
      }
    } catch (const DbError&) {
    }
  }
  std::filesystem::remove_all(ToFsPath(folder), error);
}

// Gives the row and its data file to the login user. The update matches folder and name only, so
// it covers the rows of any operator for that file. False means the database refused; the outcome
// of writing the file does not change the result.
bool ChangeOPName(const std::string& folder, const std::string& name, const std::string& previousOperator) {
  const std::string op = Trim(Global.OPName);
  try {
    Query update(MainDatabaseName());
    update.SetSQL(
        "Update `FileMgr` Set `OPName` = :iOP\r\nWhere (`FilePath` = :iFP)\r\n and  (`FileName` = :iFN)");
    update.ParamByName("iOP").SetAsString(op);
    update.ParamByName("iFP").SetAsString(folder);
    update.ParamByName("iFN").SetAsString(name);
    update.ExecSQL();
  } catch (const DbError& error) {
    ShowMessageBox("在新加檔案更改經辦人員時發生錯誤 !\r\n"_b5 + std::string(error.what()), mtWarning, mbOK);
    return false;
  }
  const std::string path = AddPathBackslash(folder) + name + ".DBD";
  // The path gets its trailing separator here, while the query above compares the folder exactly
  // as passed. An unchanged operator spares unpacking and saving the file.
  if (previousOperator != op && LocalFileExists(path)) WriteOperatorIntoDataFile(path, op);
  return true;
}

// Corrects AppType in rows that hold G1 or G5 and returns how many were changed. The type found in
// EDIBase under the declaration number wins; without one, IEType decides. A row with G1, IEType
// "E" and no AppNo becomes G5.
int FixAppTypeFromEDIBase(const std::function<void(const std::string&)>& progress) {
  const BusyCursor busy;
  int changed = 0;
  Query count(MainDatabaseName());
  count.SetSQL("Select Count(*) as `CNT` from `FileMgr`");
  count.Open();
  const std::string total = std::to_string(count.FieldByName("CNT").AsInteger());
  count.Close();
  Query decl(MainDatabaseName());
  decl.SetSQL("Select `DeclType` from `EDIBase` Where (`DeclNo` = :DeclNo)");
  Table rows("FileMgr");
  rows.Open();
  int k = 0;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    // Skipped rows are counted too, so the text runs up to the total, as in "12/300". The callback
    // may be empty.
    if (progress) progress(std::to_string(++k) + "/" + total);
    const std::string type = rows.FieldByName("AppType").AsString();
    if (type != "G1" && type != "G5") continue;
    std::string fixed;
    const std::string appNo = rows.FieldByName("AppNo").AsString();
    if (!appNo.empty()) {
      // The one query serves row after row, so it is closed before it gets the next number and is
      // opened again.
      decl.Close();
      decl.ParamByName("DeclNo").SetAsString(appNo);
      decl.Open();
      if (!decl.IsEmpty()) fixed = decl.FieldByName("DeclType").AsString();
    }
    // This also covers a number that EDIBase lacks and an entry there whose type is empty.
    if (fixed.empty()) fixed = rows.FieldByName("IEType").AsString() == "E" ? "G5" : "G1";
    if (fixed == type) continue;
    try {
      rows.Edit();
      rows.FieldByName("AppType").SetAsString(fixed);
      rows.Post();
      ++changed;
    } catch (const DbError&) {
      // A refused row gives up its edit and the walk goes on, unlike in SetRowsSeaAir, which stops
      // at the first refusal.
      rows.Cancel();
    }
  }
  return changed;
}

int CopySelectedRowsToEDIBase(DataSet& rows, const std::vector<std::string>& selected) {
  int added = 0;
  for (const std::string& mark : selected) {
    if (!rows.BookmarkValid(mark)) continue;
    rows.GotoBookmark(mark);
    // A row that AddToEDIBase turns down is neither counted nor given the new status.
    if (!AddToEDIBase(rows)) continue;
    const auto text = [&rows](const char* name) {
      // FindField is used because a registry may lack a column such as SeaAir; its text is then
      // empty instead of an error.
      const Field* field = rows.FindField(name);
      return field ? field->AsString() : std::string();
    };
    UpdateFileMgrStatus(text("AppNo"), text("FileName"), "XX", text("IEType"), text("SeaAir"));
    ++added;
  }
  return added;
}

// Keeps month and day of the row's creation date: "2024/03/15" is cut to its last six characters,
// "/03/15", and without the slashes becomes "0315". A row without a date clears the mark, so that
// of an earlier file does not linger.
void KeepOpenFileCreationMark(DataSet& row) {
  std::string created;
  if (!row.FieldByName("CreateDate").IsNull())
    created = FormatDateTimeGeneral("yyyy/mm/dd", row.FieldByName("CreateDate").AsDateTime());
  created = created.size() > 6 ? created.substr(created.size() - 6) : created;
  std::erase(created, '/');
  Global.DataCreateMonthDay = created;
}

std::string ExistingFileMgrRowText(DataSet& row) {
  const auto text = [&](const char* name) { return row.FieldByName(name).AsString(); };
  const auto date = [&](const char* name) {
    Field& field = row.FieldByName(name);
    return field.IsNull() || field.AsDateTime() <= 0 ? "未定"_b5 : DateToDisplayText(field.AsDateTime());
  };
  const std::string type = text("IEType");
  // These words are plain literals and pass through Utf8ToBig5 below, as the labels do, because
  // the message is built in Big5. An unknown type leaves the brackets empty.
  const char* word = type == "I"   ? "進口"
                     : type == "E" ? "出口"
                     : type == "T" ? "轉運"
                     : type == "Y" ? "進口快遞"
                     : type == "X" ? "出口快遞"
                                   : "";
  const std::string appNo = text("AppNo").empty() ? "未定"_b5 : text("AppNo");
  std::string out = "這筆資料已經存在 !\r\n\r\n已存在的檔案資料如下：\r\n檔案名稱：["_b5 + text("FilePath") +
                    text("FileName") + ".DBD]";
  const std::pair<const char*, std::string> lines[] = {
      {"客戶名稱：[", text("Customer")},   {"進出口別：[", Utf8ToBig5(word)},
      {"經辦人　：[", text("OPName")},     {"報單號碼：[", appNo},
      {"接單日期：[", date("CreateDate")}, {"報關日期：[", date("AppDate")},
      {"結案日期：[", date("OKDate")},
  };
  for (const auto& [label, value] : lines) out += "\r\n" + Utf8ToBig5(label) + value + "]";
  return out + "\r\n"_b5 + "如果它沒有顯示在螢幕上，檢查一下是不"_b5 + "\r\n" +
         "是檔案管理員上面的篩選條件沒有符合。"_b5;
}

// A stored "Yes" or "No" answers without a question; any other setting asks.
bool AskReloadFileMgrInfo(const std::string& folder, const std::string& name) {
  const std::string mode = Global.Settings.Text("ReloadFMInfoMode");
  if (mode == "Yes") return true;
  if (mode == "No") return false;
  const std::string text = "檔案 ["_b5 + folder + name + ".DBD]\r\n" + "在檔案管理員內已經有此筆資料。"_b5 +
                           "\r\n\r\n" + "請決定以下的選擇："_b5 + "\r\n" + "按 [是] 重新載入檔案內容。"_b5 +
                           "\r\n" + "按 [否]  不重新載入檔案內容。"_b5 + "\r\n" +
                           "按 [全部是] 每次皆重新載入檔案內容，不再詢問。"_b5 + "\r\n" +
                           "按 [全部否] 每次皆不重新載入檔案內容，不再詢問。"_b5;
  const int answer = ShowMessageBox(text, mtConfirmation, mbYes | mbNo | mbNoToAll | mbYesToAll);
  if (answer == mrYesToAll || answer == mrNoToAll) {
    // The answer goes into the settings in memory, so this session stops asking, and into the INI
    // file for later ones. A plain yes or no is not stored.
    const std::string kept = answer == mrYesToAll ? "Yes" : "No";
    Global.Settings.Texts["ReloadFMInfoMode"] = kept;
    WriteSystemINI("System", "ReloadFMInfoMode", kept);
  }
  return answer == mrYes || answer == mrYesToAll;
}

// The caller owns the flag and must keep it between deletions: "yes to all" clears it, and from
// then on the function agrees without asking.
bool ConfirmFileMgrRowDelete(bool& confirm) {
  if (!confirm) return true;
  const int answer = ShowMessageBox(
      "確定要刪除這筆檔案管理資訊嗎 ?\r\n\r\n如果下次刪除不需再詢問，請按\r\n[全部是] 鈕。\r\n\r\n"
      "刪除檔案管理資訊時，不會刪除\r\n存在硬碟的資料檔。  如果要刪\r\n除資料檔請用 [刪除檔案]。"_b5,
      mtConfirmation, mbYes | mbNo | mbYesToAll);
  if (answer == mrYesToAll) confirm = false;
  return answer == mrYes || answer == mrYesToAll;
}

// The letter's place is counted from a base of 1 or 4. "E" gives 2 or 5, "T" gives 3 or 6, and any
// other letter gives the base itself.
int IETypeComboIndexOfLetter(const std::string& letter) {
  const int base = !Global.FileMgrHas.SeaAir || Global.SeaEdition ? 1 : 4;
  return base + (letter == "E" ? 1 : letter == "T" ? 2 : 0);
}

int MarkSortColumnTitle(const std::string& field, bool toggle) {
  // This is a reference into the settings, so the assignment below changes the stored sort field.
  // The comparison has to come before it, or a new column would never be noticed.
  std::string& sortField = Global.Settings.Texts["GlobalSortFName"];
  if (field != sortField) {
    Global.FileMgrSortTitleColor = 128;
    // A new column starts at 128 and must not be toggled in the same call. Further calls with
    // toggle on the same column switch to 0xFFFFFF and back.
    toggle = false;
  }
  sortField = field;
  if (toggle) Global.FileMgrSortTitleColor = Global.FileMgrSortTitleColor == 128 ? 0xFFFFFF : 128;
  return Global.FileMgrSortTitleColor;
}

// Judges by file name and time of last change; folders and contents are not compared. If either
// time cannot be read, as with a missing file, the answer is no.
bool IsSameDataFile(const std::string& first, const std::string& second) {
  if (!Big5SameText(NameOfPath(first), NameOfPath(second))) return false;
  std::error_code e1, e2;
  const auto t1 = std::filesystem::last_write_time(ToFsPath(first), e1);
  const auto t2 = std::filesystem::last_write_time(ToFsPath(second), e2);
  return !e1 && !e2 && t1 == t2;
}

// The row index counts from 0. A row is locked once it has an IEDate and the two lowest digits of
// Times are not 00: 10203 locks, 10200 does not. Supervisors are exempt, and a missing column
// locks nothing.
bool IsFileMgrRowLocked(DataSet& rows, int row) {
  if (!Global.Settings.On("LockAfterRelease") || Global.Supervisor || row < 0) return false;
  Field* times = rows.FindField("Times");
  Field* released = rows.FindField("IEDate");
  if (!times || !released || rows.FieldTextAt(row, released->Index()).empty()) return false;
  try {
    // The leading "0" turns an empty text into 0 instead of an exception. A number too large for
    // long long still throws and counts as not locked.
    return std::stoll("0" + rows.FieldTextAt(row, times->Index())) % 100 >= 1;
  } catch (const std::exception&) {
    return false;
  }
}

// On false the key keeps its old content, so callers must test the result before they use it.
bool CurrentFileMgrRowKey(DataSet& rows, FileMgrRowKey& key) {
  try {
    if (!rows.Active() || rows.IsEmpty()) return false;
    key = {rows.FieldByName("FilePath").AsString(), rows.FieldByName("FileName").AsString(),
           rows.FieldByName("OPName").AsString()};
    return true;
  } catch (const DbError&) {
    return false;
  }
}

// Goes back to a row remembered by CurrentFileMgrRowKey, for instance after a reopening. The
// operator is part of the key, so a row given to another operator in between is not found.
bool LocateFileMgrRowKey(DataSet& rows, const FileMgrRowKey& key) {
  try {
    return rows.Active() && rows.Locate("FilePath;FileName;OPName",
                                        {Variant(key.Folder), Variant(key.Name), Variant(key.Operator)});
  } catch (const DbError&) {
    return false;
  }
}

bool IsRowLockedAfterRelease(DataSet& rows) {
  // RecNo counts from 1 and the row index from 0, hence the minus one.
  return rows.Active() && !rows.IsEmpty() && IsFileMgrRowLocked(rows, rows.RecNo() - 1);
}

FileMgrCellLook FileMgrCellLookAt(DataSet& rows, int row, const std::string& field, bool selected,
                                  bool exports) {
  using Ink = FileMgrCellLook::Ink;
  FileMgrCellLook look;
  const auto text = [&](const char* name) {
    Field* column = rows.FindField(name);
    return column ? rows.FieldTextAt(row, column->Index()) : std::string();
  };
  if (!Global.IsnotFileExists && (field == "FileName" || field == "FilePath")) {
    const std::string folder = text("FilePath");
    const std::string path = folder + text("FileName") + ".DBD";
    const std::string& ftp = Global.CustomerFTP;
    std::error_code error;
    // Paths under the customer's FTP prefix turn grey without a look at the disk. The test for an
    // empty prefix is needed, since an empty one would match every path.
    if (!ftp.empty() && Big5UpperCase(path.substr(0, ftp.size())) == Big5UpperCase(ftp))
      look.Text = Ink::Grey;
    else if (field == "FileName" ? !LocalFileExists(path)
                                 : !std::filesystem::is_directory(ToFsPath(folder), error))
      look.Text = Ink::Red;
  }
  long long times = 0;
  try {
    times = std::stoll("0" + Trim(text("Times")));
  } catch (const std::exception&) {
  }
  const bool edi = Global.Settings.On("ShowEDISentFile"), eTrade = Global.Settings.On("ShoweTradeSentFile");
  // Times holds several counters in one number. For 10203, exports takes the middle pair, 203 /
  // 100 = 2; otherwise the last pair gives 3 and the part above 10000 gives 1, each added only
  // when its setting is on.
  const long long sent =
      exports ? times % 10000 / 100 : (edi ? times % 100 : 0) + (eTrade ? times / 10000 : 0);
  // Red or grey from the path check stays, as only normal text is recoloured. A locked row can be
  // grey without being marked done, when the settings leave its transmissions out of the sum.
  const bool locked = IsFileMgrRowLocked(rows, row);
  if ((sent > 0 || locked) && !selected) {
    if (look.Text == Ink::Normal) look.Text = locked ? Ink::Grey : Ink::Black;
    look.Done = sent > 0;
  }
  return look;
}

// Opens the table read-only and passes it to the overload that takes a table. A table that cannot
// be opened gives 0, the same as a caller would see for no items.
int LastItemNumber(const std::string& folder, const std::string& table) {
  try {
    Table body(table, folder);
    body.SetOpenMode(OpenMode::ReadOnly);
    body.Open();
    return static_cast<int>(LastItemNumber(body));
  } catch (const DbError&) {
  }
  return 0;
}

namespace {

// A row the database refused ends a command that writes row after row: the
// rows before it keep their new values, and the user is told.
void ReportStoppedRowPost(const DbError& error) {
  ShowMessageBox("資料讀寫時發生錯誤 !"_b5 + "\r\n" + error.what(), mtError, mbOK);
}

}  // namespace

int UpdateSelectedItemPackingNo(DataSet& rows, const std::vector<std::string>& selected) {
  const bool items = Global.FileMgrHas.ItemNo, packing = Global.FileMgrHas.PAKGNo;
  if (!items && !packing) return 0;
  // One selected row counts as no selection, and then all rows are taken. Their bookmarks are
  // gathered before the first edit, so posting cannot disturb this walk.
  std::vector<std::string> marks = selected;
  if (marks.size() <= 1) {
    marks.clear();
    for (rows.First(); !rows.Eof(); rows.Next()) marks.push_back(rows.GetBookmark());
  }
  const std::string work = Global.WorkSourcePath;
  int updated = 0;
  for (const std::string& mark : marks) {
    if (!rows.BookmarkValid(mark)) continue;
    rows.GotoBookmark(mark);
    const std::string path = DBDFilePathOf(AddPathBackslash(rows.FieldByName("FilePath").AsString()),
                                           rows.FieldByName("FileName").AsString());
    if (!LocalFileExists(path)) continue;
    PrepareWorkFolder(work);
    // A file that cannot be unpacked leaves its row unchanged, and the loop goes on with the next.
    if (MakeWorkTables(work, false, false) && ReadDBDToFolder(path, work, false, false)) {
      try {
        rows.Edit();
        if (items) rows.FieldByName("ItemNo").SetAsInteger(LastItemNumber(work, "Item"));
        if (packing) rows.FieldByName("PAKGNo").SetAsInteger(LastItemNumber(work, "Packing"));
        rows.Post();
        ++updated;
      } catch (const DbError& error) {
        // The edit is cancelled first, so the dataset is not left in edit mode, and the work
        // folder is prepared here because the break skips the call below.
        rows.Cancel();
        PrepareWorkFolder(work);
        ReportStoppedRowPost(error);
        break;
      }
    }
    PrepareWorkFolder(work);
  }
  return updated;
}

int SetRowsSeaAir(DataSet& rows, const std::vector<std::string>& marks, const std::string& value) {
  // The registry flag and the dataset are both checked, since the rows may come from a query
  // without that column.
  if (!Global.FileMgrHas.SeaAir || !rows.FindField("SeaAir")) return 0;
  int written = 0;
  for (const std::string& mark : marks) {
    if (!rows.BookmarkValid(mark)) continue;
    rows.GotoBookmark(mark);
    // The lock is read from the current row, so this test must follow the move. Locked rows are
    // passed over without a message and are not counted.
    if (IsRowLockedAfterRelease(rows)) continue;
    try {
      rows.Edit();
      rows.FieldByName("SeaAir").SetAsString(value);
      rows.Post();
      ++written;
    } catch (const DbError& error) {
      rows.Cancel();
      ReportStoppedRowPost(error);
      break;
    }
  }
  return written;
}

}  // namespace vyr
