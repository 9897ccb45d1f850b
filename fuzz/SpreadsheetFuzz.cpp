// Workbooks (ConvertSheetToCSV): the input read as an .XLS and as an .XLSX
// workbook, its first sheet, its second and a sheet by name each written as
// CSV text and read back field by field; and the .XLSX input read as the
// workbook of an Excel form (ReadExcelSheets).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "common/files/TextFiles.h"
#include "formats/spreadsheet/SheetToCsv.h"
#include "print/office/ExcelExport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string csv = fuzz::ScratchFolder() + "SHEET.CSV";
  for (const char* name : {"FUZZ.XLS", "FUZZ.XLSX"}) {
    const std::string path = fuzz::WriteScratchFile(name, bytes);
    for (const char* sheet : {"", "2", "\"Sheet1\""}) {
      std::string message;
      if (!ConvertSheetToCSV(path, sheet, csv, true, message)) continue;
      std::vector<std::string> lines;
      LoadTextLines(csv, lines);
      for (const std::string& line : lines)
        for (int field = 1; field <= 3; ++field) GetCSVField(line, field);
    }
  }
  std::vector<ExcelSheet> sheets;
  ReadExcelSheets(fuzz::ScratchFolder() + "FUZZ.XLSX", sheets);
  return 0;
}
