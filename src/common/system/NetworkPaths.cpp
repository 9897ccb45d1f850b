/*
 * Rewrites drive folders of data files as shares of this computer and installs that rewriting as
 * the folder form used by SplitDataFilePath. InstallNetworkFolderForms has to run before a split
 * can turn a drive path into a share.
 */
#include "common/system/NetworkPaths.h"

#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"

namespace vyr {

bool IsCurrentDatabaseUNC() {
  const std::string& path = Global.DatabasePath;
  return path.rfind("\\\\", 0) == 0 || path.rfind("//", 0) == 0;
}

std::string DriveFolderToUNC(const std::string& folder) {
  if (!Global.DatabaseIsUNC || folder.size() <= 2 || folder[1] != ':') return folder;
  const std::string share =
      Big5UpperCase("\\\\" + Global.ComputerName + "\\" + folder.substr(0, 1) + folder.substr(2));
  std::error_code error;
  // The error_code form reports an unreachable share as no directory instead of throwing, so the
  // caller gets its own folder back.
  return std::filesystem::is_directory(ToFsPath(share), error) ? share : folder;
}

std::string ToUNCFileName(const std::string& path) {
  return DriveFolderToUNC(FolderOfPath(path)) + NameOfPath(path);
}

DataFilePathParts SplitDataFilePath(const std::string& path) { return SplitRegistryPath(path); }

void InstallNetworkFolderForms() {
  // Mapped drives are the operating system's business here: no network form.
  InstallHook(&FolderForms::DriveFolderToUNC, DriveFolderToUNC);
}

}  // namespace vyr
