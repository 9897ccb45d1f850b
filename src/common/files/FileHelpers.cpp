/*
 * Deletes, copies and clears files, and keeps the closers of shared editor datasets. File-system
 * failures go into local error codes that are dropped, so a caller is not told of a file that
 * stayed. Deleting, copying and clearing share one folder walk. Clearing the work data folder
 * first runs the closers parked in Global.SharedEditorDatasets.
 */
#include "common/files/FileHelpers.h"

#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace fs = std::filesystem;

namespace {

// Expects an upper-case name. The kept marks are tested first because ".DB" is also found in
// "FORM.DBD", which would otherwise be deleted; "ITEM.DB" passes them and is deleted.
bool IsWorkTableFile(const std::string& upperName) {
  static const char* const kKept[] = {".DBD", ".DBT", ".DBL"};
  for (const char* kept : kKept) {
    if (upperName.find(kept) != std::string::npos) return false;
  }
  static const char* const kDeleted[] = {".DB", ".X0",  ".XG",  ".Y0",  ".YG",  ".PX",
                                         ".MB", ".BIN", ".FAM", ".VAL", ".~DBD"};
  for (const char* deleted : kDeleted) {
    if (upperName.find(deleted) != std::string::npos) return true;
  }
  return false;
}

template <typename Visit>
void ForEachFileOf(const std::string& folder, Visit visit) {
  std::error_code error;
  for (fs::directory_iterator it(ToFsPath(folder), error), end; !error && it != end; it.increment(error)) {
    std::error_code typeError;
    // The link test also lets through a link whose target is missing or is a folder.
    if (it->is_regular_file(typeError) || it->is_symlink(typeError)) visit(it->path());
  }
}

}  // namespace

std::string AddPathBackslash(const std::string& folder) {
  if (folder.empty()) return folder;
  std::string text = Trim(folder);
  if (text.empty() || text.back() != kPathDelim) text += kPathDelim;
  return text;
}

void ForceDeleteFile(const std::string& fileName) {
  const fs::path path = ToFsPath(fileName);
  std::error_code error;
  fs::remove(path, error);
  // symlink_status looks at the link itself, so a link without a target still counts as present.
  if (fs::exists(fs::symlink_status(path, error))) {
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
    fs::remove(path, error);
  }
}

bool LocalFileExists(const std::string& path) {
  const std::string& prefix = Global.CustomerFTP;
  // An empty prefix would match any path, hence the first test. Only the path is upper-cased, so
  // CustomerFTP has to be held in upper case to match.
  if (!prefix.empty() && Big5UpperCase(path.substr(0, prefix.size())) == prefix) return false;
  std::error_code error;
  const fs::file_status status = fs::status(ToFsPath(path), error);
  return !error && fs::exists(status) && !fs::is_directory(status);
}

void DeleteFolderFiles(const std::string& folder) {
  ForEachFileOf(folder, [](const fs::path& file) { ForceDeleteFile(FromFsPath(file)); });
}

void CopyFilesOfFolder(const std::string& sourceFolder, const std::string& targetFolder) {
  const fs::path target = ToFsPath(targetFolder);
  ForEachFileOf(sourceFolder, [&](const fs::path& file) {
    std::error_code error;
    fs::copy_file(file, target / file.filename(), fs::copy_options::overwrite_existing, error);
  });
}

void ClearWorkFolder(const std::string& folder) {
  std::error_code error;
  if (!fs::is_directory(ToFsPath(folder), error)) return;
  // Both sides get the delimiter, so "/work" and "/work/" compare equal.
  if (!Global.WorkDataPath.empty() && AddPathBackslash(folder) == AddPathBackslash(Global.WorkDataPath))
    CloseSharedTables();
  ForEachFileOf(folder, [](const fs::path& file) {
    const std::string name = FromFsPath(file.filename());
    if (name.empty() || name.front() == '.') return;
    if (IsWorkTableFile(Big5UpperCase(name))) ForceDeleteFile(FromFsPath(file));
  });
  ForceDeleteFile(AddPathBackslash(folder) + "DataName.SYS");
}

void DeleteNetDirFile(const std::string& fileName) {
  // Without this, the path would be the bare name, looked up in the current directory.
  if (Global.NetFileDir.empty()) return;
  const std::string path = AddPathBackslash(Global.NetFileDir) + fileName;
  if (LocalFileExists(path)) ForceDeleteFile(path);
}

void SetSharedEditorDataset(int slot, std::function<void()> close) {
  if (slot >= 0 && slot < static_cast<int>(Global.SharedEditorDatasets.size()))
    Global.SharedEditorDatasets[slot] = std::move(close);
}

void CloseSharedTables() {
  for (auto& slot : Global.SharedEditorDatasets) {
    if (slot) {
      // The slot is emptied before the call, so a closer that comes back here is not run twice.
      auto close = std::move(slot);
      slot = nullptr;
      close();
    }
  }
}

void DetectWindowsVersion() { Global.WindowsVersionCode = 11; }

}  // namespace vyr
