// A scratch folder on another file system than a given folder, for the moves
// that must copy across file systems.
#pragma once

#include <filesystem>
#include <string>

namespace vyr::test {

// Made in /dev/shm or the temporary folder, whichever lies on another file
// system than beside; removed with its contents when the object goes.
class OtherFileSystemFolder {
 public:
  explicit OtherFileSystemFolder(const std::filesystem::path& beside);
  ~OtherFileSystemFolder();
  OtherFileSystemFolder(const OtherFileSystemFolder&) = delete;
  OtherFileSystemFolder& operator=(const OtherFileSystemFolder&) = delete;

  // The folder as a Big5 text ending with "/"; empty when none could be had.
  const std::string& Folder() const { return folder_; }
  // Why there is none, for the test's skip.
  const std::string& Reason() const { return reason_; }

 private:
  std::filesystem::path path_;
  std::string folder_;
  std::string reason_;
};

}  // namespace vyr::test
