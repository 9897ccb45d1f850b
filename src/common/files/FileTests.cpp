#include "common/files/FileTests.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"

namespace vyr {

std::int64_t FileByteSize(const std::string& path) {
  std::ifstream file(ToFsPath(path), std::ios::binary | std::ios::ate);
  if (!file) return -1;
  const auto size = file.tellg();
  return size < 0 ? -1 : static_cast<std::int64_t>(size);
}

double FileChangeTime(const std::string& path) {
  std::error_code error;
  const auto stamp = std::filesystem::last_write_time(ToFsPath(path), error);
  if (error) return 0;
  const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(stamp));
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return 0;
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, 0);
}

bool OpenSslLibrariesPresent() {
  return LocalFileExists(Global.ProgramPath + "libeay32.dll") &&
         LocalFileExists(Global.ProgramPath + "ssleay32.dll");
}

bool VanClientFilesPresent() {
  return LocalFileExists(Global.ProgramPath + "tymcomm.exe") &&
         LocalFileExists(Global.ProgramPath + "tsdolsdc.dll");
}

}  // namespace vyr
