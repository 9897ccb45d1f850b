// Splitting data-file paths into the folder and the name the file registry
// keys on, and the other path forms (a mapped drive's network form, a drive
// as a share of this computer) under which a registered folder may be
// stored. Paths are Big5; folders end with the path delimiter.
#pragma once

#include <functional>
#include <string>

#include "common/HookSet.h"

namespace vyr {

// The folder part of a path, with its delimiter; empty when there is none.
std::string FolderOfPath(const std::string& path);
// The file name part of a path (with its extension).
std::string NameOfPath(const std::string& path);
// The name without a final ".DBD" (in any capitals); other names unchanged.
std::string RemoveDBDExt(const std::string& name);
// The name without its last extension (".DBD" and any other).
std::string RemoveFileExt(const std::string& name);
// The path of the data file <folder><name>: an existing file keeps the
// capitals of its extension (".DBD", ".dbd", ".Dbd" ...), a file not there
// yet gets ".DBD". A name given with its extension names that very file
// when it exists.
std::string DBDFilePathOf(const std::string& folder, const std::string& name);

// The other forms of a folder that the routines of drive mapping give. They
// change nothing until those routines are installed (and on this platform
// there are no drive letters to map). Each is installed on its own with
// InstallHook.
struct FolderForms {
  // The folder as a share of this computer carrying the drive letter.
  std::function<std::string(const std::string& folder)> DriveFolderToUNC;
  // The folder expanded to the network form of a mapped drive.
  std::function<std::string(const std::string& folder)> MappedDriveToUNC;
};
template <>
HookSet<FolderForms>& HooksOf<FolderForms>();
std::string DriveFolderToUNCForm(const std::string& folder);
std::string MappedDriveToUNCForm(const std::string& folder);

// A data-file path split as the registry stores it: the folder (in its
// network form where the settings ask for it) and the name without extension.
struct DataFilePathParts {
  std::string FullPath;
  std::string Folder;
  std::string Name;
};
DataFilePathParts SplitRegistryPath(const std::string& path);

}  // namespace vyr
