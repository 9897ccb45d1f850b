#include "shell/instance/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vyr {

InstanceLock::InstanceLock(const std::string& file) {
  // A link planted in a shared temporary folder is not followed, and a file
  // that another user owns is not trusted: that user could hold it forever.
  fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) return;
  struct stat status {};
  if (fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid()) {
    close(fd_);
    fd_ = -1;
    return;
  }
  int result = 0;
  do {
    result = flock(fd_, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    state_ = State::Held;
    return;
  }
  state_ = errno == EWOULDBLOCK ? State::Refused : State::Failed;
  close(fd_);
  fd_ = -1;
}

InstanceLock::~InstanceLock() {
  // Closing the file gives the lock up; the file stays for the next start.
  if (fd_ >= 0) close(fd_);
}

std::string InstanceLockFile(const std::string& serverName, const std::string& temporaryFolder) {
  std::string file;
  if (serverName.empty() || serverName.front() != '/') {
    file = temporaryFolder;
    if (!file.empty() && file.back() != '/') file += '/';
  }
  return file + serverName + ".lock";
}

}  // namespace vyr
