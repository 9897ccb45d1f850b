// A real FTP server (python3-pyftpdlib) on the loopback address serving a
// scratch folder to one user with write rights, for the suites that transfer
// files. Available() is false when the package is not installed.
#pragma once

#include <sys/types.h>
#include <cstdio>
#include <string>

namespace vyr::test {

class FtpTestServer {
 public:
  static constexpr const char* kUser = "vyrftp";
  static constexpr const char* kPassword = "s3cret-pw";

  explicit FtpTestServer(std::string rootFolder);
  ~FtpTestServer();
  FtpTestServer(const FtpTestServer&) = delete;
  FtpTestServer& operator=(const FtpTestServer&) = delete;

  bool Available() const { return port_ > 0; }
  int Port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::FILE* log_ = nullptr;  // the server's log, read up to its start line
};

}  // namespace vyr::test
