#include "support/FtpTestServer.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace vyr::test {

namespace {

constexpr const char* kFtpPython = "/usr/bin/python3";

}  // namespace

FtpTestServer::FtpTestServer(std::string rootFolder) {
  int pipeEnds[2];
  if (::access(kFtpPython, X_OK) != 0 || ::pipe(pipeEnds) != 0) return;
  // Port 0 lets the server take a free one; it names it in its start line.
  std::vector<std::string> args = {kFtpPython, "-u", "-m", "pyftpdlib", "-i", "127.0.0.1", "-p", "0", "-d",
                                   rootFolder, "-w", "-u", kUser,       "-P", kPassword};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  const int spawned = posix_spawn(&pid_, kFtpPython, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (spawned != 0) {
    pid_ = -1;
    ::close(pipeEnds[0]);
    return;
  }
  // The server keeps writing its log to the pipe; reading stops at the start
  // line, and the pipe stays open so that the server never blocks on it.
  log_ = ::fdopen(pipeEnds[0], "r");
  char line[512];
  while (log_ && std::fgets(line, sizeof line, log_)) {
    const std::string text = line;
    const std::size_t at = text.find("starting FTP server on 127.0.0.1:");
    if (at != std::string::npos) {
      port_ = std::atoi(text.c_str() + at + 33);
      break;
    }
    if (text.find("No module named") != std::string::npos) break;
  }
}

FtpTestServer::~FtpTestServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (log_) std::fclose(log_);
}

}  // namespace vyr::test
