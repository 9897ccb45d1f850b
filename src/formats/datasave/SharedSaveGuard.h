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

// The lock files in every folder of data files that saves take turns on:
// the one every save holds, and the one earlier versions of the program
// take alone, which a save takes too where it can, so that it keeps apart
// from those.
inline constexpr const char* kSaveTurnsFileName = ".vyr-save-turns.lock";
inline constexpr const char* kSaveLockFileName = ".vyr-save.lock";

// What stands in the way of overwriting target from folder, found without
// asking anyone: nothing, another workstation's read-only lock, or a save
// of another workstation since folder read the file.
enum class OverwriteCheck { Free, LockedByOther, ChangedSinceRead };
OverwriteCheck CheckOverwrite(const std::string& folder, const std::string& target);

// The lock that makes the check above and the write of target one step
// across workstations, held while it lives: on the shared database first
// the server's named lock of the data file's name, then the lock files in
// the data file's folder, which every workstation reaching the folder
// shares whatever its database. A server that cannot be asked leaves the
// lock files alone to do the work. Of the two lock files, the turns file
// must be held: every save of this version holds it, so two saves that
// hold it never overlap, whichever accounts made the files and whatever
// the folder's file system allows (over NFS a lock is only granted on a
// descriptor open for writing). The file of earlier versions is taken
// where it can be; one this account cannot lock (a narrower file another
// account left) is passed over, noted once for the folder in the
// read/write log.
class SaveLock {
 public:
  SaveLock(const std::string& target, int waitSeconds);
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;
  // True when another save held one of the locks for the whole wait.
  bool Busy() const;
  // True when the turns file could not be locked (nobody else holding it)
  // in a folder this account may write: the save must not go on. (In a
  // folder it may not write, the write fails and says so itself.)
  bool Failed() const;
  // Tells that the save of target was refused for the lock (logged, shown
  // when interactive), with what the administrator can do.
  void TellFailed(const std::string& target, bool interactive) const;

 private:
  std::string folder_;
  std::unique_ptr<NamedLock> server_;
  std::unique_ptr<ExclusiveFileLock> earlier_;
  std::unique_ptr<ExclusiveFileLock> turns_;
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
