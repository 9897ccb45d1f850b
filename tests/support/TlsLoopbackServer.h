// An HTTPS-capable loopback server for the suites that talk TLS: the fixture
// makes a throw-away certificate authority and a server certificate for
// 127.0.0.1 signed by it, and answers each request through the handler as
// LoopbackServer does. Clients trust it only through CaFile().
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/LoopbackServers.h"

namespace vyr::test {

class TlsLoopbackServer {
 public:
  // The CA's certificate is written as ca.pem into the folder.
  TlsLoopbackServer(const std::string& folder, LoopbackServer::Handler handle);
  ~TlsLoopbackServer();
  TlsLoopbackServer(const TlsLoopbackServer&) = delete;
  TlsLoopbackServer& operator=(const TlsLoopbackServer&) = delete;

  int Port() const { return port_; }
  const std::string& CaFile() const { return caFile_; }
  std::vector<std::string> Requests() const;

 private:
  void Serve();

  LoopbackServer::Handler handle_;
  void* context_ = nullptr;  // SSL_CTX
  int listener_ = -1;
  int port_ = 0;
  std::string caFile_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

// The body of an HTTP request: the bytes after the blank line, once as many
// as Content-Length names have come; false while more are to come.
bool CompleteHttpBody(const std::string& request, std::string& body);

}  // namespace vyr::test
