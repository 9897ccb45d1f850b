// The marks that keep workstations apart: an open data file is made
// read-only with a ".User" companion naming its user, and every workstation
// writes the name under which it reaches the local database folder into
// that folder's "DataPath.INI". Failures never stop the caller.
#pragma once

#include <string>

namespace vyr {

// The ".User" companion of a data file ("ABC.DBD" has "ABC.User").
std::string DataFileUserFile(const std::string& dataFilePath);

// With SetDBDToReadOnly on: remembers the open data file and, unless it was
// opened read-only, takes its write permission away and (with
// RecordLoginUser on) writes the ".User" file with "UserName=" + OPName and
// a "Holder=" line naming this program.
void CreateDataFileUserLock();
// With SetDBDToReadOnly on, for a file this workstation locked: gives the
// write permission back and deletes the ".User" file, unless the ".User"
// file names another holder (who took the file over).
void ReleaseDataFileUserLock();

// Each work-file slot keeps the lock of its own data file: locking the
// current file notes it for the current slot, and taking up a slot's lock
// again (after switching back to it) only makes it the current one.
// Releases the lock a slot holds (when its file closes); nothing for a slot
// without one.
void ReleaseSlotUserLock(int slot);
// Releases the locks of every slot (at the end of the program).
void ReleaseAllUserLocks();
// Forgets a slot's lock without touching its file (the file is no longer
// open), or every slot's (a fresh program state).
void ForgetSlotUserLock(int slot);
void ForgetAllSlotUserLocks();
// True when this workstation holds the lock of the slot's file: the file is
// then read-only by our own mark, not by its owner's choice.
bool SlotHoldsUserLock(int slot, const std::string& dataFilePath);
// True when this workstation holds the lock of the data file: the ".User"
// file names this program as its holder; where it names none (written
// without RecordLoginUser), when a slot of this program took the lock.
bool HoldsUserLockOn(const std::string& dataFilePath);
// What this program writes as the holder ("Holder=" line of the ".User"
// file), the same for all its locks.
std::string UserLockHolder();

// The key of this workstation's line in "DataPath.INI": the computer name
// padded with blanks and cut to 30 bytes.
std::string DataPathKey();

// In the local mode: registers this workstation's line (key + folder) in the
// folder's "DataPath.INI" and, when another workstation names the folder
// differently, warns and offers to show the file.
void CheckDataPathINI(const std::string& databaseFolder);
// Removes this workstation's lines from the folder's "DataPath.INI".
void RemoveFromDataPathINI(const std::string& databaseFolder);

}  // namespace vyr
