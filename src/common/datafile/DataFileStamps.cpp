#include "common/datafile/DataFileStamps.h"

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/system/FileSystem.h"

namespace vyr {

namespace {

// A data file's stamp as a work folder last saw it; none when the folder
// saw no file there (a new data file, made in that folder).
using SeenStamp = std::optional<DataFileStamp>;

// Keyed by work folder, then by data file: a read replaces what a folder
// held, a save adds the file it wrote to those the folder's content came
// from.
std::mutex stampsMutex;
std::map<std::string, std::map<std::string, SeenStamp>> heldFiles;

// One file written two ways ("a//b", "a/./b") is one key.
std::string NormalPath(const std::string& path) { return FromFsPath(ToFsPath(path).lexically_normal()); }

std::string StampFolderKey(const std::string& folder) {
  std::string key = NormalPath(folder);
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

}  // namespace

std::optional<DataFileStamp> StampOfFile(const std::string& path) {
  struct stat status {};
  if (::stat(ToFsPath(path).c_str(), &status) != 0) return std::nullopt;
  DataFileStamp stamp;
  stamp.ModifiedNs =
      static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
  stamp.Size = static_cast<std::int64_t>(status.st_size);
  stamp.Inode = static_cast<std::uint64_t>(status.st_ino);
  return stamp;
}

void RememberDataFileStamp(const std::string& folder, const std::string& path) {
  const SeenStamp stamp = StampOfFile(path);
  std::lock_guard lock(stampsMutex);
  heldFiles[StampFolderKey(folder)][NormalPath(path)] = stamp;
}

void RememberDataFileStamp(const std::string& folder, const std::string& path, const DataFileStamp& stamp) {
  std::lock_guard lock(stampsMutex);
  heldFiles[StampFolderKey(folder)] = {{NormalPath(path), stamp}};
}

void RememberDataFileMissing(const std::string& folder, const std::string& path) {
  std::lock_guard lock(stampsMutex);
  heldFiles[StampFolderKey(folder)] = {{NormalPath(path), std::nullopt}};
}

void RememberDataFileMissingToo(const std::string& folder, const std::string& path) {
  std::lock_guard lock(stampsMutex);
  heldFiles[StampFolderKey(folder)][NormalPath(path)] = std::nullopt;
}

bool DataFileChangedSince(const std::string& folder, const std::string& path) {
  SeenStamp seen;
  {
    std::lock_guard lock(stampsMutex);
    const auto held = heldFiles.find(StampFolderKey(folder));
    if (held == heldFiles.end()) return false;
    const auto found = held->second.find(NormalPath(path));
    if (found == held->second.end()) return false;
    seen = found->second;
  }
  const SeenStamp now = StampOfFile(path);
  return now && now != seen;
}

void ForgetDataFileStamps() {
  std::lock_guard lock(stampsMutex);
  heldFiles.clear();
}

}  // namespace vyr
