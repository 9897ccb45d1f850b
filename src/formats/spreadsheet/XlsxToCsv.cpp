// The .XLSX reader: every row from the sheet's first to its last written
// with the cells it has.
#include <string>
#include <vector>

#include "common/files/FileHelpers.h"
#include "common/text/NumberTexts.h"
#include "formats/spreadsheet/SheetCsvText.h"
#include "formats/spreadsheet/SheetToCsv.h"
#include "formats/spreadsheet/XlsxWorkbook.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

using spreadsheet::XlsxCell;
using spreadsheet::XlsxCellKind;

// A time of day as the sheet shows it: hours, minutes and seconds.
std::string TimeCellText(double serial) {
  const double fraction = serial - static_cast<double>(static_cast<long long>(serial));
  long long seconds = static_cast<long long>(fraction * 86400.0 + 0.5) % 86400;
  char text[16];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

std::string XlsxCellText(const XlsxCell& cell) {
  switch (cell.Kind) {
    case XlsxCellKind::Text: return spreadsheet::CleanCellText(Utf8ToBig5(cell.Text), false);
    case XlsxCellKind::Number:
      return cell.Percent ? GeneralFloatText(cell.Number * 100) + "%" : GeneralFloatText(cell.Number);
    case XlsxCellKind::Date: return spreadsheet::ShownDateCellText(cell.Number);
    case XlsxCellKind::Time:
      return cell.Number >= 1 ? spreadsheet::ShownDateCellText(cell.Number) : TimeCellText(cell.Number);
    default: return {};
  }
}

}  // namespace

bool ConvertXLSXToCSV(const std::string& source, const std::string& sheetSpec, const std::string& csvFile,
                      std::string& message) {
  message.clear();
  if (!LocalFileExists(source)) {
    message = spreadsheet::MissingWorkbookMessage(source);
    return false;
  }
  spreadsheet::XlsxWorkbook workbook;
  if (!workbook.Open(source)) {
    message = spreadsheet::WorkbookFailedMessage(source, workbook.Error());
    return false;
  }
  std::vector<std::string> names;
  for (const std::string& name : workbook.SheetNames()) names.push_back(Utf8ToBig5(name));
  int index = 0;
  if (!spreadsheet::ChooseSheet(sheetSpec, names, index, message)) return false;
  std::vector<spreadsheet::XlsxRow> rows;
  if (!workbook.ReadSheet(index, rows)) {
    message = spreadsheet::WorkbookFailedMessage(source, workbook.Error());
    return false;
  }
  std::vector<std::string> lines;
  std::vector<std::string> values;
  for (spreadsheet::XlsxRow& row : rows) {
    // Rows the sheet leaves out between two written rows are empty lines.
    const int first = rows.front().Index;
    while (static_cast<int>(lines.size()) < row.Index - first) lines.emplace_back();
    values.clear();
    for (const XlsxCell& cell : row.Cells) values.push_back(XlsxCellText(cell));
    lines.push_back(spreadsheet::CsvRowLine(values));
    // The cells of a written line are let go at once: the sheet and its text
    // are never held twice over.
    std::vector<XlsxCell>().swap(row.Cells);
  }
  return spreadsheet::SaveCsvLines(lines, csvFile, message);
}

}  // namespace vyr
