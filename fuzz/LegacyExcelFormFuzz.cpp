// Excel forms kept as old .XLS workbooks (ReadLegacyExcelSheets): every
// sheet read as an export template, copied into an output workbook with its
// rows repeated below as a block of the template, and the workbook written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "print/office/ExcelExport.h"
#include "print/office/ExcelTemplateSheets.h"
#include "print/office/LegacyExcelSheets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput();
  const std::string path =
      fuzz::WriteScratchFile("FORM.XLS", std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<ExcelSheet> sheets;
  if (!ReadLegacyExcelSheets(path, sheets)) return 0;
  std::vector<ExcelSheet> workbook;
  for (const ExcelSheet& sheet : sheets) {
    bool fresh = false;
    const std::size_t at = CopyTemplateSheet(sheet, workbook, sheet.Name, fresh);
    CopyExcelRows(sheet, 1, sheet.LastRow, workbook[at], sheet.LastRow + 1);
  }
  WriteExcelSheets(fuzz::ScratchFolder() + "OUT.XLSX", workbook);
  return 0;
}
