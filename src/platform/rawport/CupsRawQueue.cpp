/*
 * Prints raw bytes by putting them into a temporary file and running lp on it. SendToCupsQueue
 * waits for lp to end before it removes the file, since lp has to find it there, and removes it
 * whether or not the job was taken.
 */
#include "platform/rawport/CupsRawQueue.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ProcessLauncher.h"

namespace vyr {
namespace {

constexpr std::chrono::seconds kLpTimeout{60};

// The job's bytes in a private temporary file; empty path on failure.
std::string WriteJobFile(const std::string& bytes) {
  // mkstemp replaces the X's in place, so name holds the real path afterwards.
  std::string name = (std::filesystem::temp_directory_path() / "vyr-raw-XXXXXX").string();
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return {};
  const bool written = WriteAllBytes(fd, bytes.data(), bytes.size());
  // The close stands first so that it also happens after a failed write; its own error counts
  // because it can report a late write failure.
  if (::close(fd) != 0 || !written) {
    std::filesystem::remove(name);
    return {};
  }
  return name;
}

}  // namespace

bool CupsQueueReady(const std::string& lpProgram, const std::string& queue) {
  return !queue.empty() && !lpProgram.empty() && ::access(ToFsPath(lpProgram).c_str(), X_OK) == 0;
}

bool SendToCupsQueue(const std::string& lpProgram, const std::string& queue, const std::string& bytes) {
  if (!CupsQueueReady(lpProgram, queue)) return false;
  const std::string job = WriteJobFile(bytes);
  if (job.empty()) return false;
  ProcessRequest request;
  request.Program = lpProgram;
  request.Arguments = {"-d", queue, "-o", "raw", FromFsPath(job)};
  request.Wait = true;
  request.Timeout = kLpTimeout;
  const ProcessResult result = CurrentProcessLauncher().Run(request);
  // With an error code the removal does not throw, and a leftover file does not change the job's
  // outcome.
  std::error_code ignored;
  std::filesystem::remove(job, ignored);
  return result.Started && result.Finished && !result.TimedOut && result.ExitCode == 0;
}

}  // namespace vyr
