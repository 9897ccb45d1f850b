// Container numbers taken over from another system's table: the input as a
// dBASE and as a Paradox table (a memo file after the separator line), its
// rows matched to a declaration by its number or by its clearance and
// shipping-order numbers, into an empty container list and into one that
// already holds a container (whose question is answered no).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "editors/entry/ContainerImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput();
  const std::vector<std::string_view> files = fuzz::SplitFiles(data, size, 2);
  ContainerImportSettings settings;
  settings.AppNo = "DECLNO";
  settings.RegCode = "REGNO";
  settings.SONo = "SONO";
  settings.Container = "CTNNO";
  settings.Style = "STYLE";
  settings.By = "LOADBY";
  settings.Qty = "QTY";
  settings.QtyUnit = "UNIT";
  const ContainerDeclarationKeys keys{"AA  BB12345678", "R1", "S1"};
  for (const bool dbase : {true, false}) {
    settings.DBase = fuzz::WriteLegacyTableFiles(files, "containers", "CTN", dbase);
    ImportContainerNumbers(settings, keys, {});
    ImportContainerNumbers(settings, keys, {"ABCU1234565"});
  }
  return 0;
}
