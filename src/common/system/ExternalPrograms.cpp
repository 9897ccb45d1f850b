#include "common/system/ExternalPrograms.h"

namespace vyr {

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& arguments, bool wait,
                         bool /*show*/, const std::string& workingFolder) {
  ProcessRequest request;
  request.Program = program;
  request.Arguments = arguments;
  request.WorkingFolder = workingFolder;
  request.Wait = wait;
  request.Timeout = wait ? kProgramWaitLimit : std::chrono::milliseconds(0);
  return CurrentProcessLauncher().Run(request);
}

}  // namespace vyr
