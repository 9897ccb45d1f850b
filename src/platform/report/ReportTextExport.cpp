/*
 * Lays the text items of computed pages out on a character grid and joins the resulting lines into
 * a file. ReportTextLines turns dot positions into rows and columns, and PutTextAtColumn merges
 * each item into its row, later items overwriting earlier ones. Columns are byte offsets, which is
 * why Big5 character boundaries are checked at both ends of an insertion.
 */
#include "platform/report/ReportTextExport.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/system/AtomicFile.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

void PutTextAtColumn(std::string& line, std::size_t column, const std::string& text) {
  const std::size_t end = column + text.size();
  if (line.size() < end) line.resize(end, ' ');
  // Tested before any byte changes, since blanking a lead byte below would shift the boundaries
  // found after it. With a two-byte character at 2 and 3, writing one byte at 2 leaves half of it
  // at 3, which is blanked.
  const bool splitsTail = end < line.size() && !IsBig5CharBoundary(line, end);
  if (!IsBig5CharBoundary(line, column)) line[column - 1] = ' ';
  if (splitsTail) line[end] = ' ';
  line.replace(column, text.size(), text);
}

std::vector<std::string> ReportTextLines(const ReportDocument& document, const TextExportGrid& grid) {
  // The left edge is shared by all pages so that columns line up across them, while the top is
  // taken page by page, dropping each page's upper margin.
  double left = std::numeric_limits<double>::max();
  for (const ReportPage& page : document.Pages)
    for (const PageItem& item : page.Items)
      if (item.Kind == PageItemKind::Text) left = std::min(left, item.X);
  std::vector<std::string> out;
  for (std::size_t p = 0; p < document.Pages.size(); ++p) {
    const ReportPage& page = document.Pages[p];
    double top = std::numeric_limits<double>::max();
    for (const PageItem& item : page.Items)
      if (item.Kind == PageItemKind::Text) top = std::min(top, item.Y);
    std::vector<std::string> lines;
    for (const PageItem& item : page.Items) {
      if (item.Kind != PageItemKind::Text || item.Text.empty()) continue;
      // Rounds to the nearest row: with the default grid, an item half an inch below the top lands
      // on row 3.
      const auto row = static_cast<std::size_t>(std::max(0.0, std::round((item.Y - top) / grid.LineHeight)));
      const auto column =
          static_cast<std::size_t>(std::max(0.0, std::round((item.X - left) / grid.CharWidth)));
      if (lines.size() <= row) lines.resize(row + 1);
      PutTextAtColumn(lines[row], column, item.Text);
    }
    if (p > 0) out.emplace_back();
    for (const std::string& line : lines) out.push_back(TrimRight(line));
  }
  return out;
}

bool SaveReportText(const ReportDocument& document, const std::string& fileName, const TextExportGrid& grid) {
  const std::vector<std::string> lines = ReportTextLines(document, grid);
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return WriteFileAtomically(fileName, text).Ok;
}

}  // namespace vyr
