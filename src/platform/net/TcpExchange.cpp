#include "platform/net/TcpExchange.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vyr {

namespace {

class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

bool WaitFor(int fd, short events, int timeoutMs) {
  pollfd entry{fd, events, 0};
  int ready;
  do ready = ::poll(&entry, 1, timeoutMs);
  while (ready < 0 && errno == EINTR);
  return ready > 0;
}

int Connect(const std::string& host, int port, int timeoutMs) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
  int connected = -1;
  for (addrinfo* address = found; address && connected < 0; address = address->ai_next) {
    const int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) continue;
    if (::connect(fd, address->ai_addr, address->ai_addrlen) == 0 ||
        (errno == EINPROGRESS && WaitFor(fd, POLLOUT, timeoutMs))) {
      int error = 0;
      socklen_t length = sizeof error;
      if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) {
        connected = fd;
        break;
      }
    }
    ::close(fd);
  }
  ::freeaddrinfo(found);
  return connected;
}

bool SendAll(int fd, const std::string& bytes, int timeoutMs) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    if (!WaitFor(fd, POLLOUT, timeoutMs)) return false;
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    if (n > 0) sent += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

TcpExchangeResult ExchangeOverTcp(const std::string& host, int port, const std::string& request,
                                  ReplyForm form, int timeoutMs) {
  TcpExchangeResult result;
  Socket socket(Connect(host, port, timeoutMs));
  if (socket.Fd() < 0) return result;
  if (!SendAll(socket.Fd(), request, timeoutMs)) {
    result.Stage = TcpStage::SendFailed;
    return result;
  }
  char buffer[4096];
  // A burst ends when the peer closes or pauses briefly after its first bytes.
  constexpr int kBurstPauseMs = 200;
  for (;;) {
    const int wait = form == ReplyForm::Burst && !result.Reply.empty() ? kBurstPauseMs : timeoutMs;
    if (!WaitFor(socket.Fd(), POLLIN, wait)) break;
    const ssize_t n = ::recv(socket.Fd(), buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) break;
    result.Reply.append(buffer, static_cast<std::size_t>(n));
    if (form == ReplyForm::Line) {
      if (const auto end = result.Reply.find('\n'); end != std::string::npos) {
        result.Reply.resize(end);
        if (!result.Reply.empty() && result.Reply.back() == '\r') result.Reply.pop_back();
        result.Stage = TcpStage::Ok;
        return result;
      }
    }
  }
  result.Stage = form == ReplyForm::Burst && !result.Reply.empty() ? TcpStage::Ok : TcpStage::ReplyFailed;
  return result;
}

}  // namespace vyr
