#include "platform/system/ExclusiveFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/system/FileSystem.h"

namespace vyr {

namespace {

FileLockCall& LockCall() {
  static FileLockCall call;
  return call;
}

int CallFileLock(int fd, int operation) {
  return LockCall() ? LockCall()(fd, operation) : flock(fd, operation);
}

// Read and write for each class of users that may write into the folder:
// a lock file one account made must open for writing to every other that
// saves there (a lock over NFS is only granted on a descriptor open for
// writing).
mode_t SharedLockMode(const struct stat& folder) {
  mode_t mode = S_IRUSR | S_IWUSR;
  if (folder.st_mode & S_IWGRP) mode |= S_IRGRP | S_IWGRP;
  if (folder.st_mode & S_IWOTH) mode |= S_IROTH | S_IWOTH;
  return mode;
}

// A lock file this account owns gets the folder's group and the mode above,
// whatever the account's umask and primary group made of it (also a lock
// file an earlier version left narrower). Another account's file is left
// as it is: only its owner may change it.
void ShareLockFile(int fd, const std::string& path) {
  struct stat file {};
  struct stat folder {};
  if (fstat(fd, &file) != 0 || file.st_uid != geteuid()) return;
  if (stat(ToFsPath(path).parent_path().c_str(), &folder) != 0) return;
  // Fails where the account is not of the folder's group: the mode still
  // opens the file to the others that may write the folder.
  if (file.st_gid != folder.st_gid) (void)fchown(fd, static_cast<uid_t>(-1), folder.st_gid);
  const mode_t wanted = SharedLockMode(folder);
  if ((file.st_mode & 0777) != wanted) (void)fchmod(fd, wanted);
}

// The lock file open for locking: created when missing. Where this account
// may not write it, it is opened for reading: a local folder still grants
// the lock on that, a folder over NFS does not.
int OpenLockFile(const std::string& lockPath) {
  const std::string path = ToFsPath(lockPath).string();
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd >= 0) {
    ShareLockFile(fd, lockPath);
    return fd;
  }
  return open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

}  // namespace

FileLockCall InstallFileLockCall(FileLockCall call) { return std::exchange(LockCall(), std::move(call)); }

ExclusiveFileLock::ExclusiveFileLock(const std::string& lockPath) {
  const int fd = OpenLockFile(lockPath);
  if (fd < 0) {
    error_ = errno;
    return;
  }
  int locked = -1;
  do {
    locked = CallFileLock(fd, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    error_ = errno;
    close(fd);
    return;
  }
  fd_ = fd;
}

ExclusiveFileLock::ExclusiveFileLock(const std::string& lockPath, int timeoutSeconds) {
  const int fd = OpenLockFile(lockPath);
  if (fd < 0) {
    error_ = errno;
    return;
  }
  // Polled: a blocking flock cannot be given a limit.
  for (int waited = 0;; ++waited) {
    if (CallFileLock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      error_ = errno;
      break;
    }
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
