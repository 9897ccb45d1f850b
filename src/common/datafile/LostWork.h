// Saving work that a previous run left unsaved in the work data folder as a
// numbered copy of its data file, and the check of a work table before it.
#pragma once

#include <string>

#include "common/datafile/DataFileHooks.h"

namespace vyr {

// The first free name "<name>-<n>.DBD" (n = 1 to 200) beside the data file;
// empty when all 200 are taken.
std::string NumberedRecoveryName(const std::string& dataFilePath);

// When the folder holds a whole set of work tables, a sound Entry table and
// "DataName.SYS" naming the data file they belong to, saves them beside that
// file under the first free numbered name and asks whether to keep it.
void RecoverLostWork(const std::string& workDataFolder);

}  // namespace vyr
