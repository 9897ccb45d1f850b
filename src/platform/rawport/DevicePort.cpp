#include "platform/rawport/DevicePort.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"

namespace vyr {
namespace {

int OpenForWriting(const std::string& path, int extraFlags) {
  return ::open(ToFsPath(path).c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | extraFlags);
}

}  // namespace

bool DevicePortReady(const std::string& path) {
  if (path.empty()) return false;
  const int fd = OpenForWriting(path, O_NONBLOCK);
  if (fd < 0) return false;
  int status = 0;
  bool ready = true;
  if (::ioctl(fd, LPGETSTATUS, &status) == 0) {
    // The status lines as the port reads them: BUSY comes inverted (set when
    // the printer is free), ERROR is active low.
    ready = (status & LP_PBUSY) && (status & LP_PSELECD) && (status & LP_PERRORP) && !(status & LP_POUTPA);
  }
  ::close(fd);
  return ready;
}

bool WriteDevicePort(const std::string& path, const std::string& bytes) {
  if (path.empty()) return false;
  const int fd = OpenForWriting(path, O_APPEND);
  if (fd < 0) return false;
  const bool written = WriteAllBytes(fd, bytes.data(), bytes.size());
  const bool flushed = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
  return ::close(fd) == 0 && written && flushed;
}

}  // namespace vyr
