// A real FTP server (python3-pyftpdlib) on the loopback address serving a
// scratch folder to one user with write rights, for the suites that transfer
// files. Available() is false when the package is not installed.
#pragma once

#include <string>

#include "support/PythonServerProcess.h"

namespace vyr::test {

class FtpTestServer {
 public:
  static constexpr const char* kUser = "vyrftp";
  static constexpr const char* kPassword = "s3cret-pw";

  explicit FtpTestServer(const std::string& rootFolder);
  // A server whose login starts in loginFolder (named from the root) and,
  // with ignoreCase, whose paths match the files whatever their letter
  // case, answering in the files' own spelling, as servers on other systems
  // do.
  FtpTestServer(const std::string& rootFolder, const std::string& loginFolder, bool ignoreCase);

  bool Available() const { return server_.Port() > 0; }
  int Port() const { return server_.Port(); }

 private:
  PythonServerProcess server_;
};

}  // namespace vyr::test
