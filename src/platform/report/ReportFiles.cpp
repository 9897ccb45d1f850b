/*
 * Turns a caller's write callback into one success-or-failure result by following it with an
 * existence check and a rename onto the target.
 */
#include "platform/report/ReportFiles.h"

#include <filesystem>
#include <system_error>

#include "platform/system/FileSystem.h"
#include "platform/system/Random.h"

namespace vyr {

bool WriteReportFile(const std::string& target,
                     const std::function<bool(const std::string& tempPath)>& write) {
  const std::filesystem::path targetPath = ToFsPath(target);
  std::filesystem::path temp = targetPath;
  temp += ".tmp" + std::to_string(CurrentRandom().Next(1000000));
  std::error_code error;
  // A callback that returns true without creating a file still counts as a failure, so no rename
  // is tried.
  bool written = write(temp.string()) && std::filesystem::exists(temp, error);
  if (written) {
    std::filesystem::rename(temp, targetPath, error);
    written = !error;
  }
  if (!written) std::filesystem::remove(temp, error);
  return written;
}

}  // namespace vyr
