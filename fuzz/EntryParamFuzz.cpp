// The options file of a secondary work folder (EntryParam.BIN): read into a
// data file's options, set as the editors' state, written back and read
// again (which must give the same options), and one value changed in place
// as a save does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "common/datafile/DataFileContext.h"
#include "formats/datasave/DataFileOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput();
  const std::string folder = fuzz::ScratchSubFolder("entry");
  fuzz::WriteScratchFile("entry/" + std::string(kEntryParamFileName),
                         std::string_view(reinterpret_cast<const char*>(data), size));
  DataFileOptions options;
  if (!LoadEntryParamFile(folder, options)) return 0;
  // What is written is what the next load reads: an option lost here is a
  // setting of the data file lost on its next opening.
  if (ParseEntryParamText(EntryParamText(options)) != options) std::abort();
  ApplyDataFileOptions(options);
  if (CurrentDataFileOptions() != options) std::abort();
  UpdateEntryParamValue(folder, "DataTables", "MasterForms/VYRIStarter.DBT");
  UpdateEntryParamValue(folder, "PrintUnderLine", "No");
  return 0;
}
