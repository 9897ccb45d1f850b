// Spreadsheet export of computed report pages: every text item that carries
// a cell (its export row and column) goes into one sheet of an XLSX
// workbook. Heading items land once at their cell; the items of the detail
// rows go one sheet row per printed row, starting at their own cell.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/report/ReportDocument.h"

namespace vyr {

struct ReportSheetCell {
  int Row = 0;       // 1-based
  int Column = 0;    // 1-based
  std::string Text;  // Big5; the lines of a wrapped text joined by line feeds
  // A cell that shows a number: written as that number in its format, so
  // that the sheet can add it up; the text is what the page printed.
  std::optional<double> Number;
  std::string Format;  // Big5; empty: the general format
};

// The cells of the pages, in the order first met. Items without a cell are
// left out. A heading item repeated on later pages keeps its first text; a
// row item lands its shift below its cell: the n-th detail row n - 1 rows,
// a sum under the rows it adds up, and the rows after it further down.
std::vector<ReportSheetCell> ReportSheetCells(const ReportDocument& document);

// Writes the cells into a workbook of one sheet through a temporary file,
// numbers as numbers in their format and everything else as text;
// false when the file cannot be written (the previous file stays).
bool SaveReportWorkbook(const ReportDocument& document, const std::string& fileName);

}  // namespace vyr
