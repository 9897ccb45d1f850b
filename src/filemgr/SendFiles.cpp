/*
 * Lends the place of the open data file to the current row's file while a sender runs, then puts
 * the open file's state back. The row's file is read into the work folder Sender, so the open
 * file's own work folder is not used for it.
 */
#include "filemgr/SendFiles.h"

#include <cstddef>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/ReadOnlyPrompts.h"
#include "common/files/FileHelpers.h"
#include "filemgr/OpenFileStandIn.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

SendOutcome SendCurrentFileMessage(int mode, DataSet& rows, const std::vector<std::string>& selected,
                                   const FileSenderFn& sender) {
  SendOutcome outcome;
  if (!Global.XNoMap2Found) return outcome;
  std::string customer, folder, name;
  try {
    if (!rows.Active() || rows.IsEmpty()) return outcome;
    customer = rows.FieldByName("Customer").AsString();
    folder = rows.FieldByName("FilePath").AsString();
    name = rows.FieldByName("FileName").AsString();
  } catch (const DbError&) {
    return outcome;
  }
  const std::string path = folder + name + ".DBD";
  if (selected.size() > 1 &&
      ShowMessageBox("傳送資料時，不可以複選 !\r\n如果繼續則只處理 ["_b5 + name + "] 檔。"_b5, mtConfirmation,
                     mbOK | mbCancel) != mrOk)
    return outcome;
  bool exists = false;
  if (WarnReadOnlyDataFile(path, false, exists)) return outcome;
  if (!exists) {
    ShowMessageBox("找不到資料檔 !\r\n"_b5 + path, mtWarning, mbOK);
    return outcome;
  }
  const std::string senderFolder = Global.WorkSenderPath;
  SenderPlace place;
  {
    // Must be created before the globals below change, as it holds what Restore puts back.
    const KeptOpenFileState kept;
    Global.WorkDataPath = senderFolder;
    StandInForOpenFile(folder, name);
    bool read = false;
    if (!senderFolder.empty()) {
      ClearWorkFolder(senderFolder);
      read = MakeWorkTables(senderFolder, false, false) && ReadDBDToFolder(path, senderFolder, false, false);
    }
    if (read && mode == 1 && sender) {
      const TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)];
      place = sender("目前處理 ["_b5 + customer + "] 的 "_b5 + slot.Name + " 資料"_b5);
    }
    // Restored before the folder is emptied, so the current work folder no longer points at Sender
    // by then.
    kept.Restore();
    if (!senderFolder.empty()) ClearWorkFolder(senderFolder);
  }
  // A pick needs a target: item 3 with entry 0 counts, while both at 0 leave the open file
  // current.
  if (place.Picked && (place.EntryNo > 0 || place.ItemNo > 0)) {
    outcome.File = path;
    outcome.Place = place;
  }
  return outcome;
}

}  // namespace vyr
