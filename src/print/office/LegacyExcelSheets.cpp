#include "print/office/LegacyExcelSheets.h"

#include <freexl.h>

#include <algorithm>
#include <utility>

#include "formats/spreadsheet/XlsCells.h"
#include "formats/spreadsheet/XlsDates.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

// The cell as the export's definitions hold it; false for an empty cell.
bool LegacyCell(const XlsCell& read, ExcelCell& cell) {
  switch (read.Type) {
    case FREEXL_CELL_INT:
      cell.IsNumber = true;
      cell.Number = static_cast<double>(read.Integer);
      return true;
    case FREEXL_CELL_DOUBLE:
      cell.IsNumber = true;
      cell.Number = read.Number;
      return true;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
      cell.Text = Utf8ToBig5(read.Text);
      cell.KeepAsText = true;
      return true;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
      cell.IsNumber = true;
      cell.Number = XlsDateTextSerial(read.Text.c_str(), read.Type);
      return true;
    default: return false;
  }
}

}  // namespace

bool ReadLegacyExcelSheets(const std::string& path, std::vector<ExcelSheet>& sheets) {
  std::vector<XlsSheetCells> read;
  if (!ReadXlsWorkbookCells(path, read)) return false;
  sheets.clear();
  for (const XlsSheetCells& readSheet : read) {
    ExcelSheet sheet;
    sheet.Name = Utf8ToBig5(readSheet.Name);
    for (const XlsCell& readCell : readSheet.Cells) {
      ExcelCell cell;
      if (!LegacyCell(readCell, cell)) continue;
      const int r = static_cast<int>(readCell.Row) + 1, c = readCell.Column + 1;
      sheet.Rows[r][c] = std::move(cell);
      sheet.LastRow = std::max(sheet.LastRow, r);
      sheet.LastColumn = std::max(sheet.LastColumn, c);
    }
    sheets.push_back(std::move(sheet));
  }
  return true;
}

}  // namespace vyr
