/*
 * Answers questions about files on disk: a file's size, and whether both files of a pair lie in
 * the program folder.
 */
#include "common/FileTests.h"

#include <fstream>

#include "common/FileHelpers.h"
#include "common/Global.h"
#include "platform/system/FileSystem.h"

namespace vyr {

// Opens at the end, so the read position is the size. An empty file gives 0, a file that cannot be
// opened or measured -1.
std::int64_t FileByteSize(const std::string& path) {
  std::ifstream file(ToFsPath(path), std::ios::binary | std::ios::ate);
  if (!file) return -1;
  const auto size = file.tellg();
  return size < 0 ? -1 : static_cast<std::int64_t>(size);
}

bool OpenSslLibrariesPresent() {
  return LocalFileExists(Global.ProgramPath + "libeay32.dll") &&
         LocalFileExists(Global.ProgramPath + "ssleay32.dll");
}

bool VanClientFilesPresent() {
  return LocalFileExists(Global.ProgramPath + "tymcomm.exe") &&
         LocalFileExists(Global.ProgramPath + "tsdolsdc.dll");
}

}  // namespace vyr
