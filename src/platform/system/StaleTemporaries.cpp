/*
 * A temporary is deleted only after its lock was obtained without waiting, which shows that no one
 * else holds it.
 */
#include "platform/system/StaleTemporaries.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/FileSystem.h"

namespace vyr {

bool RemoveUnheldTemporary(const std::string& path) {
  const std::string fsPath = ToFsPath(path).string();
  const int fd = open(fsPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  // The order matters: unlink runs only for a regular file already locked here.
  const bool removed = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                       unlink(fsPath.c_str()) == 0;
  close(fd);
  return removed;
}

}  // namespace vyr
