#include "print/office/LegacyExcelSheets.h"

#include <freexl.h>

#include <algorithm>
#include <memory>

#include "formats/spreadsheet/XlsDates.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

struct LegacyWorkbookCloser {
  void operator()(const void* handle) const { freexl_close(handle); }
};

// The cell as the export's definitions hold it; false for an empty cell.
bool LegacyCell(const FreeXL_CellValue& read, ExcelCell& cell) {
  switch (read.type) {
    case FREEXL_CELL_INT:
      cell.IsNumber = true;
      cell.Number = read.value.int_value;
      return true;
    case FREEXL_CELL_DOUBLE:
      cell.IsNumber = true;
      cell.Number = read.value.double_value;
      return true;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
      cell.Text = Utf8ToBig5(read.value.text_value ? read.value.text_value : "");
      cell.KeepAsText = true;
      return true;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
      cell.IsNumber = true;
      cell.Number = XlsDateTextSerial(read.value.text_value ? read.value.text_value : "", read.type);
      return true;
    default: return false;
  }
}

}  // namespace

bool ReadLegacyExcelSheets(const std::string& path, std::vector<ExcelSheet>& sheets) {
  const void* raw = nullptr;
  if (freexl_open(ToFsPath(path).c_str(), &raw) != FREEXL_OK) {
    if (raw != nullptr) freexl_close(raw);
    return false;
  }
  const std::unique_ptr<const void, LegacyWorkbookCloser> workbook(raw);
  unsigned int sheetCount = 0;
  if (freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK) return false;
  sheets.clear();
  for (unsigned short index = 0; index < sheetCount; ++index) {
    ExcelSheet sheet;
    const char* name = nullptr;
    freexl_get_worksheet_name(raw, index, &name);
    sheet.Name = Utf8ToBig5(name ? name : "");
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(raw, index) != FREEXL_OK ||
        freexl_worksheet_dimensions(raw, &rows, &columns) != FREEXL_OK)
      return false;
    for (unsigned int row = 0; row < rows; ++row)
      for (unsigned short column = 0; column < columns; ++column) {
        FreeXL_CellValue read;
        ExcelCell cell;
        if (freexl_get_cell_value(raw, row, column, &read) != FREEXL_OK || !LegacyCell(read, cell)) continue;
        const int r = static_cast<int>(row) + 1, c = column + 1;
        sheet.Rows[r][c] = std::move(cell);
        sheet.LastRow = std::max(sheet.LastRow, r);
        sheet.LastColumn = std::max(sheet.LastColumn, c);
      }
    sheets.push_back(std::move(sheet));
  }
  return true;
}

}  // namespace vyr
