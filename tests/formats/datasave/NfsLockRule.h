// Stands in for the rule of an NFS mount on file locks, while it lives: a
// descriptor open only for reading cannot hold a lock (EBADF), as a lock
// is granted there only on a file the user may write.
#pragma once

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <utility>

#include "platform/system/ExclusiveFileLock.h"

namespace vyr::test {

class NfsLockRule {
 public:
  NfsLockRule()
      : replaced_(InstallFileLockCall([](int fd, int operation) {
          if ((fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
            errno = EBADF;
            return -1;
          }
          return flock(fd, operation);
        })) {}
  ~NfsLockRule() { InstallFileLockCall(std::move(replaced_)); }
  NfsLockRule(const NfsLockRule&) = delete;
  NfsLockRule& operator=(const NfsLockRule&) = delete;

 private:
  FileLockCall replaced_;
};

}  // namespace vyr::test
