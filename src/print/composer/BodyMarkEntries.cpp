// The marks printed after the body ("M" fills columns one after another,
// "m" rows of columns), once the items and the entries below them are done;
// each goes on from the line where the last page stopped.
#include <algorithm>
#include <cmath>

#include "print/composer/ColumnWidths.h"
#include "print/composer/FormComposition.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/FormTemplates.h"
#include "print/composer/PageTable.h"

namespace vyr {

namespace {

bool MarkEntryUnfinished(const BodyAreaEntry& entry) {
  return entry.LinesDone < static_cast<int>(entry.Lines.size());
}

}  // namespace

bool FormComposition::BodyMarksPlaceable() const {
  const std::vector<BodyAreaEntry>& below = DetailEntries[0];
  return !std::any_of(below.begin(), below.end(), MarkEntryUnfinished) &&
         ShipMark.LinesDone >= static_cast<int>(ShipMark.Lines.size());
}

void FormComposition::PlaceBodyMarkEntries() {
  if ((!Resume.empty() && !BodyFinished) || !BodyMarksPlaceable()) return;
  const FormParameters& p = Templates.Params;
  std::vector<BodyAreaEntry>& list = DetailEntries[1];
  for (; BodyMarkIndex < list.size(); ++BodyMarkIndex) {
    BodyAreaEntry& record = list[BodyMarkIndex];
    if (!MarkEntryUnfinished(record)) continue;
    const EntryTemplate* row = CurrentEntryRow(record, EntryView::MDetail);
    if (!row) {
      PassOver(record);
      continue;
    }
    record.Entry->HPos = row->HPos;
    const EntryTemplate& entry = *record.Entry;
    Writers.SetCanvasFont(entry.FontName, false, entry.FontColor, entry.FontStyle, entry.FontSize);
    const double step =
        entry.LineHeight > 0 ? entry.LineHeight : (p.LineHeight > 0 ? p.LineHeight : Writers.LineHeightMM);
    const bool atTop = BodyCursor <= BodyTop;
    double y = BodyCursor;
    if (record.LinesDone == 0 && !atTop) y += p.SpaceLines * step;
    const double bottom = BodyTop + BodyHeight;
    // The columns the free width holds.
    const double x = entry.HPos;
    double width = p.FormWidth - x - 2;
    if (entry.PrintWidth > 0 && entry.PrintWidth <= width) width = entry.PrintWidth;
    const int columns = std::max(1, static_cast<int>(std::lround(width / (record.TextWidth + 2))));
    const double columnWidth = columns > 1 ? width / columns : record.TextWidth;
    const int total = static_cast<int>(record.Lines.size());
    const int groups = record.GroupStarts.empty() ? 0 : static_cast<int>(record.GroupStarts.size()) - 1;
    int rows = static_cast<int>(std::lround((bottom - y) / step));
    // At the top of a page a mark takes a line however short the body.
    if (atTop) rows = std::max(rows, 1);
    int perColumn = CountEntryLinesToPlace(total, record.GroupStarts, rows, columns, record.LinesDone, groups,
                                           p.AddBodyLineNo);
    if (perColumn < 1 && atTop) perColumn = rows;
    if (perColumn < 1) return;
    // The lines a column of the given height takes; a group taller than a
    // whole page is split.
    auto fitting = [&](int height) {
      const int taken =
          CountFittingLines(record.GroupStarts, atTop, height, total, record.LinesDone, groups, atTop);
      return std::min(std::max(taken, atTop ? 1 : 0), total - record.LinesDone);
    };
    double lowest = y;
    auto writeColumn = [&](int column, double top, int count) {
      Pages.CombineMark = "E" + std::to_string(record.EntryNo) + "-" + std::to_string(column + 1);
      Writers.WriteTextLines(record.Lines, record.LinesDone, count, x + column * columnWidth, top, step,
                             entry.Underline, entry.Character, record.Markup);
      record.LinesDone += count;
      lowest = std::max(lowest, top + count * step);
    };
    if (entry.Attribute == "M") {
      for (int column = 0; column < columns && MarkEntryUnfinished(record); ++column) {
        const int count = fitting(perColumn);
        if (count < 1) break;
        writeColumn(column, y, count);
      }
    } else {
      for (bool first = true; MarkEntryUnfinished(record); first = false) {
        int height = CountColumnLines(record.GroupStarts, total, columns, record.LinesDone, groups);
        if (height < 1 || y + height * step > bottom + 0.001) {
          // A row at the top of a page takes the whole body.
          if (!(first && atTop)) break;
          height = std::max(rows, 1);
        }
        for (int column = 0; column < columns && MarkEntryUnfinished(record); ++column) {
          const int count = fitting(height);
          if (count < 1) break;
          writeColumn(column, y, count);
        }
        y += height * step;
      }
    }
    BodyCursor = lowest;
    if (MarkEntryUnfinished(record)) return;
  }
}

}  // namespace vyr
