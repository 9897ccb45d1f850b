// The temporaries a killed save or move leaves behind: a save holds a lock
// on its temporary until the rename, so one that nobody holds is litter and
// goes. Only the program's own temporary names are touched.
#pragma once

#include <string>

namespace vyr {

// Removes the file (a Big5 path) when it is a regular file no process holds
// locked; true when it was removed.
bool RemoveUnheldTemporary(const std::string& path);

// Removes the hidden temporaries of atomic writes and moves beside the file
// (".NAME.XXXXXX") that no save holds.
void RemoveStaleTemporariesBeside(const std::string& path);

}  // namespace vyr
