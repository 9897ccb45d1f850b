// A real SMTP server (python3-aiosmtpd) on the loopback address that keeps
// each mail it takes as a file of its folder: "FROM <sender>", "TO <a>;<b>",
// an empty line and the message as sent. It offers no STARTTLS and no login.
// Available() is false when the package is not installed.
#pragma once

#include <sys/types.h>
#include <cstdio>
#include <string>
#include <vector>

namespace vyr::test {

class SmtpTestServer {
 public:
  explicit SmtpTestServer(std::string mailFolder);
  ~SmtpTestServer();
  SmtpTestServer(const SmtpTestServer&) = delete;
  SmtpTestServer& operator=(const SmtpTestServer&) = delete;

  bool Available() const { return port_ > 0; }
  int Port() const { return port_; }
  std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
  // The mails taken so far, oldest first.
  std::vector<std::string> Mails() const;

 private:
  std::string folder_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::FILE* log_ = nullptr;
};

}  // namespace vyr::test
