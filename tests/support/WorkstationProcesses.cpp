#include "support/WorkstationProcesses.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;

namespace vyr::test {

namespace {

constexpr const char* kStartVariable = "VYR_WORKSTATION_START";

// The start barrier of one run: each copy writes a byte into "ready" and
// closes its end, then reads "go" until the test program closes its end.
// The test program's ends close on exec, so only it holds them; the end of
// file on "ready" comes once every copy has arrived or ended.
class StartBarrier {
 public:
  StartBarrier() {
    int ready[2];
    int go[2];
    if (::pipe(ready) != 0) return;
    if (::pipe(go) != 0) {
      ::close(ready[0]);
      ::close(ready[1]);
      return;
    }
    readyRead_ = ready[0], readyWrite_ = ready[1], goRead_ = go[0], goWrite_ = go[1];
    ::fcntl(readyRead_, F_SETFD, FD_CLOEXEC);
    ::fcntl(goWrite_, F_SETFD, FD_CLOEXEC);
  }
  ~StartBarrier() {
    for (int fd : {readyRead_, readyWrite_, goRead_, goWrite_})
      if (fd >= 0) ::close(fd);
  }
  StartBarrier(const StartBarrier&) = delete;
  StartBarrier& operator=(const StartBarrier&) = delete;

  // The variable that hands a copy its two ends; empty without a barrier.
  std::string Variable() const {
    if (goWrite_ < 0) return {};
    return std::string(kStartVariable) + "=" + std::to_string(readyWrite_) + "," + std::to_string(goRead_);
  }
  // After every copy was started: waits for all to arrive, then lets them go.
  void Release() {
    if (goWrite_ < 0) return;
    CloseEnd(readyWrite_);
    CloseEnd(goRead_);
    char byte = 0;
    for (;;) {
      const ssize_t got = ::read(readyRead_, &byte, 1);
      if (got == 0 || (got < 0 && errno != EINTR)) break;
    }
    CloseEnd(readyRead_);
    CloseEnd(goWrite_);
  }

 private:
  static void CloseEnd(int& fd) {
    ::close(fd);
    fd = -1;
  }
  int readyRead_ = -1;
  int readyWrite_ = -1;
  int goRead_ = -1;
  int goWrite_ = -1;
};

}  // namespace

std::vector<WorkstationRun> RunWorkstations(
    const std::string& test, int count, const std::vector<std::pair<std::string, std::string>>& environment) {
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("vyr-workstations-" + std::to_string(::getpid()));
  std::filesystem::create_directories(scratch);
  StartBarrier barrier;
  std::vector<pid_t> children;
  std::vector<std::string> outputs;
  for (int index = 0; index < count; ++index) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) variables.emplace_back(*entry);
    for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);
    variables.push_back("VYR_WORKSTATION_INDEX=" + std::to_string(index));
    if (!barrier.Variable().empty()) variables.push_back(barrier.Variable());
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> arguments = {program, "--gtest_also_run_disabled_tests",
                                          "--gtest_filter=" + test};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    outputs.push_back((scratch / ("workstation-" + std::to_string(index) + ".out")).string());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputs.back().c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = -1;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) child = -1;
    posix_spawn_file_actions_destroy(&actions);
    children.push_back(child);
  }
  barrier.Release();
  std::vector<WorkstationRun> runs(children.size());
  for (std::size_t i = 0; i < children.size(); ++i) {
    int status = 0;
    if (children[i] > 0 && waitpid(children[i], &status, 0) == children[i] && WIFEXITED(status))
      runs[i].ExitCode = WEXITSTATUS(status);
    std::ifstream in(outputs[i], std::ios::binary);
    runs[i].Output.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::error_code error;
  std::filesystem::remove_all(scratch, error);
  return runs;
}

int WorkstationIndex() {
  const char* index = std::getenv("VYR_WORKSTATION_INDEX");
  return index == nullptr ? -1 : std::atoi(index);
}

void WaitForTheOtherWorkstations() {
  const char* ends = std::getenv(kStartVariable);
  int ready = -1;
  int go = -1;
  if (ends == nullptr || std::sscanf(ends, "%d,%d", &ready, &go) != 2) return;
  const char arrived = 1;
  while (::write(ready, &arrived, 1) < 0 && errno == EINTR) {
  }
  ::close(ready);
  char byte = 0;
  for (;;) {
    const ssize_t got = ::read(go, &byte, 1);
    if (got == 0 || (got < 0 && errno != EINTR)) break;
  }
  ::close(go);
}

}  // namespace vyr::test
