// Starting outside programs: an argument vector (never a shell string), an
// optional working folder, and a bounded wait for the exit code. Injectable,
// so that tests decide what a flow's programs do.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace vyr {

struct ProcessRequest {
  std::string Program;                 // Big5 path, or a bare name found through PATH
  std::vector<std::string> Arguments;  // Big5 texts, passed one by one
  std::string WorkingFolder;           // empty: the current folder
  bool Wait = true;
  std::chrono::milliseconds Timeout{0};  // 0: wait until it ends
  // At the time-out the program is left running (neither Finished nor
  // TimedOut) rather than stopped.
  bool LeaveRunning = false;
};

struct ProcessResult {
  bool Started = false;
  bool Finished = false;
  bool TimedOut = false;  // the program was stopped after the time-out
  int ExitCode = -1;
  std::string Error;  // why it could not be started
};

class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  virtual ProcessResult Run(const ProcessRequest& request) = 0;
};

class SystemProcessLauncher : public ProcessLauncher {
 public:
  ProcessResult Run(const ProcessRequest& request) override;
};

// The file a program name starts (Big5 in and out). A name with a "/" stands
// as it is; a bare name is looked for as a shell does: in the folders of PATH
// in their order (the system's default path when PATH is unset), the first
// executable file winning. Empty and relative folders of PATH are passed
// over, so the program found never depends on the working folder. Empty when
// no folder holds it.
std::string FindProgramOnPath(const std::string& program);

ProcessLauncher& CurrentProcessLauncher();
// Installs a launcher; nullptr returns to the system launcher.
void InstallProcessLauncher(std::shared_ptr<ProcessLauncher> launcher);

}  // namespace vyr
