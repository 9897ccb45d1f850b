// The checks before a save overwrites a data file that other workstations
// may write too: another workstation's read-only lock, and a save of another
// workstation since this one read the file. Whether another workstation
// reaches a folder cannot be told from its name (a shared folder is a mount
// point like any other), so every save is checked.
#pragma once

#include <memory>
#include <string>

#include "platform/db/NamedLock.h"
#include "platform/system/ExclusiveFileLock.h"

namespace vyr::datasave {

// The lock file in every folder of data files that saves take turns on.
inline constexpr const char* kSaveLockFileName = ".vyr-save.lock";

// What stands in the way of overwriting target from folder, found without
// asking anyone: nothing, another workstation's read-only lock, or a save
// of another workstation since folder read the file.
enum class OverwriteCheck { Free, LockedByOther, ChangedSinceRead };
OverwriteCheck CheckOverwrite(const std::string& folder, const std::string& target);

// The lock that makes the check above and the write of target one step
// across workstations, held while it lives: a lock file in the data file's
// folder, which every workstation reaching the folder shares whatever its
// database, and on the shared database first the server's named lock of the
// data file's name. A server that cannot be asked leaves the file lock alone
// to do the work; a lock file that cannot be opened or locked (another
// account's file this one may not write, a folder of another kind) leaves
// the save to the check above alone rather than refused: the data file
// counts more than the guard, and the user is told.
class SaveLock {
 public:
  SaveLock(const std::string& target, int waitSeconds);
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;
  // True when another save held one of the locks for the whole wait.
  bool Busy() const;
  // True when the lock file could not be taken (nobody else holding it).
  bool Unguarded() const;
  // Tells that the save of target goes on without the lock file: logged each
  // time, shown (when interactive) once for each folder in a run. Nothing
  // where the folder cannot be written at all: the write then fails and
  // says so itself.
  void TellUnguarded(const std::string& target, bool interactive) const;

 private:
  std::unique_ptr<NamedLock> server_;
  std::unique_ptr<ExclusiveFileLock> folder_;
};
std::unique_ptr<SaveLock> TakeSaveLock(const std::string& target, int waitSeconds);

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
