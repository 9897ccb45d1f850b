// The .XLS reader: a BIFF workbook read through freexl, the sheet's used
// range written row by row.
#include <freexl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/files/FileHelpers.h"
#include "common/text/NumberTexts.h"
#include "formats/spreadsheet/SheetCsvText.h"
#include "formats/spreadsheet/SheetToCsv.h"
#include "formats/spreadsheet/XlsDates.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

struct XlsCloser {
  void operator()(const void* handle) const { freexl_close(handle); }
};
using XlsHandle = std::unique_ptr<const void, XlsCloser>;

std::string XlsCellText(const FreeXL_CellValue& cell) {
  switch (cell.type) {
    case FREEXL_CELL_INT: return std::to_string(cell.value.int_value);
    case FREEXL_CELL_DOUBLE: return GeneralFloatText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
      return spreadsheet::CleanCellText(Utf8ToBig5(cell.value.text_value ? cell.value.text_value : ""), true);
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
      return spreadsheet::DateCellText(
          XlsDateTextSerial(cell.value.text_value ? cell.value.text_value : "", cell.type));
    default: return {};
  }
}

bool CellIsEmpty(const FreeXL_CellValue& cell) { return cell.type == FREEXL_CELL_NULL; }

}  // namespace

bool ConvertXLSToCSV(const std::string& source, const std::string& sheetSpec, const std::string& csvFile,
                     std::string& message) {
  message.clear();
  if (!LocalFileExists(source)) {
    message = spreadsheet::MissingWorkbookMessage(source);
    return false;
  }
  const void* raw = nullptr;
  if (freexl_open(ToFsPath(source).c_str(), &raw) != FREEXL_OK) {
    if (raw != nullptr) freexl_close(raw);
    message = spreadsheet::OpenWorkbookFailedMessage();
    return false;
  }
  const XlsHandle workbook(raw);
  unsigned int sheetCount = 0;
  if (freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK) {
    message = spreadsheet::OpenWorkbookFailedMessage();
    return false;
  }
  std::vector<std::string> names;
  for (unsigned short i = 0; i < sheetCount; ++i) {
    const char* name = nullptr;
    freexl_get_worksheet_name(raw, i, &name);
    names.push_back(Utf8ToBig5(name ? name : ""));
  }
  int index = 0;
  if (!spreadsheet::ChooseSheet(sheetSpec, names, index, message)) return false;
  unsigned int rows = 0;
  unsigned short columns = 0;
  if (freexl_select_active_worksheet(raw, static_cast<unsigned short>(index)) != FREEXL_OK ||
      freexl_worksheet_dimensions(raw, &rows, &columns) != FREEXL_OK) {
    message = spreadsheet::OpenWorkbookFailedMessage();
    return false;
  }
  // The used range: from the first to the last row and column that hold a cell.
  unsigned int firstRow = rows, lastRow = 0;
  unsigned short firstColumn = columns, lastColumn = 0;
  FreeXL_CellValue cell;
  for (unsigned int row = 0; row < rows; ++row)
    for (unsigned short column = 0; column < columns; ++column) {
      if (freexl_get_cell_value(raw, row, column, &cell) != FREEXL_OK || CellIsEmpty(cell)) continue;
      firstRow = std::min(firstRow, row);
      lastRow = std::max(lastRow, row);
      firstColumn = std::min(firstColumn, column);
      lastColumn = std::max(lastColumn, column);
    }
  std::vector<std::string> lines;
  std::vector<std::string> values;
  for (unsigned int row = firstRow; row <= lastRow && firstRow < rows; ++row) {
    values.clear();
    for (unsigned short column = firstColumn; column <= lastColumn; ++column) {
      const bool read = freexl_get_cell_value(raw, row, column, &cell) == FREEXL_OK;
      values.push_back(read ? XlsCellText(cell) : std::string());
    }
    lines.push_back(spreadsheet::CsvRowLine(values));
  }
  return spreadsheet::SaveCsvLines(lines, csvFile, message);
}

}  // namespace vyr
