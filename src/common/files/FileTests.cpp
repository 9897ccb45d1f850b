/*
 * Reads a file's size and change time and looks for helper files in the transport folder. The two
 * presence tests take the folder from TransportToolsFolder and need both of their names found by
 * FileInFolderAnyCase. Only names are looked at there, not contents.
 */
#include "common/files/FileTests.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/system/SettingsFiles.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

std::int64_t FileByteSize(const std::string& path) {
  // Opening at the end makes the first tellg the size, without reading the file.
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
  // tm counts years from 1900 and months from 0, so 124 and 2 stand for March 2024.
  if (!localtime_r(&seconds, &local)) return 0;
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, 0);
}

std::string TransportToolsFolder() {
  // A setting of blanks only counts as not set.
  const std::string folder = Trim(ReadSystemINI("System", "TymCommPath"));
  return folder.empty() ? AddPathBackslash(UserDataFolder()) + "VanClient/" : AddPathBackslash(folder);
}

std::string FileInFolderAnyCase(const std::string& folder, const std::string& name) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(folder), error)) {
    const std::string found = FromFsPath(entry.path().filename());
    // Returns the name as it is spelled on disk, since a path in another letter case may not open
    // on a case-sensitive file system.
    if (Big5UpperCase(found) == Big5UpperCase(name) && entry.is_regular_file(error))
      return AddPathBackslash(folder) + found;
  }
  return {};
}

bool OpenSslLibrariesPresent() {
  const std::string folder = TransportToolsFolder();
  return !FileInFolderAnyCase(folder, "libeay32.dll").empty() &&
         !FileInFolderAnyCase(folder, "ssleay32.dll").empty();
}

bool VanClientFilesPresent() {
  const std::string folder = TransportToolsFolder();
  return !FileInFolderAnyCase(folder, "tymcomm.exe").empty() &&
         !FileInFolderAnyCase(folder, "tsdolsdc.dll").empty();
}

}  // namespace vyr
