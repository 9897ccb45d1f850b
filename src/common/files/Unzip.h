// Unpacking .Zip archives (update packages, imported archives) into a folder.
#pragma once

#include <functional>
#include <string>

namespace vyr {

struct UnzipResult {
  bool Ok = false;
  std::string Error;  // Big5: why the archive or one of its entries failed
  int Files = 0;      // files written
};

// Unpacks every entry of zipFile into folder (a trailing delimiter is
// ignored), creating sub-folders and replacing files of the same name; each
// file is written through a temporary name. progressStep, when given, is
// called once per entry. An archive with an entry whose name would land
// outside the folder (an absolute name, a drive, "..") is refused as a whole
// before anything is written. Entry names are Big5 unless the archive marks
// them as UTF-8.
UnzipResult UnzipFileToFolder(const std::string& zipFile, const std::string& folder,
                              const std::function<void()>& progressStep = {});

}  // namespace vyr
