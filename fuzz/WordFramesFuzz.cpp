// The Word readers: an input of two files, a conversion table and a Word
// document (a zip input as the DOCX itself, any other as its document part),
// converted by the frames converter (R), in its tab-stop layout too, and by
// the Word reader in its three modes (WT paragraphs, WB tabbed table rows,
// WX CSV lines), each imported with the table into a fresh working set of
// the starter master form. Tables with keywords that move the source or name
// files of their own are passed over, so that no input leaves its scratch
// folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "common/Global.h"
#include "exchange/import/convert/WordFrames.h"
#include "exchange/import/dispatch/ImportDispatcher.h"
#include "exchange/import/dtx/ImportContext.h"
#include "exchange/import/sheet/SheetReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput([] {
    fuzz::LoadStarterMasterForm();
    fuzz::MakeMainDatabase();
    InstallSheetReader();
  });
  const std::vector<std::string_view> files = fuzz::SplitFiles(data, size, 2);
  if (fuzz::NamesOutsideFiles(files[0])) return -1;
  fuzz::ImportInput input;
  if (!fuzz::PrepareImportInput(files, "word", "SOURCE.DOCX", input)) return 0;
  const std::string_view document = files.size() > 1 ? files[1] : std::string_view();
  if (!document.starts_with("PK")) fuzz::WriteDocxOfPart(input.Source, document);

  WordFramesRequest tabStops;
  tabStops.Source = input.Source;
  tabStops.TextFile = input.Folder + "TABS.TXT";
  tabStops.DtxFile = input.Dtx;
  tabStops.TabStops = true;
  std::string message;
  ConvertWordFramesHeadless(tabStops, message);

  ImportContext context = HeadlessImportContext(Global.WorkDataPath);
  context.TargetFolder = input.Folder;
  ImportRequest request;
  request.Source = input.Source;
  request.DtxFile = input.Dtx;
  request.ShowMessages = false;
  DtxOptions options = CheckDTXOptions(input.Dtx);
  for (const char* type : {"R", "WT", "WB", "WX"}) {
    options.Type = type;
    ImportByDTXType(context, options, request, message);
  }
  return 0;
}
