/*
 * Converts the text items that carry a sheet position into cells, then writes those cells as a
 * workbook through libxlsxwriter. ReportSheetCells settles repeated headings and wrapped texts
 * first, so the writer meets each sheet position once. Rows and columns count from 1 until the
 * library calls, which count from 0. The workbook is built inside a callback that receives a
 * temporary file name and reports success by its return value.
 */
#include "platform/report/ReportWorkbookExport.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <map>
#include <utility>

#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

// The largest sheet a workbook holds.
constexpr int kMaxSheetRows = 1048576;
constexpr int kMaxSheetColumns = 16384;
constexpr double kMaxColumnWidth = 60;

}  // namespace

std::vector<ReportSheetCell> ReportSheetCells(const ReportDocument& document) {
  std::vector<ReportSheetCell> cells;
  // Where each cell went, and the page that filled it: a heading printed on
  // every page is written once, while the further lines of one wrapped text
  // join its cell.
  std::map<std::pair<int, int>, std::pair<std::size_t, std::size_t>> filled;
  for (std::size_t page = 0; page < document.Pages.size(); ++page) {
    for (const PageItem& item : document.Pages[page].Items) {
      if (item.Kind != PageItemKind::Text || item.ExportRow <= 0 || item.ExportColumn <= 0) continue;
      // Headings keep their fixed row; other items move down by their shift, so ExportRow 3 with a
      // shift of 4 lands on row 7.
      const int row = item.OnHeader ? item.ExportRow : item.ExportRow + item.ExportRowShift;
      if (row > kMaxSheetRows || item.ExportColumn > kMaxSheetColumns) continue;
      // Records the index the new cell is about to get, so the push below must follow directly.
      // When the position is already taken, the stored index and page stay as they were.
      const auto [at, added] = filled.try_emplace({row, item.ExportColumn}, cells.size(), page);
      if (added) {
        cells.push_back({row, item.ExportColumn, item.Text, item.SheetNumber, item.SheetFormat});
      } else if (!item.OnHeader || at->second.second == page) {
        // Reached by a further line of ordinary text, or of a heading on the page that first
        // filled the cell; the same heading on a later page is dropped. Joined text no longer
        // stands for a single number, so the cell falls back to text.
        ReportSheetCell& cell = cells[at->second.first];
        cell.Text += "\n" + item.Text;
        cell.Number.reset();
      }
    }
  }
  return cells;
}

bool SaveReportWorkbook(const ReportDocument& document, const std::string& fileName) {
  const std::vector<ReportSheetCell> cells = ReportSheetCells(document);
  return WriteFileThroughTemporary(fileName, [&](const std::string& temporary) {
    lxw_workbook* workbook = workbook_new(temporary.c_str());
    if (workbook == nullptr) return false;
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    if (sheet == nullptr) {
      workbook_close(workbook);
      return false;
    }
    lxw_format* wrapped = workbook_add_format(workbook);
    format_set_text_wrap(wrapped);
    // One format for each number format met; the general one needs none.
    std::map<std::string, lxw_format*> numberFormats;
    // Formats are created once for each distinct string and reused by later cells. A null result
    // means the library's default format.
    const auto numberFormat = [&](const std::string& format) -> lxw_format* {
      if (format.empty()) return nullptr;
      auto [at, added] = numberFormats.try_emplace(format, nullptr);
      if (added) {
        at->second = workbook_add_format(workbook);
        if (at->second != nullptr) format_set_num_format(at->second, Big5ToUtf8(format).c_str());
      }
      return at->second;
    };
    std::map<int, double> widths;
    // Once a write fails, the short-circuit skips the remaining writes, but the loop runs on to
    // the end and the workbook is still closed.
    bool ok = true;
    for (const ReportSheetCell& cell : cells) {
      const auto row = static_cast<lxw_row_t>(cell.Row - 1);
      const auto column = static_cast<lxw_col_t>(cell.Column - 1);
      const bool multiLine = cell.Text.find('\n') != std::string::npos;
      if (cell.Number)
        ok = ok && worksheet_write_number(sheet, row, column, *cell.Number, numberFormat(cell.Format)) ==
                       LXW_NO_ERROR;
      else
        ok = ok && worksheet_write_string(sheet, row, column, Big5ToUtf8(cell.Text).c_str(),
                                          multiLine ? wrapped : nullptr) == LXW_NO_ERROR;
      // A Big5 byte is about one character cell wide, as on the printed page.
      std::size_t longest = 0;
      // Finds the longest line of the cell: "ab\ncdef" measures 2, then 4, and stops when start
      // reaches 8, past the size of 7.
      for (std::size_t start = 0; start <= cell.Text.size();) {
        const std::size_t end = std::min(cell.Text.find('\n', start), cell.Text.size());
        longest = std::max(longest, end - start);
        start = end + 1;
      }
      double& width = widths[cell.Column];
      // A column takes the width of its widest cell plus 2, capped at 60: a longest line of 4
      // bytes asks for 6, and one of 58 or more for the cap.
      width = std::max(width, std::min(static_cast<double>(longest) + 2, kMaxColumnWidth));
    }
    for (const auto& [column, width] : widths)
      worksheet_set_column(sheet, static_cast<lxw_col_t>(column - 1), static_cast<lxw_col_t>(column - 1),
                           width, nullptr);
    // Closing is what writes the file and frees the workbook, so it runs even after a failed cell,
    // and its own error also fails the export.
    const bool closed = workbook_close(workbook) == LXW_NO_ERROR;
    return ok && closed;
  });
}

}  // namespace vyr
