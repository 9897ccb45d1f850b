// Text files of the field map XNoMap2 (ImportFieldMapFile), in the current
// and the older layout: every kind the file names replaced in the table, and
// the rows each kind then holds written back as its export text and parsed
// again. The field map is emptied before each input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "edi/etrade/FieldMap.h"
#include "platform/system/Clock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput(fuzz::MakeMainDatabase);
  fuzz::EmptyTables({"XNoMap2"});
  const std::string file =
      fuzz::WriteScratchFile("XNoMap2.TXT", std::string_view(reinterpret_cast<const char*>(data), size));
  std::string error;
  const FieldMapImport imported = ImportFieldMapFile(file, error);
  for (const auto& [mode, rows] : imported.Kinds) {
    const std::string text = FieldMapExportText(mode, ReadFieldMapRows(mode), Now());
    ParseFieldMapText(text);
    FieldMapBodyChoice(rows);
  }
  return 0;
}
