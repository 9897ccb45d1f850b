/*
 * Replaces a file by filling a new one beside it and renaming that over the old.
 * WriteFileAtomically takes a fresh file from CreateTemporaryFile, fills it through WriteAllBytes
 * and renames it once writing, flushing and closing have all succeeded. The first error is kept in
 * a local variable, because the later close and unlink can change errno.
 */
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
    // O_EXCL fails with EEXIST when the name is taken, for instance by a leftover file, and the
    // next turn tries the next count. Any other error returns at once with errno set for the
    // caller.
    const int fd = ::open(ToFsPath(tempPath).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

bool WriteAllBytes(int fd, const void* bytes, std::size_t n) {
  const char* next = static_cast<const char*>(bytes);
  while (n > 0) {
    const ssize_t written = ::write(fd, next, n);
    if (written < 0) {
      // A signal stopped the call before it wrote anything, so the same range is tried again.
      if (errno == EINTR) continue;
      return false;
    }
    next += written;
    n -= static_cast<std::size_t>(written);
  }
  return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& errorText) {
  std::string tempPath;
  const int fd = CreateTemporaryFile(path, tempPath);
  if (fd < 0) {
    errorText = SystemErrorText(errno);
    return false;
  }
  bool ok = WriteAllBytes(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  int error = ok ? 0 : errno;
  // The descriptor is closed after a failed write too; an error of close counts only when nothing
  // failed before it.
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
