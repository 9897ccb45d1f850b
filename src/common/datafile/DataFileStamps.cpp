#include "common/datafile/DataFileStamps.h"

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <utility>

#include "platform/system/FileSystem.h"

namespace vyr {

namespace {

struct HeldFile {
  std::string Path;
  DataFileStamp Stamp;
};

// Keyed by work folder: a folder holds one data file's content at a time.
std::mutex stampsMutex;
std::map<std::string, HeldFile> heldFiles;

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
  const std::optional<DataFileStamp> stamp = StampOfFile(path);
  std::lock_guard lock(stampsMutex);
  if (stamp)
    heldFiles[StampFolderKey(folder)] = {NormalPath(path), *stamp};
  else
    heldFiles.erase(StampFolderKey(folder));
}

void RememberDataFileStamp(const std::string& folder, const std::string& path, const DataFileStamp& stamp) {
  std::lock_guard lock(stampsMutex);
  heldFiles[StampFolderKey(folder)] = {NormalPath(path), stamp};
}

bool DataFileChangedSince(const std::string& folder, const std::string& path) {
  HeldFile held;
  {
    std::lock_guard lock(stampsMutex);
    const auto found = heldFiles.find(StampFolderKey(folder));
    if (found == heldFiles.end() || found->second.Path != NormalPath(path)) return false;
    held = found->second;
  }
  const std::optional<DataFileStamp> now = StampOfFile(path);
  return now && *now != held.Stamp;
}

void ForgetDataFileStamps() {
  std::lock_guard lock(stampsMutex);
  heldFiles.clear();
}

}  // namespace vyr
