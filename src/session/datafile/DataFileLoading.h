// Making a data file the open data file: reading an existing .DBD into the
// work data folder, with the read-only and damaged-file questions, or
// starting a new, empty data file under the name. Every way of opening a
// data file ends here.
#pragma once

#include <functional>
#include <string>

#include "common/HookSet.h"

namespace vyr {

// What loading needs of the editors, each member installed on its own with
// InstallHook. Not installed: nothing happens.
struct DataFileLoadingHooks {
  // Re-arms the line-item editor's once-per-file reminders for a new file.
  std::function<void()> RearmItemEditorReminders;
  // Runs the header formulas of the loaded master form of one mode on the
  // Entry table of a work folder (mode "I": the new-file formulas).
  std::function<void(const std::string& mode, const std::string& option, bool flag,
                     const std::string& folder)>
      RunEntryFormulars;
};
template <>
HookSet<DataFileLoadingHooks>& HooksOf<DataFileLoadingHooks>();
const DataFileLoadingHooks& InstalledDataFileLoadingHooks();

// True when a data file is open afterwards. A missing file is started
// without the question "確定要建立新的資料檔嗎 ?" when confirmed or
// autoCreate; runNewFileFormulas runs the new-file formulas on a started
// file. A refused or declined open leaves the file open before as it was;
// a declined damaged file or work tables that cannot be built leave no
// data file open.
bool LoadOrCreateDataFile(const std::string& path, bool confirmed, bool autoCreate, bool runNewFileFormulas);

}  // namespace vyr
