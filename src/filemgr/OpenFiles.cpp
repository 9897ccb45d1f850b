/*
 * Makes the file behind a registry row or a bare path the current data file, or notes it in a slot
 * as a secondary one. Both opening routes meet in OpenRegisteredDataFile, which writes unsaved
 * work before it loads anything. What the registry knows of customer, operator, type and note
 * reaches the slot only after the load, since the load can still fail. Everything is passed on
 * through the shared Global, so the order of calls matters. Choosing a secondary file loads
 * nothing; it just fills that slot.
 */
#include "filemgr/OpenFiles.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/EditRights.h"
#include "common/datafile/ReadOnlyPrompts.h"
#include "common/datafile/WorkFileSlots.h"
#include "common/files/FileHelpers.h"
#include "common/registry/RegistryRowLocation.h"
#include "common/registry/RowTools.h"
#include "editors/formula/PackingOperations.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "session/datafile/DataFileLoading.h"
#include "session/workfiles/WorkFileHooks.h"

namespace vyr {

using namespace literals;

namespace {

// Types other than I, E and T all get the express wording, so X, Y and an unknown code read alike
// in the question.
std::string ImportExportWord(const std::string& type) {
  if (type == "I") return "進口"_b5;
  if (type == "E") return "出口"_b5;
  if (type == "T") return "轉運"_b5;
  return "快遞"_b5;
}

bool TypeFitsCurrentWork(const std::string& type) {
  if (Global.IEType == "I") return type == "I" || type == "Y" || type == "T";
  return type == "E" || type == "X";
}

// Writes the row's import/export type; a row that refuses stays as it was.
void SetRowIEType(DataSet& row, const std::string& type) {
  // The caller gets no sign of a refusal and goes on with the type it meant to write.
  try {
    row.Edit();
    row.FieldByName("IEType").SetAsString(type);
    row.Post();
  } catch (const DbError&) {
    row.Cancel();
  }
}

}  // namespace

bool OpenRegisteredDataFile(const std::string& folder, const std::string& name) {
  // The write runs only when there is unsaved work and a file is open; if it is not needed, the
  // load goes ahead directly.
  if (!Global.WorkFileSaved && !Global.OpenDataPath.empty() && !SaveWorkFileToDBD()) return false;
  return LoadOrCreateDataFile(DBDFilePathOf(AddPathBackslash(folder), name), false, false, false);
}

bool OpenFileMgrDataFile(DataSet& row) {
  const std::string folder = row.FieldByName("FilePath").AsString();
  const std::string name = row.FieldByName("FileName").AsString();
  const std::string path = DBDFilePathOf(AddPathBackslash(folder), name);
  bool exists = false;
  if (WarnReadOnlyDataFile(path, false, exists)) return false;

  std::string type = Trim(row.FieldByName("IEType").AsString());
  bool retype = false;
  if (type.empty()) {
    SetRowIEType(row, Global.IEType);
    type = Global.IEType;
  } else if (!TypeFitsCurrentWork(type)) {
    const std::string mode = Global.IEType == "I" ? "進口"_b5 : "出口"_b5;
    if (ShowMessageBox("您確定要在"_b5 + " [" + mode + "] " + "的狀態下，"_b5 + "\r\n" + "載入"_b5 + " [" +
                           ImportExportWord(type) + "] " + "的資料檔嗎 ?"_b5,
                       mtConfirmation, mbYes | mbNo) != mrYes)
      return false;
    retype = true;
  }
  KeepOpenFileCreationMark(row);
  if (!LocalFileExists(path)) {
    ShowMessageBox("[" + path + "] 這個檔案不存在 !"_b5, mtError, mbOK);
    return false;
  }
  // Another file: the line items' computation questions are asked afresh.
  ForgetPerCartonChoices();
  // Set before the load, so the file is loaded with slot 0 current, whichever slot was current
  // until now.
  SetCurrentSlot(0);
  if (!OpenRegisteredDataFile(folder, name)) return false;
  SetMainWorkFileInfo(row.FieldByName("Customer").AsString(), folder, RemoveDBDExt(NameOfPath(path)),
                      row.FieldByName("OPName").AsString(), retype ? Global.IEType : type,
                      row.FieldByName("Note").AsString());
  if (const auto& recent = InstalledWorkFileHooks().RecentFileOpened) recent(path);
  if (retype) SetRowIEType(row, Global.IEType);
  Global.DataIEType = retype ? Global.IEType : type;
  return true;
}

SecondaryFileChoice TakeSecondaryFile(DataSet& row, int slot) {
  // Tested first because slot is used below as a direct index into WorkFileSlots.
  if (slot < 0 || slot >= kWorkFileSlotCount) {
    ShowMessageBox("尚未設定副檔 !"_b5, mtWarning, mbOK);
    return SecondaryFileChoice::NoSlot;
  }
  const std::string folder = row.FieldByName("FilePath").AsString();
  const std::string name = row.FieldByName("FileName").AsString();
  for (int other = 0; other < kWorkFileSlotCount; ++other) {
    const TDBDInfo& info = Global.WorkFileSlots[static_cast<std::size_t>(other)];
    // The slot being filled is left out, so choosing its own file again is allowed and resets it.
    // Folder and name must both match exactly, capitals included; the same name in another folder
    // is another file.
    if (other == slot || info.Folder != folder || info.Name != name) continue;
    ShowMessageBox("檔案：["_b5 + name + "]" + "\r\n" + "和已設定的副檔 "_b5 + std::to_string(other) +
                       " 相同。"_b5 + "\r\n\r\n" + "請選擇別個檔案。"_b5,
                   mtWarning, mbOK);
    return SecondaryFileChoice::SameAsSlot;
  }
  TDBDInfo& info = Global.WorkFileSlots[static_cast<std::size_t>(slot)];
  info.Folder = folder;
  info.Name = name;
  info.Customer = row.FieldByName("Customer").AsString();
  info.Operator = row.FieldByName("OPName").AsString();
  info.IEType = row.FieldByName("IEType").AsString();
  info.Note = row.FieldByName("Note").AsString();
  // The form number comes from the current work, not from the row.
  info.FormNo = Global.WorkFormNo;
  // A newly chosen file starts at its first header entry and first body row.
  info.EntryNo = 0;
  info.BodyRow = 1;
  info.GridValues = {-1, -1};
  info.SavedValue = 0;
  info.ReadOnlySetting = false;
  info.SelectedField.clear();
  info.TextCount = 0;
  info.Modified = false;
  return SecondaryFileChoice::Taken;
}

bool OpenSearchHitFile(const std::string& path) {
  if (path.empty() || !LocalFileExists(path)) return false;
  const DataFilePathParts parts = SplitRegistryPath(path);
  if (!OpenRegisteredDataFile(parts.Folder, parts.Name)) return false;
  // Read back after the load instead of being taken from path, so the registry is searched by the
  // folder and name the file was opened under.
  const std::string folder = Global.OpenDataFolder;
  const std::string name = RemoveDBDExt(Global.OpenDataName);
  // These values stand when no row is found or the table cannot be read. The file is already open
  // by then, so a registry error does not make the result false.
  std::string customer = "未定"_b5, op = Global.OPName, type = Global.IEType, note;
  try {
    Table rows("FileMgr");
    rows.SetOpenMode(OpenMode::ReadOnly);
    rows.Open();
    if (LocateFileMgrRow(rows, folder, name, true)) {
      customer = rows.FieldByName("Customer").AsString();
      op = rows.FieldByName("OPName").AsString();
      type = rows.FieldByName("IEType").AsString();
      note = rows.FieldByName("Note").AsString();
    }
  } catch (const DbError&) {
  }
  SetMainWorkFileInfo(customer, folder, name, op, type, note);
  return true;
}

}  // namespace vyr
