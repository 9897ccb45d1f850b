// Saving work that a previous run left unsaved in the work data folder as a
// numbered copy of its data file, and the check of a work table before it.
#pragma once

#include <functional>
#include <string>

namespace vyr {

// The data-file writer: saves the tables of a work folder as the data file
// at path; true when the file was written. Installed by the data-file
// formats; until then nothing is written and the result is false.
using WriteDBDFileHook = std::function<bool(const std::string& folder, const std::string& path,
                                            bool afterSaveWork, bool showFailures, bool replySave,
                                            bool noConditionExports, bool headerOnly, bool interactive)>;
void InstallWriteDBDFile(WriteDBDFileHook hook);  // nullptr: the default
bool WriteDBDFile(const std::string& folder, const std::string& path, bool afterSaveWork, bool showFailures,
                  bool replySave, bool noConditionExports, bool headerOnly, bool interactive);

// The first free name "<name>-<n>.DBD" (n = 1 to 200) beside the data file;
// empty when all 200 are taken.
std::string NumberedRecoveryName(const std::string& dataFilePath);

// When the folder holds a whole set of work tables, a sound Entry table and
// "DataName.SYS" naming the data file they belong to, saves them beside that
// file under the first free numbered name and asks whether to keep it.
void RecoverLostWork(const std::string& workDataFolder);

}  // namespace vyr
