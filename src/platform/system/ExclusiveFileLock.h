// An exclusive lock on a companion lock file, held for the lifetime of the
// object, so that two workstations writing one shared file take turns: each
// reads the file afresh under the lock and writes it back. The lock goes with
// the process, so a crash never leaves it held.
#pragma once

#include <functional>
#include <string>

namespace vyr {

// The call that locks an open lock file (flock with its operation), for a
// test that stands in for a file system with rules of its own: over NFS a
// descriptor open only for reading is refused (EBADF). An empty call
// installs flock again; the call replaced is returned.
using FileLockCall = std::function<int(int fd, int operation)>;
FileLockCall InstallFileLockCall(FileLockCall call);

class ExclusiveFileLock {
 public:
  // Waits for the lock on lockPath (created when missing) as long as it takes.
  explicit ExclusiveFileLock(const std::string& lockPath);
  // Waits at most timeoutSeconds; Busy tells when someone held it all along.
  ExclusiveFileLock(const std::string& lockPath, int timeoutSeconds);
  ~ExclusiveFileLock();
  ExclusiveFileLock(const ExclusiveFileLock&) = delete;
  ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;
  // False when the lock file could not be opened or locked.
  bool Held() const { return fd_ >= 0; }
  // True when the lock file was there but another holder kept it for the
  // whole wait.
  bool Busy() const { return busy_; }
  // Why the lock file could not be opened or locked (errno); 0 otherwise.
  int Error() const { return error_; }
  // Lets go at once (the destructor then does nothing).
  void Release();

 private:
  int fd_ = -1;
  bool busy_ = false;
  int error_ = 0;
};

}  // namespace vyr
