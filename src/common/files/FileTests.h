// Small tests on files: a file's size and change time, and whether the helper libraries and
// the VAN client's files lie in the transport folder.
#pragma once

#include <cstdint>
#include <string>

namespace vyr {

// The size in bytes; -1 when the file does not exist or cannot be opened.
std::int64_t FileByteSize(const std::string& path);
// The local date and time of the file's last change, to the second; 0 when
// it cannot be read.
double FileChangeTime(const std::string& path);
// The folder of the VAN transport programs, where the update installs them:
// the setting TymCommPath of section System when set, else "VanClient/" in
// the user's data folder (the program's own folder takes no files).
std::string TransportToolsFolder();
// The file of that name (any letter case) in the folder: its path, or empty
// when there is none.
std::string FileInFolderAnyCase(const std::string& folder, const std::string& name);
// "libeay32.dll" and "ssleay32.dll" both lie in the transport folder.
bool OpenSslLibrariesPresent();
// "tymcomm.exe" and "tsdolsdc.dll" both lie in the transport folder.
bool VanClientFilesPresent();

}  // namespace vyr
