/*
 * Decides whether a work-file slot may be switched to, closes a slot, and loads a slot's data file
 * into its work folder ahead of a switch. The functions share the slot records in
 * Global.WorkFileSlots, the hold noted per slot and the slot's work folder. Closing writes changes
 * back before it empties anything; preparing builds the work tables only where Item or Entry is
 * absent. Nothing here changes Global.CurrentSlot: a prepared slot is only ready to become
 * current.
 */
#include "editors/bodytools/SecondaryFiles.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/EditRights.h"
#include "common/datafile/ReadOnlyPrompts.h"
#include "common/datafile/WorkFileSlots.h"
#include "common/datafile/WorkFolders.h"
#include "common/db/TableRepair.h"
#include "common/declaration/IETypeCaptions.h"
#include "common/files/FileHelpers.h"
#include "common/system/UserSettings.h"
#include "common/text/Wording.h"
#include "formats/datasave/DataFileOptions.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

template <>
HookSet<SecondaryFileHooks>& HooksOf<SecondaryFileHooks>() {
  // Built on the first call, so the set exists even when another unit uses it during static
  // initialisation.
  static HookSet<SecondaryFileHooks> hooks;
  return hooks;
}

const SecondaryFileHooks& InstalledSecondaryFileHooks() { return HooksOf<SecondaryFileHooks>().Installed(); }

namespace {

// Does no range check of its own: callers must have tested the slot number first.
TDBDInfo& SecondarySlotInfo(int slot) { return Global.WorkFileSlots[static_cast<std::size_t>(slot)]; }

bool IsSlotIndex(int slot) { return slot >= 0 && slot < kWorkFileSlotCount; }

}  // namespace

std::string IETypeOfCaption(const std::string& caption) {
  static const std::string importCaption = "進口"_b5, exportCaption = "出口"_b5, transitCaption = "轉運"_b5;
  if (caption == LocalizeWording(importCaption)) return "I";
  if (caption == LocalizeWording(exportCaption)) return "E";
  if (caption == LocalizeWording(transitCaption)) return "T";
  return {};
}

SlotChoice CheckSlotChoice(int slot) {
  if (slot == 0) return SlotChoice::Usable;
  if (!IsSlotIndex(slot)) return SlotChoice::NoFile;
  const TDBDInfo& info = SecondarySlotInfo(slot);
  if (info.Name.empty()) return SlotChoice::NoFile;
  // The type goes through its caption and back, so it is compared as I, E or T. A type with any
  // other caption gives an empty code.
  return IETypeOfCaption(IETypeCaption(info.IEType)) == Global.IEType ? SlotChoice::Usable
                                                                      : SlotChoice::OtherIEType;
}

std::string SlotChoiceText(SlotChoice choice) {
  switch (choice) {
    case SlotChoice::Usable: return {};
    case SlotChoice::OtherIEType: return LocalizeWording("資料與表單的進出口別不同"_b5);
    case SlotChoice::NoFile: break;
  }
  return LocalizeWording("必須選擇檔案才可按 [確定]"_b5);
}

bool CloseSecondaryFile(int slot) {
  // Slot 0 is refused here without a message, because it holds the main file.
  if (slot <= 0 || slot >= kWorkFileSlotCount) return false;
  TDBDInfo& info = SecondarySlotInfo(slot);
  // The editors and the main window work in the current slot's folder:
  // emptied under them, every later save would fail.
  if (slot == Global.CurrentSlot) {
    ShowMessageBox("檔案 ["_b5 + info.Name + "] 正在使用中，不能關閉 !"_b5 + "\r\n" +
                       "請先選 [檔案 0] 按 [確定] 回到主檔，再關閉這個檔案。"_b5,
                   mtWarning, mbOK);
    return false;
  }
  const std::string database = SlotWorkDatabase(slot);
  // Changes of a slot that is held read-only or has no file name are not written; the slot is then
  // emptied like an unchanged one.
  if (info.Modified && !SlotHeldReadOnly(slot) && !info.Name.empty()) {
    Global.SaveOriginTag = "SwitchDB.CloseDBDBtnClick";
    if (!WriteDBDFile(database, DBDFilePathOf(info.Folder, info.Name), true, true, false, false, false, true))
      return false;
  }
  // Reached only when nothing had to be written or the write succeeded. The slot record is cleared
  // last, after the lock and the folder that belong to it.
  info.Modified = false;
  ReleaseSlotUserLock(slot);
  ClearWorkFolder(database);
  ClearWorkFileSlot(slot);
  return true;
}

bool PrepareSlotWorkFile(int slot) {
  if (!IsSlotIndex(slot)) return false;
  TDBDInfo& info = SecondarySlotInfo(slot);
  const std::string file = DBDFilePathOf(info.Folder, info.Name);
  if (info.Name.empty() || !LocalFileExists(file)) {
    ShowMessageBox("檔案 ["_b5 + file + "] 不存在 !"_b5, mtInformation, mbOK);
    return false;
  }
  // Stored before the read, so the settings are saved even when the file then fails to load.
  SaveUserSettings(usSecondaryFiles);
  if (info.WorkFolder.empty()) info.WorkFolder = SlotWorkDatabase(slot);
  const std::string database = info.WorkFolder;
  // One missing table is enough for a rebuild. With both present the folder is left alone, so
  // edits not yet written back survive switching away and returning.
  if (!TableExistsIn("Item", database) || !TableExistsIn("Entry", database)) {
    PrepareWorkFolder(database);
    const bool read = MakeWorkTables(database, false, false) && ReadDBDToFolder(file, database, false, false);
    // The hold and the change flag described the former contents, so both are reset whether or not
    // the read succeeded.
    info.Modified = false;
    SlotHoldOf(slot) = {};
    if (!read) {
      ShowMessageBox("讀入檔案失敗 !"_b5 + "\r\n" + "檔案：["_b5 + file + "]", mtWarning, mbOK);
      return false;
    }
  }
  // The slot's file becomes current only after this: what holds it is
  // noted in the slot and put in place when it does. The file's own
  // options (sent by EDI, another user's lock) came with it into its folder.
  if (slot == Global.CurrentSlot) return true;
  SlotFileHold& hold = SlotHoldOf(slot);
  // Known is set before the options are loaded, so they are tried once per load of the slot and a
  // failure is not repeated. The read-only attribute below is looked up on each call instead.
  if (!hold.Known) {
    DataFileOptions options;
    hold.Known = true;
    if (LoadEntryParamFile(database, options)) {
      hold.LockedByEDI = options.LockedByEDI;
      hold.LockedByUser = options.LockedByUser;
      hold.DataLoginUser = options.DataLoginUser;
    }
  }
  // Our own lock makes the file read-only on disk: that is no choice of
  // its owner.
  hold.DataFileReadOnly = !SlotHoldsUserLock(slot, file) && IsReadOnlyFile(file);
  return true;
}

}  // namespace vyr
