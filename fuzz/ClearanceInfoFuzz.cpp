// The clearance information of the EDI sender programs: the release rows of
// a response table (Main/RSPNDOCS.DBF of an EDI folder, a memo file after the
// separator line) written into the file registry of the main database,
// whose row of the declaration starts each input without a date or way.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "common/Global.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "shell/settings/ClearanceInfo.h"

namespace {

constexpr const char* kDeclarationNo = "AA  BB12345678";

// The main database with one registered data file of the declaration.
void RegisterDeclaration() {
  vyr::fuzz::MakeMainDatabase();
  vyr::Table registry("FileMgr", vyr::Global.DatabasePath);
  registry.Open();
  registry.Append();
  registry.FieldByName("FilePath").SetAsString(vyr::Global.WorkRootPath);
  registry.FieldByName("FileName").SetAsString("A1234");
  registry.FieldByName("OPName").SetAsString("fuzz");
  registry.FieldByName("AppNo").SetAsString(kDeclarationNo);
  registry.Post();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput(RegisterDeclaration);
  FindDatabase("")->Conn().Execute("UPDATE FileMgr SET IEDate = NULL, AppWay = NULL");
  fuzz::WriteLegacyTableFiles(fuzz::SplitFiles(data, size, 2), "edi/Main", "RSPNDOCS", true);
  const std::string folder = fuzz::ScratchFolder() + "edi/";
  Global.CompanyEdiPaths[0].Folder = folder;
  Global.CompanyEdiCount = 1;
  Global.EDIPaths = {folder};
  ReadClearanceInformation();
  return 0;
}
