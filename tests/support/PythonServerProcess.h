// A test server run as a /usr/bin/python3 child: started with its arguments,
// its output read up to the line that names the port it took, then left
// running (the pipe stays open so that it never blocks on its log) until the
// object ends. Port() is 0 when python3 or the server's package is missing.
#pragma once

#include <sys/types.h>
#include <cstdio>
#include <string>
#include <vector>

namespace vyr::test {

class PythonServerProcess {
 public:
  // args follow the interpreter; the port is the number after portMarker.
  PythonServerProcess(std::vector<std::string> args, const std::string& portMarker);
  ~PythonServerProcess();
  PythonServerProcess(const PythonServerProcess&) = delete;
  PythonServerProcess& operator=(const PythonServerProcess&) = delete;

  int Port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::FILE* log_ = nullptr;
};

}  // namespace vyr::test
