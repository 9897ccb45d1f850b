/*
 * Checks whether choosing a work-file slot would change anything, and makes another slot the
 * current one. Both functions work on the state in Global: the slots, the current slot number, the
 * work data path and the open file. IsOpenWorkFile compares against it; MakeSlotCurrent changes
 * it.
 */
#include "editors/body/SlotSwitch.h"

#include "common/Global.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/EditRights.h"
#include "common/files/FileHelpers.h"

namespace vyr {

bool IsOpenWorkFile(int slot, bool readOnlyMark) {
  if (slot != Global.CurrentSlot || slot < 0 || slot >= kWorkFileSlotCount) return false;
  const TDBDInfo& info = Global.WorkFileSlots[static_cast<std::size_t>(slot)];
  return info.ReadOnlySetting == readOnlyMark &&
         AddPathBackslash(info.WorkFolder) == AddPathBackslash(Global.WorkDataPath) &&
         IsSlotDataFile(Global.OpenDataFolder, Global.OpenDataName, slot);
}

bool MakeSlotCurrent(int slot) {
  if (slot < 0 || slot >= kWorkFileSlotCount) return false;
  const TDBDInfo& info = Global.WorkFileSlots[static_cast<std::size_t>(slot)];
  // Tested before anything is written, so that a refused slot leaves the current one in place.
  if (info.WorkFolder.empty() || info.Name.empty()) return false;
  // The slot left keeps its folder, so that it is saved from there later.
  if (Global.CurrentSlot >= 0 && Global.CurrentSlot < kWorkFileSlotCount) {
    TDBDInfo& left = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)];
    if (left.WorkFolder.empty()) left.WorkFolder = Global.WorkDataPath;
  }
  SetCurrentSlot(slot);
  Global.WorkDataPath = info.WorkFolder;
  SetCurrentDBDFile(info.Folder + info.Name + ".DBD");
  return true;
}

}  // namespace vyr
