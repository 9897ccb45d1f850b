// The checks before a save overwrites a data file that other workstations
// may write too: another workstation's read-only lock, and, on the shared
// database, a save of another workstation since this one read the file.
#pragma once

#include <string>

namespace vyr::datasave {

// True when the save of folder into target may go on. Otherwise the user has
// been told why (interactive saves) or the reason was logged, and for a file
// another workstation saved meanwhile the user's choice was carried out:
// reload it (dropping this workstation's changes) or save under another name.
bool SaveMayOverwrite(const std::string& folder, const std::string& target, bool interactive);

// "who" and "when" of the last save of the data file at path, as the
// conflict message names them: the header's last editor, else the file's
// owner, and the file's modification time.
std::string LastSaveText(const std::string& path);

}  // namespace vyr::datasave
