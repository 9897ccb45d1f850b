// The response-document table the customs EDI sender programs keep
// (Main/RSPNDOCS.DBF of a company EDI folder, a memo file after the
// separator line): the newest response to a declaration, as the sea and the
// air edition and an edition of neither ask for it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "common/Global.h"
#include "common/messages/CustomsResponses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput();
  fuzz::WriteLegacyTableFiles(fuzz::SplitFiles(data, size, 2), "edi/Main", "RSPNDOCS", true);
  Global.CompanyEdiPaths[0].Folder = fuzz::ScratchFolder() + "edi/";
  Global.CompanyEdiCount = 1;
  std::string folder;
  FindResponseDocsFolder(folder);
  for (const auto& [sea, air] : {std::pair{true, false}, std::pair{false, true}, std::pair{false, false}}) {
    Global.SeaEdition = sea;
    Global.AirEdition = air;
    std::string status;
    TDateTime statusDate = 0;
    ReadCustomsResponseStatus("AA  BB12345678", status, statusDate);
  }
  return 0;
}
