// Saving the tables CB20L, CB23L and CB24L of a sub-form work folder into a
// sub-form library file (.DBL), with a backup copy of the previous file.
#pragma once

#include <string>

namespace vyr {

// Writes the three tables of the folder into the file in the format date
// LibraryFormatDate (at least 0900709). When the library now needs a newer
// date than the file it was read from, the user chooses between the two
// dates. A missing target folder lets the user choose another place. The
// file is written under a temporary name beside the target, flushed to disk,
// and only then put in place; the previous file is kept in the folder Backup
// under a time-stamped name (an 8.3 name with DOS83FileName). True when the
// new file stands at its name. False when the user gave up choosing a
// folder, or when the file could not be created, written or put in place:
// that failure is logged and shown, and the previous file stays as it was.
bool SaveDBLFile(const std::string& folder, const std::string& file);

// The name the backup copy of a library saved at that time gets, in the
// target's folder, before it moves into Backup.
std::string SubLibraryBackupName(const std::string& file, double now, bool dos83);

}  // namespace vyr
