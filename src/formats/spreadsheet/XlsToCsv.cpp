// The .XLS reader: a BIFF workbook read through freexl (in a child process),
// the sheet's used range written row by row.
#include <freexl.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/files/FileHelpers.h"
#include "common/text/NumberTexts.h"
#include "formats/spreadsheet/SheetCsvText.h"
#include "formats/spreadsheet/SheetToCsv.h"
#include "formats/spreadsheet/XlsCells.h"
#include "formats/spreadsheet/XlsDates.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

// freexl hands dates and times over as text, so they go back through their serial number to be
// written in the same form as other sheet dates. A type without a case here gives an empty value.
std::string XlsCellText(const XlsCell& cell) {
  switch (cell.Type) {
    case FREEXL_CELL_INT: return std::to_string(cell.Integer);
    case FREEXL_CELL_DOUBLE: return GeneralFloatText(cell.Number);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: return spreadsheet::CleanCellText(Utf8ToBig5(cell.Text), true);
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: return spreadsheet::DateCellText(XlsDateTextSerial(cell.Text.c_str(), cell.Type));
    default: return {};
  }
}

}  // namespace

bool ConvertXLSToCSV(const std::string& source, const std::string& sheetSpec, const std::string& csvFile,
                     std::string& message) {
  message.clear();
  if (!LocalFileExists(source)) {
    message = spreadsheet::MissingWorkbookMessage(source);
    return false;
  }
  std::vector<XlsSheetCells> sheets;
  if (!ReadXlsWorkbookCells(source, sheets)) {
    message = spreadsheet::OpenWorkbookFailedMessage();
    return false;
  }
  std::vector<std::string> names;
  // In Big5 before the choice, since ChooseSheet compares and reports in the program's own
  // encoding.
  for (const XlsSheetCells& sheet : sheets) names.push_back(Utf8ToBig5(sheet.Name));
  int index = 0;
  if (!spreadsheet::ChooseSheet(sheetSpec, names, index, message)) return false;
  if (index < 0 || static_cast<std::size_t>(index) >= sheets.size()) {
    message = spreadsheet::OpenWorkbookFailedMessage();
    return false;
  }
  const XlsSheetCells& sheet = sheets[static_cast<std::size_t>(index)];
  // The used range: from the first to the last row and column that hold a cell.
  unsigned int firstRow = sheet.Rows, lastRow = 0;
  // Both ranges start inside out, so the first cell sets both ends. With cells at B3 and D4 only,
  // rows run from 2 to 3 and columns from 1 to 3: two lines of three values. A sheet without cells
  // leaves firstRow at sheet.Rows, which the row loop tests in order to write nothing.
  unsigned short firstColumn = sheet.Columns, lastColumn = 0;
  std::map<std::pair<unsigned, unsigned short>, const XlsCell*> cells;
  for (const XlsCell& cell : sheet.Cells) {
    firstRow = std::min(firstRow, cell.Row);
    lastRow = std::max(lastRow, cell.Row);
    firstColumn = std::min(firstColumn, cell.Column);
    lastColumn = std::max(lastColumn, cell.Column);
    // Points into sheets, which must stay unchanged until the lines are made. When a position
    // comes twice, the later cell counts.
    cells[{cell.Row, cell.Column}] = &cell;
  }
  std::vector<std::string> lines;
  std::vector<std::string> values;
  for (unsigned int row = firstRow; row <= lastRow && firstRow < sheet.Rows; ++row) {
    values.clear();
    for (unsigned short column = firstColumn; column <= lastColumn; ++column) {
      const auto found = cells.find({row, column});
      // A position without a cell still takes an empty value; otherwise the values after it would
      // move to the left.
      values.push_back(found == cells.end() ? std::string() : XlsCellText(*found->second));
    }
    lines.push_back(spreadsheet::CsvRowLine(values));
  }
  return spreadsheet::SaveCsvLines(lines, csvFile, message);
}

}  // namespace vyr
