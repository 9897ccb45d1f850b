// Zip archives (UnzipFileToFolder): the input unpacked into a folder emptied
// for each input, as update packages and imported archives are.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "common/files/Unzip.h"
#include "platform/system/FileSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput();
  const std::string path =
      fuzz::WriteScratchFile("FUZZ.zip", std::string_view(reinterpret_cast<const char*>(data), size));
  std::error_code ignored;
  std::filesystem::remove_all(ToFsPath(fuzz::ScratchFolder() + "unzipped"), ignored);
  UnzipFileToFolder(path, fuzz::ScratchSubFolder("unzipped"));
  return 0;
}
