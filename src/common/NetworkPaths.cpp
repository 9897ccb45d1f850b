/*
 * Rewrites drive folders as shares of this computer and splits a data file path into folder and
 * bare name. Flags in Global decide whether anything is rewritten, and a path stays as it is when
 * the share cannot be found.
 */
#include "common/NetworkPaths.h"

#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/PathParts.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"

namespace vyr {

namespace {

bool HasDriveLetter(const std::string& path) { return path.size() >= 2 && path[1] == ':'; }

}  // namespace

bool IsCurrentDatabaseUNC() {
  const std::string& path = Global.DatabasePath;
  return path.rfind("\\\\", 0) == 0 || path.rfind("//", 0) == 0;
}

std::string DriveFolderToUNC(const std::string& folder) {
  if (!Global.DatabaseIsUNC || folder.size() <= 2 || folder[1] != ':') return folder;
  // The drive letter serves as the share name and the colon is dropped: on computer PC1,
  // "c:\Data\" becomes "\\PC1\C\DATA\".
  const std::string share =
      Big5UpperCase("\\\\" + Global.ComputerName + "\\" + folder.substr(0, 1) + folder.substr(2));
  std::error_code error;
  // The overload with an error code does not throw for an unreachable share; it gives false and
  // the drive folder is kept.
  return std::filesystem::is_directory(ToFsPath(share), error) ? share : folder;
}

std::string ToUNCFileName(const std::string& path) {
  return DriveFolderToUNC(ExtractFilePath(path)) + ExtractFileName(path);
}

DataFilePathParts SplitDataFilePath(const std::string& path) {
  DataFilePathParts parts;
  // Drive letters are mapped by the operating system here; only the turning
  // into this computer's share applies.
  parts.FullPath =
      Global.ChangeDriverToUNC && Global.DatabaseIsUNC && HasDriveLetter(path) ? ToUNCFileName(path) : path;
  parts.Folder = ExtractFilePath(parts.FullPath);
  parts.Name = ChangeFileExt(ExtractFileName(parts.FullPath), "");
  return parts;
}

}  // namespace vyr
