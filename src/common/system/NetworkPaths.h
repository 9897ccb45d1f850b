// Folders of data files written as shares of this computer, for an
// installation whose database folder is itself a network share: the same
// data file then has one name on every workstation.
#pragma once

#include <string>

#include "common/datafile/DataFilePaths.h"

namespace vyr {

// True when DatabasePath is a network path ("\\host\..." or "//host/...").
bool IsCurrentDatabaseUNC();

// While DatabaseIsUNC is on, a drive folder "D:\DATA\" becomes the share
// "\\<computer>\D\DATA\" (in capitals) when that share exists; any other
// folder, and a share that does not exist, stays unchanged.
std::string DriveFolderToUNC(const std::string& folder);
// The path with its folder passed through DriveFolderToUNC.
std::string ToUNCFileName(const std::string& path);

// Splits a data-file path into the full path (a drive path turned into its
// share when ChangeDriverToUNC and DatabaseIsUNC are on), its folder and its
// name without extension: SplitRegistryPath with DriveFolderToUNC installed
// as the folder form (InstallNetworkFolderForms).
DataFilePathParts SplitDataFilePath(const std::string& path);

// Lets the registry's path splitting turn drive folders into shares.
void InstallNetworkFolderForms();

}  // namespace vyr
