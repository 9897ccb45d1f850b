// What follows a successful save: the export to the database and the
// report table FileXRep, chosen by the master form's switch FI58 or by the
// export-to-database formats and the setting AutoSaveToDBase.
#pragma once

#include <string>

namespace vyr::datasave {

// Runs the exports of a save of folder into target. appType is the
// declaration type of the saved file. Errors are swallowed: the save stands.
void RunAfterSaveExports(const std::string& folder, const std::string& target, const std::string& appType,
                         bool exportsBySwitch, bool noAutoExports, bool headerOnly);

// Writes the FileXRep row of the data file (when the main database has that
// table): the registry row's columns by name, then the working set's values.
void UpdateFileXRep(const std::string& folder, const std::string& target, bool headerOnly);

}  // namespace vyr::datasave
