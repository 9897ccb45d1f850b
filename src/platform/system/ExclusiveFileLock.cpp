#include "platform/system/ExclusiveFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/FileSystem.h"

namespace vyr {

namespace {

// The lock file open for locking: created when missing; a folder this user
// may not write into still lets an existing lock file be locked.
int OpenLockFile(const std::string& lockPath) {
  const std::string path = ToFsPath(lockPath).string();
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  return fd >= 0 ? fd : open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

}  // namespace

ExclusiveFileLock::ExclusiveFileLock(const std::string& lockPath) {
  const int fd = OpenLockFile(lockPath);
  if (fd < 0) return;
  int locked = -1;
  do {
    locked = flock(fd, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    close(fd);
    return;
  }
  fd_ = fd;
}

ExclusiveFileLock::ExclusiveFileLock(const std::string& lockPath, int timeoutSeconds) {
  const int fd = OpenLockFile(lockPath);
  if (fd < 0) return;
  // Polled: a blocking flock cannot be given a limit.
  for (int waited = 0;; ++waited) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    if (waited >= timeoutSeconds * 100) {
      busy_ = true;
      break;
    }
    usleep(10000);
  }
  close(fd);
}

ExclusiveFileLock::~ExclusiveFileLock() { Release(); }

void ExclusiveFileLock::Release() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace vyr
