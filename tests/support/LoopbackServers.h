// Servers on the loopback interface for the suites that talk to the network:
// a small HTTP server handing out fixed files, and a line server giving one
// fixed reply to each request. Each runs on its own thread until destroyed.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vyr::test {

// A listening socket on the loopback interface at a free port (set); throws
// when none can be had.
int ListenOnLoopback(int& port);

class LoopbackServer {
 public:
  // handle gets the bytes read so far; it returns the reply once the request
  // is complete, or nothing while more bytes are to come.
  using Handler = std::function<bool(const std::string& request, std::string& reply)>;
  explicit LoopbackServer(Handler handle);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int Port() const { return port_; }
  std::vector<std::string> Requests() const;

 private:
  void Serve();

  Handler handle_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

// GET and HEAD of the files by path ("/VYRFTP/Currency.Zip"); 404 otherwise.
std::unique_ptr<LoopbackServer> StartHttpServer(std::map<std::string, std::string> files);
// Answers each line (ended by a line feed) with reply and a line feed.
std::unique_ptr<LoopbackServer> StartLineServer(std::string reply);

}  // namespace vyr::test
