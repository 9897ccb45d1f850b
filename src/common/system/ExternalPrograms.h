// Starting outside programs and waiting for them: the program and its
// arguments one by one (no shell reads them), a wait of at most three minutes,
// and a result that tells a program still running from one that finished.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/system/ProcessLauncher.h"

namespace vyr {

// The longest wait for a program the program waits for.
inline constexpr std::chrono::milliseconds kProgramWaitLimit{180000};

// Starts program (a Big5 path) with the arguments. With wait, waits until it
// ends, at most kProgramWaitLimit; a program still running then is stopped and
// the result says TimedOut, so that no caller reads the output of a program
// that has not finished. show is kept for the callers: programs here have no
// window of their own to show or hide.
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& arguments, bool wait,
                         bool show = true, const std::string& workingFolder = {});

// True when the program ran to its end with exit code 0.
inline bool RanSuccessfully(const ProcessResult& result) {
  return result.Started && result.Finished && result.ExitCode == 0;
}

}  // namespace vyr
