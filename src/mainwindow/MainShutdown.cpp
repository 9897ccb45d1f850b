/*
 * Ends the session in two stages. First the user is asked about each work file slot that still has
 * changes, and a false answer keeps the window open. Then CloseMainWindow cleans up step by step,
 * each step shielded so that its error does not stop the later ones. The question has to come
 * first, because the cleanup asks nothing.
 */
#include "mainwindow/MainShutdown.h"
#include "session/workfiles/DefaultWork.h"

#include <functional>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/EditRights.h"
#include "common/datafile/WorkFolders.h"
#include "common/db/ExportDBaseFormats.h"
#include "common/system/SettingsFiles.h"
#include "common/system/UserSettings.h"
#include "platform/db/Database.h"
#include "platform/text/TextCodec.h"
#include "session/MainWindowState.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kAscendingOrder = 128;

// An error ends the rest of the same step, which is why the cleanup is cut into many small calls.
// Only exceptions derived from std::exception are held back.
void Quietly(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception&) {
    // Shutdown goes on whatever a step meets.
  }
}

void WriteFileManagerSettings(const MainWindowHooks& hooks) {
  if (!Global.StartupSucceeded || !Global.ActivationDone || !hooks.FileManagerValues) return;
  const auto values = hooks.FileManagerValues();
  // Without values nothing is written, and the settings stored earlier stay.
  if (!values) return;
  WriteSystemINI("System", "FileMgrDefaultFilter", values->DefaultFilter);
  WriteSystemINI("System", "DefaultMAWBNoHAWBNo", values->MAWBNoHAWBNo);
  WriteSystemINI("System", "GlobalSortFName", values->GlobalSortFName);
  WriteSystemINI("System", "OrderQuerySEQ", values->QueryOrder == kAscendingOrder ? "Asc" : "Desc");
}

// The data file of the editors (slot 0) becomes current again.
void ReturnToFirstSlot() {
  if (Global.CurrentSlot == 0) return;
  SetCurrentSlot(0);
  const TDBDInfo& slot = Global.WorkFileSlots[0];
  Global.CurrentDataFolder = slot.Folder;
  Global.WorkFormNo = slot.FormNo;
  // An empty slot has no file name to build a path from, so the current file is cleared instead.
  if (slot.Name.empty())
    ClearCurrentDBDFile();
  else
    SetCurrentDBDFile(DBDFilePathOf(slot.Folder, slot.Name));
}

}  // namespace

bool SaveChangedDataFilesBeforeClosing() {
  for (int slot = 0; slot < kWorkFileSlotCount; ++slot) {
    TDBDInfo& info = Global.WorkFileSlots[static_cast<std::size_t>(slot)];
    // A slot without a name has no data file to save into.
    if (!info.Modified || info.Name.empty()) continue;
    // A file held read-only is never written: its changes go unasked.
    if (SlotHeldReadOnly(slot)) {
      info.Modified = false;
      continue;
    }
    const int answer = ShowMessageBox(
        "資料檔 ["_b5 + DBDFilePathOf(info.Folder, info.Name) + "] 修改的資料還沒有存檔。\r\n\r\n"_b5 +
            "存檔後結束，請按 [是] 鈕。\r\n"_b5 + "放棄修改的資料並結束，請按 [否] 鈕。\r\n"_b5 +
            "返回繼續作業，請按 [取消] 鈕。"_b5,
        mtConfirmation, mbYes | mbNo | mbCancel);
    if (answer == mrCancel) return false;
    // A failed save leaves Modified set, so the next attempt to close asks about this file again.
    // Files saved in earlier slots stay saved.
    if (answer == mrYes && !SaveSlotWorkFileToDBD(slot)) return false;
    info.Modified = false;
  }
  return true;
}

bool CloseMainWindow(MainWindowState& state, const MainWindowHooks& hooks) {
  // Stands before the ClosingStarted test, so these settings are written on a repeated call too.
  Quietly([&hooks] { WriteFileManagerSettings(hooks); });
  state.CloseRequested = true;
  if (state.ClosingStarted) return false;
  state.ClosingStarted = true;
  Quietly(ReleaseAllUserLocks);
  // Slot 0 is made current before the work defaults are saved, and both come before the work
  // folders are cleaned up.
  Quietly(ReturnToFirstSlot);
  if (Global.StartupSucceeded && Global.ActivationDone) Quietly(SaveCurrentWorkDefaults);
  Quietly([] { CleanupWorkFolders(); });
  Quietly([] { RemoveFromDataPathINI(Global.DatabasePath); });
  if (Global.DatabaseMode != 2)
    Quietly([] {
      CloseAllDatabases();
      Global.SQLConnected = false;
    });
  Quietly(FreeExportDBaseFormats);
  Quietly([&hooks] {
    // The hook may be unset, as with the default argument. After the X command the dispatcher has
    // already called it, so it must bear a second call.
    if (hooks.StopServiceChannel) hooks.StopServiceChannel();
  });
  return true;
}

}  // namespace vyr
