/*
 * Run starts a program directly from an argument vector, without a shell, and reports how it
 * ended. It first reaps earlier children, then resolves the program name, converts the texts to
 * UTF-8, spawns, and waits if the request asks for it. Children that outlive their call go into
 * the process-wide Unwaited list, which the next Run polls. The launcher in use is itself a
 * replaceable process-wide object.
 */
#include "platform/system/ProcessLauncher.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

extern char** environ;

namespace vyr {
namespace {

std::shared_ptr<ProcessLauncher>& InstalledLauncher() {
  static std::shared_ptr<ProcessLauncher> launcher = std::make_shared<SystemProcessLauncher>();
  return launcher;
}

// Programs started without waiting are reaped later, so none stays a zombie.
std::vector<pid_t>& Unwaited() {
  static std::vector<pid_t> pids;
  return pids;
}

void ReapFinished() {
  auto& pids = Unwaited();
  std::erase_if(pids, [](pid_t pid) {
    int status = 0;
    // 0 means the child is still running and stays listed. A pid means it was just reaped, and -1
    // that there is nothing to wait for; both drop the entry.
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Follows the shell convention: a child ended by SIGKILL (9) gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Waits for the child up to the time-out (0: no limit); true when it ended.
bool WaitForExit(pid_t pid, std::chrono::milliseconds timeout, int& status) {
  if (timeout.count() <= 0) return waitpid(pid, &status, 0) == pid;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // A pidfd becomes readable when the child ends, so poll can sleep for all the time left and
  // still wake at once. Where the call fails, the loop checks every 20 ms at most.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  while (true) {
    // Checked before the deadline, so a child that ended just as the time ran out still counts as
    // finished.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) break;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      if (pidfd >= 0) close(pidfd);
      return false;
    }
    if (pidfd >= 0) {
      pollfd fd{pidfd, POLLIN, 0};
      poll(&fd, 1, static_cast<int>(left.count()));
    } else {
      std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(20)));
    }
  }
  if (pidfd >= 0) close(pidfd);
  return true;
}

// The folders of PATH; the C library's default search path when unset.
std::string SearchPath() {
  if (const char* path = std::getenv("PATH")) return path;
  std::string path(confstr(_CS_PATH, nullptr, 0), '\0');
  // confstr counts the terminating null in its size, which is cut off here.
  if (!path.empty()) path.resize(confstr(_CS_PATH, path.data(), path.size()) - 1);
  return path;
}

bool IsExecutableFile(const std::string& file) {
  struct stat status {};
  // Folders can carry the execute bit too, hence the test for a regular file.
  return stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(file.c_str(), X_OK) == 0;
}

// FindProgramOnPath on UTF-8 texts.
std::string ResolveProgramFile(const std::string& name) {
  // A name with a slash is returned unchecked; if it doesn't exist, posix_spawn reports that
  // later.
  if (name.empty() || name.find('/') != std::string::npos) return name;
  const std::string path = SearchPath();
  std::size_t start = 0;
  // The last folder has no colon after it. For "/bin:/usr/bin" (13 bytes) start goes 0, 5, 14, and
  // 14 ends the loop.
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string folder = path.substr(start, end - start);
    start = end + 1;
    if (folder.empty() || folder.front() != '/') continue;
    if (folder.back() != '/') folder += '/';
    if (IsExecutableFile(folder + name)) return folder + name;
  }
  return {};
}

}  // namespace

std::string FindProgramOnPath(const std::string& program) {
  return Utf8ToBig5(ResolveProgramFile(Big5ToUtf8(program)));
}

ProcessResult SystemProcessLauncher::Run(const ProcessRequest& request) {
  ReapFinished();
  ProcessResult result;
  std::vector<std::string> argv{Big5ToUtf8(request.Program)};
  // The program's own name stays argv[0], as a shell passes it.
  const std::string file = ResolveProgramFile(argv[0]);
  if (file.empty()) {
    result.Error = request.Program + ": " + std::strerror(ENOENT) + " (PATH)";
    return result;
  }
  for (const auto& argument : request.Arguments) argv.push_back(Big5ToUtf8(argument));
  std::vector<char*> pointers;
  // Taken only once argv is complete: growing the vector could move the strings and leave these
  // pointers dangling. argv must also stay unchanged until the spawn.
  for (auto& argument : argv) pointers.push_back(argument.data());
  pointers.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string folder = Big5ToUtf8(request.WorkingFolder);
  // The child changes folder before the program is executed, so a relative Program containing a
  // slash is looked up from WorkingFolder.
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = 0;
  const int error = posix_spawn(&pid, file.c_str(), &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself, so errno isn't consulted.
  if (error != 0) {
    result.Error = std::strerror(error);
    return result;
  }
  result.Started = true;
  if (!request.Wait) {
    Unwaited().push_back(pid);
    return result;
  }

  int status = 0;
  if (WaitForExit(pid, request.Timeout, status)) {
    result.Finished = true;
    result.ExitCode = ExitCodeOf(status);
  } else if (request.LeaveRunning) {
    Unwaited().push_back(pid);
  } else {
    kill(pid, SIGKILL);
    // Collects the killed child so that it leaves no zombie. Its status isn't passed on: ExitCode
    // stays -1.
    waitpid(pid, &status, 0);
    result.TimedOut = true;
  }
  return result;
}

ProcessLauncher& CurrentProcessLauncher() { return *InstalledLauncher(); }

void InstallProcessLauncher(std::shared_ptr<ProcessLauncher> launcher) {
  // The replaced launcher is destroyed here if nobody else shares it, so a reference from
  // CurrentProcessLauncher shouldn't be kept across an install.
  InstalledLauncher() = launcher ? std::move(launcher) : std::make_shared<SystemProcessLauncher>();
}

}  // namespace vyr
