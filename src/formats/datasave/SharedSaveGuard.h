// The checks before a save overwrites a data file that other workstations
// may write too: another workstation's read-only lock, and, on the shared
// database, a save of another workstation since this one read the file.
#pragma once

#include <memory>
#include <string>

#include "platform/db/NamedLock.h"

namespace vyr::datasave {

// True on the shared database (or a database folder others reach too):
// then other workstations may save the same data files.
bool SavesAreShared();

// What stands in the way of overwriting target from folder, found without
// asking anyone: nothing, another workstation's read-only lock, or a save
// of another workstation since folder read the file.
enum class OverwriteCheck { Free, LockedByOther, ChangedSinceRead };
OverwriteCheck CheckOverwrite(const std::string& folder, const std::string& target);

// The lock that makes the check above and the write of target one step
// across workstations: the server's named lock of the data file's name, or
// on a database folder a lock of a file beside its tables. None when the
// saves are not shared; a lock that could not be asked for (no server) is
// returned not held and not busy, so that the save goes on: the data file
// counts more than the guard.
std::unique_ptr<NamedLock> TakeSaveLock(const std::string& target, int waitSeconds);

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
