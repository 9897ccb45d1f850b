/*
 * One thread passes bytes between clients of the relay's own Unix socket and the real server, with
 * a single poll loop for all connections. Stop, Resume and the destructor set a flag and then
 * write a byte to the wake pipe, which ends a poll that has no time limit and makes the loop read
 * the flags again. The map of connections belongs to that thread alone.
 */
#include "support/StoppableServerRelay.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <vector>

namespace vyr::test {

namespace {

int ConnectTo(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copying one byte less than the zeroed field holds keeps the path terminated.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

}  // namespace

StoppableServerRelay::StoppableServerRelay(const std::string& serverSocket)
    : socket_("/tmp/vyr-relay-" + std::to_string(::getpid()) + ".sock"), serverSocket_(serverSocket) {
  ::unlink(socket_.c_str());
  listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket_.c_str(), sizeof address.sun_path - 1);
  // On failure no thread is started, and the destructor's joinable check then skips the join.
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0)
    return;
  thread_ = std::thread([this] { Serve(); });
}

StoppableServerRelay::~StoppableServerRelay() {
  // Set before the wake byte, so that the woken loop finds it.
  ending_ = true;
  if (wake_[1] >= 0) (void)!::write(wake_[1], "x", 1);
  if (thread_.joinable()) thread_.join();
  for (int fd : {listener_, wake_[0], wake_[1]})
    if (fd >= 0) ::close(fd);
  ::unlink(socket_.c_str());
}

void StoppableServerRelay::Stop() {
  stopped_ = true;
  (void)!::write(wake_[1], "x", 1);
}

void StoppableServerRelay::Resume() {
  stopped_ = false;
  (void)!::write(wake_[1], "x", 1);
}

void StoppableServerRelay::Serve() {
  // Each end of a passed-through connection with its other end.
  std::map<int, int> peers;
  // Forgets both directions of a pair and closes both ends; the other end is looked up first
  // because erasing loses it.
  const auto drop = [&peers](int fd) {
    const int other = peers[fd];
    peers.erase(fd);
    peers.erase(other);
    ::close(fd);
    ::close(other);
  };
  while (!ending_) {
    // The wake pipe is always entry 0, so the loop over the sockets starts at 1.
    std::vector<pollfd> watched = {{wake_[0], POLLIN, 0}};
    // Stopped: the connections stay open and nothing is read or taken in.
    if (!stopped_) {
      // The listener stands before the connections, so a round accepts before it closes anything,
      // and a descriptor number in this list cannot come to mean a newer connection.
      watched.push_back({listener_, POLLIN, 0});
      for (const auto& [fd, other] : peers) watched.push_back({fd, POLLIN, 0});
    }
    if (::poll(watched.data(), watched.size(), -1) < 0) continue;
    if (watched[0].revents != 0) {
      char drained[16];
      (void)!::read(wake_[0], drained, sizeof drained);
      // The flags may have changed, so the list is built anew; sockets that were ready stay ready
      // for the next poll.
      continue;
    }
    for (std::size_t i = 1; i < watched.size(); ++i) {
      if (watched[i].revents == 0) continue;
      const int fd = watched[i].fd;
      if (fd == listener_) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        const int server = client >= 0 ? ConnectTo(serverSocket_) : -1;
        // Without a server behind it the client is closed at once and sees the connection end.
        if (server < 0) {
          if (client >= 0) ::close(client);
          continue;
        }
        peers[client] = server;
        peers[server] = client;
        continue;
      }
      // Dropping one end earlier in this round also closed its peer, which may still be marked
      // ready in the list.
      if (peers.count(fd) == 0) continue;
      char buffer[16384];
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got <= 0) {
        drop(fd);
        continue;
      }
      const int other = peers[fd];
      // One send may take only part: of 16384 bytes with 10000 taken, the next send offers the
      // remaining 6384.
      for (ssize_t sent = 0; sent < got;) {
        // A client gone meanwhile (a connection that waited while stopped)
        // must not end the test with a broken pipe.
        const ssize_t put = ::send(other, buffer + sent, static_cast<std::size_t>(got - sent), MSG_NOSIGNAL);
        if (put <= 0) break;
        sent += put;
      }
    }
  }
  // Both ends of each pair are keys, so closing the keys closes every descriptor exactly once.
  for (const auto& [fd, other] : peers) ::close(fd);
}

}  // namespace vyr::test
