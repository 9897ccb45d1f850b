/*
 * Carries out a request and its reply as a single blocking call on a non-blocking socket, with
 * poll doing the waiting. Connect yields a descriptor, SendAll pushes the request out, and the
 * loop in ExchangeOverTcp gathers the reply until its form counts as complete. The result starts
 * out as NotConnected, so a failed connect can return it untouched, and later steps move Stage on.
 */
#include "platform/net/TcpExchange.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vyr {

namespace {

// Owns the descriptor, so that whichever return the exchange takes closes it. Copying is deleted
// because two owners would close the same number twice; a negative number means no socket.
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

// Poll also reports errors and hang-ups as ready, so true does not promise success: the call that
// follows brings out the error. After a signal the wait starts again with the full timeoutMs.
bool WaitFor(int fd, short events, int timeoutMs) {
  pollfd entry{fd, events, 0};
  int ready;
  do ready = ::poll(&entry, 1, timeoutMs);
  while (ready < 0 && errno == EINTR);
  return ready > 0;
}

// The connected socket, or -1 with the system's error number in error.
int Connect(const std::string& host, int port, int timeoutMs, int& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
    error = EHOSTUNREACH;
    return -1;
  }
  int connected = -1;
  error = ECONNREFUSED;
  // The addresses are tried in turn and the time-out applies to each: two silent addresses at
  // 30000 ms take about a minute. When none connects, error keeps the last failure.
  for (addrinfo* address = found; address && connected < 0; address = address->ai_next) {
    const int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      error = errno;
      continue;
    }
    if (::connect(fd, address->ai_addr, address->ai_addrlen) == 0) {
      connected = fd;
      break;
    }
    if (errno != EINPROGRESS) {
      error = errno;
    } else if (!WaitFor(fd, POLLOUT, timeoutMs)) {
      error = ETIMEDOUT;
    } else {
      // Writable only means that the connect attempt has ended; SO_ERROR tells whether it
      // succeeded.
      int status = 0;
      socklen_t length = sizeof status;
      if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &status, &length) != 0) status = errno;
      if (status == 0) {
        connected = fd;
        break;
      }
      error = status;
    }
    ::close(fd);
  }
  ::freeaddrinfo(found);
  if (connected >= 0) error = 0;
  return connected;
}

bool SendAll(int fd, const std::string& bytes, int timeoutMs, int& error) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    if (!WaitFor(fd, POLLOUT, timeoutMs)) {
      error = ETIMEDOUT;
      return false;
    }
    // MSG_NOSIGNAL turns a connection closed by the peer into an EPIPE error; without it SIGPIPE
    // would by default end the process.
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
      error = errno;
      return false;
    }
    if (n > 0) sent += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

TcpExchangeResult ExchangeOverTcp(const std::string& host, int port, const std::string& request,
                                  ReplyForm form, int timeoutMs) {
  TcpExchangeResult result;
  Socket socket(Connect(host, port, timeoutMs, result.Error));
  if (socket.Fd() < 0) return result;
  if (!SendAll(socket.Fd(), request, timeoutMs, result.Error)) {
    result.Stage = TcpStage::SendFailed;
    return result;
  }
  char buffer[4096];
  // A burst ends when the peer closes or pauses briefly after its first bytes.
  constexpr int kBurstPauseMs = 200;
  for (;;) {
    // The first byte may take the full time-out; once a burst has begun, 200 ms of silence ends
    // it.
    const int wait = form == ReplyForm::Burst && !result.Reply.empty() ? kBurstPauseMs : timeoutMs;
    if (!WaitFor(socket.Fd(), POLLIN, wait)) {
      if (result.Reply.empty()) result.Error = ETIMEDOUT;
      break;
    }
    const ssize_t n = ::recv(socket.Fd(), buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n < 0) result.Error = errno;
    if (n <= 0) break;
    result.Reply.append(buffer, static_cast<std::size_t>(n));
    if (form == ReplyForm::Line) {
      // Whatever follows the line feed is dropped: "OK\r\nmore" becomes "OK".
      if (const auto end = result.Reply.find('\n'); end != std::string::npos) {
        result.Reply.resize(end);
        if (!result.Reply.empty() && result.Reply.back() == '\r') result.Reply.pop_back();
        result.Stage = TcpStage::Ok;
        return result;
      }
    }
  }
  // A burst with at least one byte counts as complete however the loop ended, so an error from the
  // last receive is cleared below. A Line reply that gets here never had its line feed.
  result.Stage = form == ReplyForm::Burst && !result.Reply.empty() ? TcpStage::Ok : TcpStage::ReplyFailed;
  if (result.Stage == TcpStage::Ok) result.Error = 0;
  return result;
}

}  // namespace vyr
