/*
 * One background thread accepts connections one after another, gathers bytes until the handler
 * calls the request complete, records them, sends the reply and closes. The HTTP and line servers
 * are only handlers plugged into that loop, so a connection gets at most one reply. The request
 * list is shared with the test's thread under a mutex.
 */
#include "support/LoopbackServers.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

namespace vyr::test {

int ListenOnLoopback(int& port) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 8) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (listener >= 0) ::close(listener);
    throw std::runtime_error("loopback server");
  }
  // The zeroed address asked for port 0, so the kernel chose a free one; getsockname wrote it back
  // in network byte order.
  port = ntohs(address.sin_port);
  return listener;
}

LoopbackServer::LoopbackServer(Handler handle) : handle_(std::move(handle)) {
  // The listener must be open before the thread starts, because Serve uses it at once.
  listener_ = ListenOnLoopback(port_);
  thread_ = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
  // The flag goes first: shutdown makes a blocked accept fail, and the loop then looks at the flag
  // again. The descriptor is closed only after the join, so its number cannot be reused while
  // Serve still needs it.
  stop_ = true;
  ::shutdown(listener_, SHUT_RDWR);
  thread_.join();
  ::close(listener_);
}

std::vector<std::string> LoopbackServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackServer::Serve() {
  while (!stop_) {
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    std::string request, reply;
    char buffer[4096];
    bool complete = false;
    while (!complete) {
      pollfd entry{client, POLLIN, 0};
      // Five seconds of silence end the reading; such a partial request is still recorded but gets
      // no reply.
      if (::poll(&entry, 1, 5000) <= 0) break;
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<std::size_t>(n));
      complete = handle_(request, reply);
    }
    {
      // Recorded before the reply is sent, so a client that has its answer also finds its request
      // in Requests().
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    if (complete) ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
    ::shutdown(client, SHUT_WR);
    ::close(client);
  }
}

std::unique_ptr<LoopbackServer> StartHttpServer(std::map<std::string, std::string> files) {
  return std::make_unique<LoopbackServer>(
      [files = std::move(files)](const std::string& request, std::string& reply) {
        // The blank line ends the headers; a body is not waited for.
        if (request.find("\r\n\r\n") == std::string::npos) return false;
        const std::size_t space = request.find(' ');
        const std::string method = request.substr(0, space);
        // For "GET /a.zip HTTP/1.1" the spaces are at 3 and 10, so 6 characters from 4 give
        // "/a.zip".
        const std::string path = request.substr(space + 1, request.find(' ', space + 1) - space - 1);
        const auto file = files.find(path);
        if (file == files.end()) {
          reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
          return true;
        }
        reply = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(file->second.size()) +
                "\r\nConnection: close\r\n\r\n";
        if (method != "HEAD") reply += file->second;
        return true;
      });
}

std::unique_ptr<LoopbackServer> StartLineServer(std::string reply) {
  return std::make_unique<LoopbackServer>(
      [reply = std::move(reply)](const std::string& request, std::string& out) {
        if (request.find('\n') == std::string::npos) return false;
        out = reply + "\n";
        return true;
      });
}

}  // namespace vyr::test
