// A stand-in address of the MariaDB test server that the test can stop: it
// passes connections through to the server until Stop, and from then on
// answers nothing, as a server that stopped (paused, or its machine gone)
// looks to the program: what was sent waits unread, and a new connection is
// taken in by the system but never greeted. The real server goes on
// serving the other tests.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace vyr::test {

class StoppableServerRelay {
 public:
  // Listens on a socket of its own (a short path, as socket names must be)
  // and passes through to serverSocket.
  explicit StoppableServerRelay(const std::string& serverSocket);
  ~StoppableServerRelay();
  StoppableServerRelay(const StoppableServerRelay&) = delete;
  StoppableServerRelay& operator=(const StoppableServerRelay&) = delete;

  const std::string& Socket() const { return socket_; }
  // From now on nothing is passed on or answered.
  void Stop();
  // Passes on again, the connections that waited meanwhile included, as a
  // server that goes on answering.
  void Resume();

 private:
  void Serve();

  std::string socket_;
  std::string serverSocket_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  std::atomic<bool> stopped_{false};
  std::atomic<bool> ending_{false};
  std::thread thread_;
};

}  // namespace vyr::test
