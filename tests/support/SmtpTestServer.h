// A real SMTP server (python3-aiosmtpd) on the loopback address that keeps
// each mail it takes as a file of its folder: "FROM <sender>", "TO <a>;<b>",
// an empty line and the message as sent. It offers no STARTTLS and no login.
// Available() is false when the package is not installed.
#pragma once

#include <string>
#include <vector>

#include "support/PythonServerProcess.h"

namespace vyr::test {

class SmtpTestServer {
 public:
  explicit SmtpTestServer(std::string mailFolder);

  bool Available() const { return server_.Port() > 0; }
  int Port() const { return server_.Port(); }
  std::string Host() const { return "127.0.0.1:" + std::to_string(Port()); }
  // The mails taken so far, oldest first.
  std::vector<std::string> Mails() const;

 private:
  std::string folder_;
  PythonServerProcess server_;
};

}  // namespace vyr::test
