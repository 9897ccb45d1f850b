// Opening a registered data file from the file manager.
#pragma once

#include <string>

namespace vyr {

// Opens the data file folder + name + ".DBD" as the current data file.
// Unsaved work of the open file is written first; when that write fails
// nothing is opened and the work stays as it is. False when no new file is
// open afterwards.
bool OpenRegisteredDataFile(const std::string& folder, const std::string& name);

}  // namespace vyr
