#include "exchange/import/dispatch/ScratchFile.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "common/datafile/DataFilePaths.h"

namespace vyr {

namespace {

std::string TemporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

}  // namespace

ScratchFile::ScratchFile(const std::string& nameEnd) {
  // Only ASCII reaches the file system here: the path goes back to callers
  // as Big5 text, which is the same bytes only for ASCII.
  std::string end = NameOfPath(nameEnd);
  for (char& c : end)
    if (static_cast<unsigned char>(c) >= 0x80 || c == ' ') c = '_';
  std::string pattern = TemporaryFolder() + "/vyr-XXXXXX-" + end;
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int suffix = static_cast<int>(end.size()) + 1;
  const int fd = ::mkstemps(name.data(), suffix);
  if (fd < 0) return;
  ::close(fd);
  path_ = name.data();
}

ScratchFile::~ScratchFile() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

ScratchFolder::ScratchFolder() {
  std::string pattern = TemporaryFolder() + "/vyr-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) != nullptr) path_ = name.data();
}

ScratchFolder::~ScratchFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace vyr
