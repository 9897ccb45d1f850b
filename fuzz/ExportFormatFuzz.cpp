// Text forms of the export formats (LoadFormatsFromFile): each block read
// into ExpMsg and ExpApp, and every format it left written back as the text
// form and read again. The format tables are emptied before each input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "common/files/TextFiles.h"
#include "exchange/export/ExportFormatText.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput(fuzz::MakeMainDatabase);
  fuzz::EmptyTables({"ExpMsg", "ExpApp"});
  const std::string file =
      fuzz::WriteScratchFile("ExportDT.TXT", std::string_view(reinterpret_cast<const char*>(data), size));
  std::string code;
  LoadFormatsFromFile(file, code);
  std::vector<std::string> codes;
  Query formats;
  formats.SetSQL("Select `Code` From `ExpMsg`");
  formats.Open();
  for (formats.First(); !formats.Eof(); formats.Next())
    codes.push_back(formats.FieldByName("Code").AsString());
  const std::vector<std::string> lines = ExportFormatTextLines(codes, Now());
  if (lines.empty()) return 0;
  SaveStringsWithPrompt(lines, file);
  LoadFormatsFromFile(file, code);
  return 0;
}
