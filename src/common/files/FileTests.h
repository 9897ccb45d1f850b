// Small tests on files: a file's size and change time, and whether the helper libraries and
// the VAN client's files lie in the program folder.
#pragma once

#include <cstdint>
#include <string>

namespace vyr {

// The size in bytes; -1 when the file does not exist or cannot be opened.
std::int64_t FileByteSize(const std::string& path);
// The local date and time of the file's last change, to the second; 0 when
// it cannot be read.
double FileChangeTime(const std::string& path);
// "libeay32.dll" and "ssleay32.dll" both lie in the program folder.
bool OpenSslLibrariesPresent();
// "tymcomm.exe" and "tsdolsdc.dll" both lie in the program folder.
bool VanClientFilesPresent();

}  // namespace vyr
