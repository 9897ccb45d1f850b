// Printing raw bytes to a CUPS queue with "lp -d <queue> -o raw <file>",
// started through the process layer with an argument vector.
#pragma once

#include <string>

namespace vyr {

// True when the lp program is there to be run.
bool CupsQueueReady(const std::string& lpProgram, const std::string& queue);

// Hands the bytes to the queue as one raw job; true when lp took the job
// (exit code 0 within the time-out).
bool SendToCupsQueue(const std::string& lpProgram, const std::string& queue, const std::string& bytes);

}  // namespace vyr
