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
// ends, at most kProgramWaitLimit; a program still running then is left to
// run and the result says neither Finished nor TimedOut, so that no caller
// reads the output of a program that has not finished. show is kept for the
// callers: programs here have no window of their own to show or hide.
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& arguments, bool wait,
                         bool show = true, const std::string& workingFolder = {});

// How long the desktop's opener (xdg-open) is waited for: it hands the file
// or address to the program the desktop chose and ends at once; one still
// running then runs that program itself and is left to it.
inline constexpr std::chrono::milliseconds kDesktopOpenWait{5000};

// Opens the file or address (Big5) with the program the desktop chose for
// it, through xdg-open. True when xdg-open handed it over (ended with exit
// code 0, or still runs after kDesktopOpenWait); false when it could not
// start or ended with a failure (no program for it, a missing file), and
// why, when given, then says which.
bool OpenWithDesktop(const std::string& target, std::string* why = nullptr);

// True when the program ran to its end with exit code 0.
inline bool RanSuccessfully(const ProcessResult& result) {
  return result.Started && result.Finished && result.ExitCode == 0;
}

}  // namespace vyr
