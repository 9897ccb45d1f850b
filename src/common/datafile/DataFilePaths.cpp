/*
 * Takes data file paths apart and finds the file on disk that a data file name stands for. The
 * folder part keeps its closing delimiter, so folder and name rejoin by plain concatenation.
 * Registry paths may first have their folder rewritten by the installed FolderForms; without these
 * the folder stays as it is.
 */
#include "common/datafile/DataFilePaths.h"

#include <system_error>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"

namespace vyr {

namespace {

const FolderForms& Forms() { return HooksOf<FolderForms>().Installed(); }

}  // namespace

template <>
HookSet<FolderForms>& HooksOf<FolderForms>() {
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

std::string RemoveDBDExt(const std::string& name) {
  // Capitals do not matter: "b.dbd" and "b.DBD" both give "b", while "b.txt" stays whole.
  if (name.size() >= 4 && Big5UpperCase(name.substr(name.size() - 4)) == ".DBD")
    return name.substr(0, name.size() - 4);
  return name;
}

std::string RemoveFileExt(const std::string& name) {
  const auto dot = name.find_last_of('.');
  const auto slash = name.find_last_of(kPathDelim);
  // A dot before the last delimiter belongs to a folder name, so it does not start an extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name;
  return name.substr(0, dot);
}

std::string DBDFilePathOf(const std::string& folder, const std::string& name) {
  const std::string bare = RemoveDBDExt(name);
  if (bare.size() != name.size() && LocalFileExists(folder + name)) return folder + name;
  const std::string usual = folder + bare + ".DBD";
  if (bare.empty() || LocalFileExists(usual)) return usual;
  // The file system tells capitals apart: a file saved elsewhere as "b.dbd"
  // must not be shadowed by a new "b.DBD" beside it.
  std::error_code error;
  // With the error code, an unreadable folder ends the search instead of throwing.
  std::filesystem::directory_iterator entry(ToFsPath(folder.empty() ? "." : folder), error);
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    const std::string found = FromFsPath(entry->path().filename());
    // The bare name must match exactly and only the extension may differ in capitals: for "b",
    // "b.Dbd" fits but "B.dbd" does not.
    if (found.size() == bare.size() + 4 && found.compare(0, bare.size(), bare) == 0 &&
        RemoveDBDExt(found).size() == bare.size() && LocalFileExists(folder + found))
      return folder + found;
  }
  // Nothing on disk matches, so a new file gets the ".DBD" spelling.
  return usual;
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
  // The mapped-drive form is applied first and its result goes through the drive-folder form.
  const std::string unc =
      !Global.ChangeDriverToUNC ? folder : DriveFolderToUNCForm(MappedDriveToUNCForm(folder));
  if (unc != folder) parts.FullPath = unc + NameOfPath(path);
  parts.Folder = FolderOfPath(parts.FullPath);
  // Cuts only the last extension, whatever it is: "A.B.DBD" gives "A.B".
  parts.Name = RemoveFileExt(NameOfPath(parts.FullPath));
  return parts;
}

}  // namespace vyr
