/*
 * Compares device numbers to find a writable place on another file system and makes a uniquely
 * named folder there. Either the path and folder text are set or the reason is, never both.
 */
#include "support/OtherFileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/system/FileSystem.h"

namespace vyr::test {

OtherFileSystemFolder::OtherFileSystemFolder(const std::filesystem::path& beside) {
  struct stat own {};
  if (stat(beside.c_str(), &own) != 0) {
    reason_ = "the test folder cannot be examined";
    return;
  }
  const char* tmp = std::getenv("TMPDIR");
  for (const std::string& candidate : {std::string("/dev/shm"), std::string(tmp ? tmp : "/tmp")}) {
    struct stat other {};
    if (stat(candidate.c_str(), &other) != 0 || other.st_dev == own.st_dev ||
        access(candidate.c_str(), W_OK) != 0)
      continue;
    std::string pattern = candidate + "/vyr-other-XXXXXX";
    // mkdtemp fills in the X's in place, so pattern then holds the real name; a failure moves on
    // to the next candidate.
    if (!mkdtemp(pattern.data())) continue;
    path_ = pattern;
    folder_ = FromFsPath(path_) + "/";
    return;
  }
  reason_ = "neither /dev/shm nor the temporary folder lies on another file system than the test folder";
}

OtherFileSystemFolder::~OtherFileSystemFolder() {
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace vyr::test
