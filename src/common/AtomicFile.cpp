#include "common/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/system/FileSystem.h"

namespace vyr {
namespace {

std::string SystemErrorText(int error) { return std::system_category().message(error); }

// A temporary name in the target's folder, so the rename stays on one file
// system; the process id and a counter keep two workstations sharing the
// folder apart.
int CreateTemporaryFile(const std::string& target, std::string& tempPath) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = target + ".~" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    const int fd = ::open(ToFsPath(tempPath).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& errorText) {
  std::string tempPath;
  const int fd = CreateTemporaryFile(path, tempPath);
  if (fd < 0) {
    errorText = SystemErrorText(errno);
    return false;
  }
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && std::rename(ToFsPath(tempPath).c_str(), ToFsPath(path).c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(ToFsPath(tempPath).c_str());
    errorText = SystemErrorText(error);
  }
  return ok;
}

}  // namespace vyr
