#include "platform/system/ExclusiveFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/FileSystem.h"

namespace vyr {

ExclusiveFileLock::ExclusiveFileLock(const std::string& lockPath) {
  const int fd = open(ToFsPath(lockPath).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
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

ExclusiveFileLock::~ExclusiveFileLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace vyr
