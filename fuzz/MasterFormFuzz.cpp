// Master forms (.DBT), loaded as the program loads one: empty tables, the
// built-in codes, then the file with the tax fields and the error messages on.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormTables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput([] { fuzz::KeepFolderDatabaseInMemory(Global.WorkMainPath); });
  const std::string path =
      fuzz::WriteScratchFile("FUZZ.DBT", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string folder = Global.WorkMainPath;
  CreateDBTTables(folder);
  FillCB2F0Defaults(folder);
  ReadDBTFile(path, folder, true, true);
  return 0;
}
