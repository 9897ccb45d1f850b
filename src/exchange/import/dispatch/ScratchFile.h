// A scratch file of this process: a unique name in the temporary folder,
// removed when the object goes, so two imports running at once never share
// one (the converters' text files, the per-sheet conversion tables).
#pragma once

#include <string>

namespace vyr {

class ScratchFile {
 public:
  // A new empty file whose name ends with the given name (its folder part
  // dropped); Path() is empty when none could be made.
  explicit ScratchFile(const std::string& nameEnd);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// A scratch folder of this process, removed with its files when the object goes.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Empty when none could be made.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace vyr
