// Sub-form libraries (.DBL), read into freshly emptied library tables.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "common/Global.h"
#include "formats/sublibrary/SubLibraryReader.h"
#include "formats/sublibrary/SubLibraryTables.h"

// Writes the input to a scratch file, has CreateDBLTables prepare the library tables, then has
// ReadDBLFile read the file into them. Both calls must name the same folder, whose database the
// StartInput callback keeps in memory.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput([] { fuzz::KeepFolderDatabaseInMemory(Global.WorkLibraryPath); });
  const std::string path =
      fuzz::WriteScratchFile("FUZZ.DBL", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string folder = Global.WorkLibraryPath;
  CreateDBLTables(folder);
  ReadDBLFile(path, folder);
  return 0;
}
