/*
 * Keeps the identity of the open data file in two places, the OpenData fields of Global and the
 * record of the current slot, and sets or clears both together. The saves choose a work database
 * and a target file and leave the writing to WriteDBDFile, whose result they return.
 */
#include "common/datafile/CurrentDataFile.h"

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/WorkFolders.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "platform/db/DbError.h"
#include "platform/system/Clock.h"
#include "platform/text/Big5.h"

namespace vyr {

namespace {

constexpr int kLastEditTimeEntry = 10982;
constexpr int kLastEditUserEntry = 10983;

// The plain comparison in capitals comes first; only when it fails are both folders turned into
// their network form, so that a drive path and a share path of one folder can match.
bool SameFolder(const std::string& a, const std::string& b) {
  const std::string upperA = Big5UpperCase(AddPathBackslash(a));
  const std::string upperB = Big5UpperCase(AddPathBackslash(b));
  if (upperA == upperB) return true;
  auto network = [](const std::string& folder) {
    return Big5UpperCase(DriveFolderToUNCForm(MappedDriveToUNCForm(AddPathBackslash(folder))));
  };
  return network(a) == network(b);
}

// Global.CurrentSlot is used as an index without a check, so it must be a valid slot number by
// now.
TDBDInfo& CurrentSlotInfo() { return Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)]; }

}  // namespace

bool IsOpenDataFile(const std::string& path) {
  if (Big5UpperCase(NameOfPath(path)) != Big5UpperCase(Global.OpenDataName)) return false;
  return SameFolder(FolderOfPath(path), Global.OpenDataFolder);
}

bool IsSlotDataFile(const std::string& folder, const std::string& name, int slot) {
  if (slot < 0 || slot >= kWorkFileSlotCount) return false;
  const TDBDInfo& info = Global.WorkFileSlots[static_cast<std::size_t>(slot)];
  // The slot record holds the name without its extension, so the given one is stripped first:
  // "job1.dbd" matches "JOB1".
  if (Big5UpperCase(RemoveFileExt(name)) != Big5UpperCase(info.Name)) return false;
  return SameFolder(folder, info.Folder);
}

void SetCurrentDBDFile(const std::string& path) {
  Global.OpenDataPath = path;
  Global.OpenDataFolder = FolderOfPath(path);
  Global.OpenDataName = NameOfPath(path);
  Global.OpenDataBareName = RemoveFileExt(Global.OpenDataName);
  TDBDInfo& slot = CurrentSlotInfo();
  slot.Folder = Global.OpenDataFolder;
  // The record takes the bare name because IsSlotDataFile compares against it in that form.
  slot.Name = Global.OpenDataBareName;
}

void ClearCurrentDBDFile() {
  Global.OpenDataBareName.clear();
  ForgetSlotUserLock(Global.CurrentSlot);
  Global.UserLockPath.clear();
  Global.UserLockWasReadOnly = false;
  Global.OpenDataFolder.clear();
  Global.OpenDataName.clear();
  Global.OpenDataPath.clear();
  // WorkFolder is left alone, so SlotWorkDatabase still finds the folder recorded for this slot.
  TDBDInfo& slot = CurrentSlotInfo();
  slot.Folder.clear();
  slot.Name.clear();
  slot.Modified = false;
}

std::string SlotWorkDatabase(int slot) {
  // An unknown slot number falls back to the work data folder.
  if (slot < 0 || slot >= kWorkFileSlotCount) return Global.WorkDataPath;
  // The work data folder is the current slot's: the main file's only while
  // slot 0 is current (a run over a file of the registry points it at that
  // file's folder for a while).
  if (slot == 0 && Global.CurrentSlot == 0) return Global.WorkDataPath;
  const TDBDInfo& info = Global.WorkFileSlots[static_cast<std::size_t>(slot)];
  // Also reached for slot 0 while another slot is current, as the work data folder then belongs to
  // that other slot.
  return info.WorkFolder.empty() ? SlotWorkFolder(slot) : info.WorkFolder;
}

void StampEntryLastEdit(int slot) {
  const std::string database = SlotWorkDatabase(slot);
  // The fields are written one after the other, so a failure at the second leaves the new time
  // beside the old user. Database errors end here, and the caller learns nothing of them.
  try {
    // In this format nn stands for the minutes, because mm is the month.
    WriteEntryFieldIn(database, kLastEditTimeEntry, FormatDateTimeGeneral("yyyy/mm/dd hh:nn:ss", Now()));
    WriteEntryFieldIn(database, kLastEditUserEntry, Global.OPName);
  } catch (const DbError&) {
  }
}

bool SaveWorkFileToDBD(const std::string& originTag) {
  Global.SaveOriginTag = originTag;
  // The whole file is written, not the header alone, and failures are shown to the user.
  return WriteDBDFile(Global.WorkDataPath, Global.OpenDataFolder + Global.OpenDataName, true, true, false,
                      false, false, true);
}

bool SaveSlotWorkFileToDBD(int slot, const std::string& originTag) {
  if (slot < 0 || slot >= kWorkFileSlotCount) return false;
  const TDBDInfo& info = Global.WorkFileSlots[static_cast<std::size_t>(slot)];
  Global.SaveOriginTag = originTag;
  // The target path is built again from the slot's record, so this works for a slot that is not
  // current.
  return WriteDBDFile(SlotWorkDatabase(slot), DBDFilePathOf(info.Folder, info.Name), true, true, false, false,
                      false, true);
}

}  // namespace vyr
