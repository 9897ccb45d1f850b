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
#include "common/files/FileHelpers.h"
#include "exchange/import/dtx/ImportContext.h"
#include "exchange/import/xml/XmlDataImport.h"
#include "formats/datafile/WorkTables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput([] {
    fuzz::LoadStarterMasterForm();
    fuzz::MakeMainDatabase();
  });
  const std::vector<std::string_view> files = fuzz::SplitFiles(data, size, 2);
  const std::string folder = fuzz::ScratchSubFolder("xmlimport");
  ClearWorkFolder(folder);
  const std::string dtx = fuzz::WriteScratchFile("xmlimport/FUZZ.DTX", files[0]);
  const std::string source = fuzz::WriteScratchFile("xmlimport/DATA.XML", files.size() > 1 ? files[1] : "");
  const std::string work = Global.WorkDataPath;
  ClearWorkFolder(work);
  if (!datafile::MakeWorkTables(work, false, false)) return 0;
  ImportContext context = HeadlessImportContext(work);
  std::string message;
  LoadDTXTree(context, source, dtx, false, message);
  return 0;
}
