// The questions asked before a data file that is read-only (another user
// may have it open) is opened.
#pragma once

#include <string>

namespace vyr {

// True when the file exists and has no write permission for its owner.
bool IsReadOnlyFile(const std::string& path);

// "有其他人", or "是 " + the user named by the file's ".User" companion + " ".
std::string ReadOnlyUserText(const std::string& path);

// For <folder><name>.DBD that exists, is read-only and is not the slot's
// file: asks whether to go on; true (stop) unless the answer is Yes.
bool StopOnReadOnlyDataFile(const std::string& folder, const std::string& name, int slot);

// For an existing data file: false (answer 2) when it is not read-only;
// true with answer 1 for the current data file; otherwise asks and gives
// true with the answer: 6 open read-only, 1 open read-write, 2 do not open.
bool AskReadOnlyDataFileMode(const std::string& path, int& answer);

// With CanntGetReadOnly on, for a read-only file that is not the current
// data file: tells the user, releases this user's lock of the open data
// file when releaseLock, and returns true. exists tells whether the file
// exists.
bool WarnReadOnlyDataFile(const std::string& path, bool releaseLock, bool& exists);

}  // namespace vyr
