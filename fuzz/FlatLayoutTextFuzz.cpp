// Layout texts of the flat EDI messages (ImportLayoutText): the input's
// lines imported into EDIApp as a customs layout and as an interface-file
// layout of the export formats, and the rows each import left written back
// as a layout text. The layout tables are emptied before each input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "common/files/TextFiles.h"
#include "edi/flat/EDILayout.h"
#include "edi/flat/LayoutText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput(fuzz::MakeMainDatabase);
  fuzz::EmptyTables({"EDIApp", "EDIMsg", "ExpMsg"});
  const std::vector<std::string> lines =
      SplitTextLines(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const bool flatMode : {false, true}) {
    const LayoutImport imported = ImportLayoutText(lines, flatMode);
    if (imported.Code.empty()) continue;
    BuildLayoutText(imported.Code, imported.Title, flatMode, LoadLayoutRows(imported.Code));
  }
  return 0;
}
