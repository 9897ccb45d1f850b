// Table backup files (.json), restored into the program's local database as
// the restore screen does. A file may rebuild any table it names, so later
// inputs meet the tables earlier ones left.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/db/Database.h"
#include "platform/system/FileSystem.h"
#include "shell/backup/BackupFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput(fuzz::MakeMainDatabase);
  const std::string folder = fuzz::ScratchSubFolder("backup");
  fuzz::WriteScratchFile("backup/FuzzRows.json", std::string_view(reinterpret_cast<const char*>(data), size));
  RestoreFromBackupFiles(*FindDatabase(""), folder, {});
  return 0;
}
