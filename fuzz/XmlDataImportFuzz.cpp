// The XML data import: an input of two files, an XML conversion table and
// the data file it reads, walked element by element into a fresh working set
// of the starter master form. An attachment lands in the scratch folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "common/Global.h"
#include "exchange/import/dtx/ImportContext.h"
#include "exchange/import/xml/XmlDataImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput([] {
    fuzz::LoadStarterMasterForm();
    fuzz::MakeMainDatabase();
  });
  const std::vector<std::string_view> files = fuzz::SplitFiles(data, size, 2);
  fuzz::ImportInput input;
  if (!fuzz::PrepareImportInput(files, "xmlimport", "DATA.XML", input)) return 0;
  ImportContext context = HeadlessImportContext(Global.WorkDataPath);
  std::string message;
  LoadDTXTree(context, input.Source, input.Dtx, false, message);
  return 0;
}
