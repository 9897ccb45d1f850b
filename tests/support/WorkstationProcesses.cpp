#include "support/WorkstationProcesses.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

extern char** environ;

namespace vyr::test {

namespace {

constexpr const char* kMeetingsVariable = "VYR_WORKSTATION_MEETINGS";

// Reads fd until its end of file.
void ReadToTheEnd(int fd) {
  char byte = 0;
  for (;;) {
    const ssize_t got = ::read(fd, &byte, 1);
    if (got == 0 || (got < 0 && errno != EINTR)) return;
  }
}

// The meetings of one run, each a pair of pipes: a copy arriving writes a
// byte into "ready" and closes its end, then reads "go" until the test
// program closes its end. The test program's ends close on exec, so only it
// holds them; the end of file on "ready" comes once every copy has arrived
// or ended, so a copy that fails before a meeting holds no one up.
class Meetings {
 public:
  explicit Meetings(int count) {
    for (int i = 0; i < count; ++i) {
      int ready[2];
      int go[2];
      if (::pipe2(ready, O_CLOEXEC) != 0) break;
      if (::pipe2(go, O_CLOEXEC) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        break;
      }
      // The copies' ends stay open across their exec.
      ::fcntl(ready[1], F_SETFD, 0);
      ::fcntl(go[0], F_SETFD, 0);
      meetings_.push_back({ready[0], ready[1], go[0], go[1]});
    }
  }
  ~Meetings() {
    for (Meeting& meeting : meetings_)
      for (int* fd : {&meeting.ReadyRead, &meeting.ReadyWrite, &meeting.GoRead, &meeting.GoWrite}) Close(*fd);
  }
  Meetings(const Meetings&) = delete;
  Meetings& operator=(const Meetings&) = delete;

  // The variable that hands a copy its ends, "ready,go;ready,go;..." in the
  // order of the meetings; empty without meetings.
  std::string Variable() const {
    if (meetings_.empty()) return {};
    std::string ends;
    for (const Meeting& meeting : meetings_)
      ends += (ends.empty() ? "" : ";") + std::to_string(meeting.ReadyWrite) + "," +
              std::to_string(meeting.GoRead);
    return std::string(kMeetingsVariable) + "=" + ends;
  }
  // After every copy was started: each meeting in turn waits for all copies
  // to arrive, then lets them go on together.
  void Hold() {
    for (Meeting& meeting : meetings_) {
      Close(meeting.ReadyWrite);
      Close(meeting.GoRead);
    }
    for (Meeting& meeting : meetings_) {
      ReadToTheEnd(meeting.ReadyRead);
      Close(meeting.ReadyRead);
      Close(meeting.GoWrite);
    }
  }

 private:
  struct Meeting {
    int ReadyRead, ReadyWrite, GoRead, GoWrite;
  };
  static void Close(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  std::vector<Meeting> meetings_;
};

}  // namespace

std::vector<WorkstationRun> RunWorkstations(
    const std::string& test, int count, const std::vector<std::pair<std::string, std::string>>& environment,
    int meetings) {
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("vyr-workstations-" + std::to_string(::getpid()));
  std::filesystem::create_directories(scratch);
  Meetings meetingPlaces(meetings);
  std::vector<pid_t> children;
  std::vector<std::string> outputs;
  for (int index = 0; index < count; ++index) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) variables.emplace_back(*entry);
    for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);
    variables.push_back("VYR_WORKSTATION_INDEX=" + std::to_string(index));
    if (!meetingPlaces.Variable().empty()) variables.push_back(meetingPlaces.Variable());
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
  meetingPlaces.Hold();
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
  static int held = 0;
  const char* ends = std::getenv(kMeetingsVariable);
  if (ends == nullptr) return;
  // The ends of this meeting, the held-th of the list.
  const char* entry = ends;
  for (int i = 0; i < held && entry != nullptr; ++i) {
    entry = std::strchr(entry, ';');
    if (entry != nullptr) ++entry;
  }
  int ready = -1;
  int go = -1;
  if (entry == nullptr || std::sscanf(entry, "%d,%d", &ready, &go) != 2) return;
  ++held;
  const char arrived = 1;
  while (::write(ready, &arrived, 1) < 0 && errno == EINTR) {
  }
  ::close(ready);
  ReadToTheEnd(go);
  ::close(go);
}

}  // namespace vyr::test
