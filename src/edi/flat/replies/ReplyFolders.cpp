#include "edi/flat/replies/ReplyFolders.h"

#include <algorithm>
#include <filesystem>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/messages/CustomsResponses.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"

namespace vyr {

namespace {

// The folder as written, or the one entry of its parent that matches its
// name in other capitals; empty when neither exists.
std::string ExistingFolderAnyCase(const std::string& folder) {
  if (FolderExists(folder)) return AddPathBackslash(folder);
  std::string path = folder;
  while (!path.empty() && path.back() == kPathDelim) path.pop_back();
  const std::size_t cut = path.rfind(kPathDelim);
  if (cut == std::string::npos) return {};
  const std::string parent = path.substr(0, cut + 1);
  const std::string name = path.substr(cut + 1);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(parent), error)) {
    const std::string entryName = FromFsPath(entry.path().filename());
    if (Big5SameText(entryName, name) && entry.is_directory(error)) return parent + entryName + kPathDelim;
  }
  return {};
}

}  // namespace

std::vector<std::string> ReplyInHouseFolders() {
  const std::vector<std::string> programFolders =
      Global.EDIUseCompanyEDI ? CompanyEdiFolders() : Global.EDIPaths;
  std::vector<std::string> folders;
  for (const std::string& programFolder : programFolders) {
    if (programFolder.empty()) continue;
    const std::string base = ExistingFolderAnyCase(programFolder);
    if (base.empty()) continue;
    const std::string inHouse = ExistingFolderAnyCase(base + "InHouse/");
    if (!inHouse.empty()) folders.push_back(inHouse);
  }
  return folders;
}

std::vector<std::string> ReplyFilesOf(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(folder), error))
    if (!entry.is_directory(error)) names.push_back(FromFsPath(entry.path().filename()));
  std::sort(names.begin(), names.end());
  std::vector<std::string> files;
  for (const char* mask : {"*.BM?", "*.EDI"})
    for (const std::string& name : names)
      if (MatchesFileMask(name, mask)) files.push_back(AddPathBackslash(folder) + name);
  return files;
}

int ReadReplyFolders(const ReplyFileReader& reader, ReplyReadReport& report,
                     const ReplyFileProgress& afterFile) {
  int total = 0;
  for (const std::string& folder : ReplyInHouseFolders())
    for (const std::string& file : ReplyFilesOf(folder)) {
      total += reader(file, report);
      if (afterFile && !afterFile(file)) return total;
    }
  return total;
}

}  // namespace vyr
