/*
 * Spawns the interpreter with both output streams joined in one pipe, and the constructor blocks
 * on that pipe until a line settles whether a port was taken. Process, port and pipe keep their
 * unset values when a step fails, which the destructor relies on.
 */
#include "support/PythonServerProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace vyr::test {

namespace {

// The system interpreter, where the distribution's server packages live.
constexpr const char* kPython = "/usr/bin/python3";

}  // namespace

PythonServerProcess::PythonServerProcess(std::vector<std::string> args, const std::string& portMarker) {
  int pipeEnds[2];
  if (::access(kPython, X_OK) != 0 || ::pipe(pipeEnds) != 0) return;
  args.insert(args.begin(), kPython);
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must not change from here until the spawn.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  const int spawned = posix_spawn(&pid_, kPython, &actions, nullptr, argv.data(), environ);
  // The parent's write end is closed next; while it stayed open, fgets would never see the end of
  // the output after the child exits.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (spawned != 0) {
    // A failed spawn leaves the pid unspecified; the reset keeps the destructor from signalling a
    // stranger.
    pid_ = -1;
    ::close(pipeEnds[0]);
    return;
  }
  log_ = ::fdopen(pipeEnds[0], "r");
  char line[512];
  while (log_ && std::fgets(line, sizeof line, log_)) {
    const std::string text = line;
    const std::size_t at = text.find(portMarker);
    if (at != std::string::npos) {
      // With the marker "listening on ", the line "listening on 40123" is read from offset 13,
      // giving 40123.
      port_ = std::atoi(text.c_str() + at + portMarker.size());
      break;
    }
    if (text.find("No module named") != std::string::npos) break;
  }
}

PythonServerProcess::~PythonServerProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (log_) std::fclose(log_);
}

}  // namespace vyr::test
