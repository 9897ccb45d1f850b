// The text-import readers: an input of two files, a conversion table and the
// source it converts, imported by the reader the table's type names (the
// line, record, page-layout, line-code, spreadsheet and PDF-text readers and
// the Word readers' text source) into a fresh working set of the starter
// master form. The source is named ".TXT", so no outside converter runs;
// tables with the keywords that move the source or write or read files of
// their own naming are passed over, so that no input reaches a file outside
// the scratch folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "common/Global.h"
#include "exchange/import/dispatch/ImportDispatcher.h"
#include "exchange/import/dtx/ImportContext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput([] {
    fuzz::LoadStarterMasterForm();
    fuzz::MakeMainDatabase();
  });
  const std::vector<std::string_view> files = fuzz::SplitFiles(data, size, 2);
  if (fuzz::NamesOutsideFiles(files[0])) return -1;
  fuzz::ImportInput input;
  if (!fuzz::PrepareImportInput(files, "import", "SOURCE.TXT", input)) return 0;
  ImportContext context = HeadlessImportContext(Global.WorkDataPath);
  context.TargetFolder = input.Folder;
  ImportRequest request;
  request.Source = input.Source;
  request.DtxFile = input.Dtx;
  request.ShowMessages = false;
  std::string message;
  ImportByDTXType(context, CheckDTXOptions(input.Dtx), request, message);
  return 0;
}
