/*
 * Takes data file paths apart and brings their folders into network form for the file registry.
 * SplitRegistryPath builds on the small helpers and on two conversions lent through FolderForms;
 * while a conversion is not installed, its folder passes through unchanged.
 */
#include "common/DataFilePaths.h"

#include "common/Global.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"

namespace vyr {

namespace {

const FolderForms& Forms() { return HooksOf<FolderForms>().Installed(); }

}  // namespace

template <>
HookSet<FolderForms>& HooksOf<FolderForms>() {
  // Created on first use, so hooks can be installed whatever the initialisation order of other
  // files.
  static HookSet<FolderForms> forms;
  return forms;
}

// The delimiter and "." are below 0x40 and so never the trail byte of a
// Chinese character: a plain search from the end is safe on Big5.
std::string FolderOfPath(const std::string& path) {
  const auto slash = path.find_last_of(kPathDelim);
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOfPath(const std::string& path) {
  const auto slash = path.find_last_of(kPathDelim);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Cuts this one extension in any letter case and keeps others: "JOB.dbd" gives "JOB", "JOB.TXT"
// stays.
std::string RemoveDBDExt(const std::string& name) {
  if (name.size() >= 4 && Big5UpperCase(name.substr(name.size() - 4)) == ".DBD")
    return name.substr(0, name.size() - 4);
  return name;
}

std::string RemoveFileExt(const std::string& name) {
  const auto dot = name.find_last_of('.');
  const auto slash = name.find_last_of(kPathDelim);
  // A dot before the last delimiter belongs to a folder name, so it starts no extension. Otherwise
  // only the last one goes: "A.1.DBD" gives "A.1".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name;
  return name.substr(0, dot);
}

std::string DriveFolderToUNCForm(const std::string& folder) {
  return Forms().DriveFolderToUNC ? Forms().DriveFolderToUNC(folder) : folder;
}

std::string MappedDriveToUNCForm(const std::string& folder) {
  return Forms().MappedDriveToUNC ? Forms().MappedDriveToUNC(folder) : folder;
}

DataFilePathParts SplitRegistryPath(const std::string& path) {
  DataFilePathParts parts;
  parts.FullPath = path;
  const std::string folder = FolderOfPath(path);
  // The mapped drive is resolved first and its result goes through the second conversion; the
  // setting turns both off.
  const std::string unc =
      !Global.ChangeDriverToUNC ? folder : DriveFolderToUNCForm(MappedDriveToUNCForm(folder));
  if (unc != folder) parts.FullPath = unc + NameOfPath(path);
  // Taken from FullPath after the conversion, so the three parts agree with each other.
  parts.Folder = FolderOfPath(parts.FullPath);
  parts.Name = RemoveFileExt(NameOfPath(parts.FullPath));
  return parts;
}

}  // namespace vyr
