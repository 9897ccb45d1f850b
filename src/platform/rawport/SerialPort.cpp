#include "platform/rawport/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/FileSystem.h"

namespace vyr {
namespace {

// The device numbers of pseudo-terminal slaves (/dev/pts/N).
constexpr unsigned int kFirstPtySlaveMajor = 136;
constexpr unsigned int kLastPtySlaveMajor = 143;

speed_t LineSpeed(int baudRate) {
  switch (baudRate) {
    case 9600: return B9600;
    case 4800: return B4800;
    case 2400: return B2400;
    default: return B1200;
  }
}

// A pseudo-terminal (a serial bridge over the network, a terminal program)
// keeps 8 bits without parity whatever it is told, and the C library then
// reports the setting as refused; the speed and the raw mode it does take.
bool PseudoTerminalTook(int fd, const termios& asked) {
  struct stat status {};
  termios taken{};
  if (errno != EINVAL || ::fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode)) return false;
  const unsigned int device = major(status.st_rdev);
  if (device < kFirstPtySlaveMajor || device > kLastPtySlaveMajor) return false;
  return ::tcgetattr(fd, &taken) == 0 && cfgetospeed(&taken) == cfgetospeed(&asked) &&
         !(taken.c_oflag & OPOST);
}

}  // namespace

termios PrinterLine(const termios& current, const SerialLineSettings& settings) {
  termios line = current;
  ::cfmakeraw(&line);
  line.c_cflag &= ~(CSIZE | PARODD | CSTOPB | CRTSCTS);
  line.c_cflag |= CS7 | PARENB | CLOCAL | CREAD;
  line.c_iflag &= ~(IXON | IXOFF | IXANY);
  const speed_t speed = LineSpeed(settings.BaudRate);
  ::cfsetispeed(&line, speed);
  ::cfsetospeed(&line, speed);
  return line;
}

SerialPort::~SerialPort() { Close(); }

bool SerialPort::Open(const std::string& path, const SerialLineSettings& settings) {
  Close();
  if (path.empty()) return false;
  const int fd = ::open(ToFsPath(path).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  termios line{};
  if (!::isatty(fd) || ::tcgetattr(fd, &line) != 0) {
    ::close(fd);
    return false;
  }
  line = PrinterLine(line, settings);
  if (::tcsetattr(fd, TCSANOW, &line) != 0 && !PseudoTerminalTook(fd, line)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  timeout_ = settings.ByteTimeout;
  return true;
}

bool SerialPort::WriteByte(std::uint8_t byte) {
  if (fd_ < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + timeout_;
  for (;;) {
    const ssize_t written = ::write(fd_, &byte, 1);
    if (written == 1) return true;
    if (written < 0 && errno != EAGAIN && errno != EINTR) return false;
    // The line is still busy: wait for room, up to the byte's time-out.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd waiting{fd_, POLLOUT, 0};
    if (::poll(&waiting, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
  }
}

void SerialPort::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace vyr
