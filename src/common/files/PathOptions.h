// Paths as the settings shape them: the upper-case option, per-user output
// files, folder texts with their separator, and picture files whose
// extension may be the wrong one of BMP and TIF.
#pragma once

#include <string>

namespace vyr {

// Upper-cased (ASCII letters) when the setting Uppercase is on.
std::string ApplyUpperCaseOption(const std::string& text);

// The file in the user's settings folder, never the program folder; in
// remote-desktop mode the user's name is put before the extension:
// "Report(anna).TXT".
std::string PerUserFilePath(const std::string& fileName);

// The folder of the user's data files when the settings name none
// ($XDG_DATA_HOME/vyr/Data/); the program start makes it.
std::string UserDataFilesFolder();

// Where a file dialog with no folder of its own starts: the user's default
// data folder, else UserDataFilesFolder(); never the program folder. Ends
// with the path delimiter.
std::string UserFilesFolder();

// Trimmed; empty stays empty; a folder on the customer FTP host gets a
// trailing "/", any other folder the path delimiter.
std::string FolderWithSeparator(const std::string& folder);

// Whether the picture exists, under its own name or, for ".BMP" and ".TIF",
// under the other of the two extensions.
bool PictureFileExists(const std::string& fileName);
// The name under which the picture exists (see PictureFileExists); empty
// when none.
std::string ExistingPictureFile(const std::string& fileName);

}  // namespace vyr
