// The data-file reader and writer, their work tables and the file manager's
// registration, as the shared routines call them. Their subsystems install
// them at start-up; until then every call reports failure and changes
// nothing.
#pragma once

#include <functional>
#include <string>

#include "common/HookSet.h"

namespace vyr {

struct DataFileHooks {
  // Starts fresh work tables in a folder (Entry and CB22D; the body tables
  // unless headerOnly or noBodies); true when all were created.
  std::function<bool(const std::string& folder, bool headerOnly, bool noBodies)> MakeWorkTables;
  // Reads the data file at path into the tables of folder (header-only:
  // only the Entry rows, the rest kept as Header/Footer blocks) and leaves
  // its options in the folder's EntryParam.BIN; true when read.
  std::function<bool(const std::string& path, const std::string& folder, bool headerOnly, bool readerSwitch)>
      ReadDBDToFolder;
  // Saves a folder read by ReadDBDToFolder, with that folder's own options.
  std::function<bool(const std::string& folder, const std::string& path, bool afterSaveWork,
                     bool showFailures, bool replySave, bool noConditionExports, bool headerOnly,
                     bool interactive)>
      SaveFolderToDBD;
  // Saves the tables of a work folder as the data file at path; true when
  // written. A failed write leaves the old file as it was.
  std::function<bool(const std::string& folder, const std::string& path, bool afterSaveWork,
                     bool showFailures, bool replySave, bool noConditionExports, bool headerOnly,
                     bool interactive)>
      WriteDBDFile;
  // The file manager's registration of a data file from its header values
  // (inserts or updates its registry row); true on success.
  std::function<bool(const std::string& path)> RegisterDBDFile;
  // After another workstation saved the open data file at path since it was
  // read: reads it again into the main work folder, dropping this
  // workstation's changes; true when read.
  std::function<bool(const std::string& path)> ReloadChangedDataFile;
  // The same case: saves the main work folder under a name the user picks
  // and makes that file the open one; true when saved.
  std::function<bool(const std::string& path)> SaveChangedDataFileAs;
};

// Each member is installed on its own with InstallHook (tests install
// fakes); a member left empty counts as failing.
template <>
HookSet<DataFileHooks>& HooksOf<DataFileHooks>();
const DataFileHooks& InstalledDataFileHooks();

bool MakeWorkTables(const std::string& folder, bool headerOnly, bool noBodies);
bool ReadDBDToFolder(const std::string& path, const std::string& folder, bool headerOnly, bool readerSwitch);
bool SaveFolderToDBD(const std::string& folder, const std::string& path, bool afterSaveWork,
                     bool showFailures, bool replySave, bool noConditionExports, bool headerOnly,
                     bool interactive);
bool WriteDBDFile(const std::string& folder, const std::string& path, bool afterSaveWork, bool showFailures,
                  bool replySave, bool noConditionExports, bool headerOnly, bool interactive);
bool RegisterDBDFile(const std::string& path);
bool ReloadChangedDataFile(const std::string& path);
bool SaveChangedDataFileAs(const std::string& path);

}  // namespace vyr
