// An exclusive lock on a companion lock file, held for the lifetime of the
// object, so that two workstations writing one shared settings file take
// turns: each reads the file afresh under the lock and writes it back.
#pragma once

#include <string>

namespace vyr {

class ExclusiveFileLock {
 public:
  // Waits for the lock on lockPath (created when missing).
  explicit ExclusiveFileLock(const std::string& lockPath);
  ~ExclusiveFileLock();
  ExclusiveFileLock(const ExclusiveFileLock&) = delete;
  ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;
  // False when the lock file could not be opened or locked.
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace vyr
