/*
 * Both functions fill a ProcessRequest and hand it to the current launcher; they differ in how
 * long they wait and in who judges the result.
 */
#include "common/system/ExternalPrograms.h"

#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& arguments, bool wait,
                         bool /*show*/, const std::string& workingFolder) {
  ProcessRequest request;
  request.Program = program;
  request.Arguments = arguments;
  request.WorkingFolder = workingFolder;
  request.Wait = wait;
  request.Timeout = wait ? kProgramWaitLimit : std::chrono::milliseconds(0);
  // A program that needs longer is left to finish its work.
  request.LeaveRunning = wait;
  return CurrentProcessLauncher().Run(request);
}

bool OpenWithDesktop(const std::string& target, std::string* why) {
  ProcessRequest request;
  request.Program = "xdg-open";
  request.Arguments = {target};
  request.Timeout = kDesktopOpenWait;
  request.LeaveRunning = true;
  const ProcessResult run = CurrentProcessLauncher().Run(request);
  // An opener still running after the wait counts as success. Only a failed start or a nonzero
  // exit code goes on to fill why, which otherwise keeps its old text.
  if (run.Started && (!run.Finished || run.ExitCode == 0)) return true;
  if (why)
    *why = !run.Started ? run.Error : "xdg-open 回報失敗 (結束碼 "_b5 + std::to_string(run.ExitCode) + ")";
  return false;
}

}  // namespace vyr
