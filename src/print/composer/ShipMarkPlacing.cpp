// The ship marks: a column at the entry's place on every page; once the
// items and the entries below them are done, the marks spread into columns
// below the body ("S" column by column, "s" in rows of columns).
#include <algorithm>
#include <cmath>

#include "print/composer/ColumnWidths.h"
#include "print/composer/FormComposition.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/FormTemplates.h"
#include "print/composer/PageTable.h"

namespace vyr {

void FormComposition::PlaceShipMarkEntry() {
  const int total = static_cast<int>(ShipMark.Lines.size());
  if (!ShipMark.Entry || ShipMark.LinesDone >= total) return;
  const FormParameters& p = Templates.Params;
  const EntryTemplate& entry = *ShipMark.Entry;
  Writers.SetCanvasFont(entry.FontName, false, entry.FontColor, entry.FontStyle, entry.FontSize);
  const double step =
      entry.LineHeight > 0 ? entry.LineHeight : (p.LineHeight > 0 ? p.LineHeight : Writers.LineHeightMM);
  const double bottom = BodyTop + BodyHeight;
  // A box shorter than a line still takes a line a page, so that the marks
  // come to an end.
  const int boxLines = std::max(1, static_cast<int>(std::lround((bottom - ShipMark.Top) / step)));
  const int groups = ShipMark.GroupStarts.empty() ? 0 : static_cast<int>(ShipMark.GroupStarts.size()) - 1;
  const bool dataDone = Resume.empty() || BodyFinished;
  const bool belowDone =
      std::none_of(DetailEntries[0].begin(), DetailEntries[0].end(),
                   [](const BodyAreaEntry& e) { return e.LinesDone < static_cast<int>(e.Lines.size()); });
  const bool vertical = entry.Attribute == "S";

  int columns = 1, firstColumn = boxLines, perColumn = 0;
  double columnWidth = ShipMark.Width;
  if (dataDone && belowDone) {
    double width = p.FormWidth - ShipMark.Left - 2;
    if (entry.PrintWidth > 0 && entry.PrintWidth <= width) width = entry.PrintWidth;
    columns = std::max(1, static_cast<int>(std::lround(width / (ShipMark.Width + 2))));
    if (columns >= 2) {
      columnWidth = width / columns;
      int above = static_cast<int>(std::lround((BodyCursor - ShipMark.Top) / step));
      above = above > 0 ? above + 1 : 0;
      if (vertical) {
        // The other columns start a line below the cursor, so the rows are
        // counted from there: counted from the cursor, the last would pass
        // the body's bottom.
        const double start = BodyCursor > BodyTop ? BodyCursor + step : ShipMark.Top;
        const int rows = static_cast<int>(std::lround((bottom - start) / step));
        perColumn = CountEntryLinesToPlace(total, ShipMark.GroupStarts, rows, columns,
                                           ShipMark.LinesDone + above, groups, p.AddBodyLineNo);
        firstColumn = perColumn + above;
      } else {
        firstColumn = above;
      }
    }
  }

  const bool atTop = BodyCursor <= BodyTop;
  const int before = ShipMark.LinesDone;
  double lowest = ShipMark.Top;
  auto writeColumn = [&](int column, double x, double y, int room) {
    if (room < 1 || ShipMark.LinesDone >= total) return 0;
    const int count =
        std::min(CountFittingLines(ShipMark.GroupStarts, true, room, total, ShipMark.LinesDone, groups, true),
                 total - ShipMark.LinesDone);
    if (count < 1) return 0;
    Pages.CombineMark = "E" + std::to_string(ShipMark.EntryNo) + "-" + std::to_string(column + 1);
    Writers.WriteTextLines(ShipMark.Lines, ShipMark.LinesDone, count, x, y, step, entry.Underline,
                           entry.Character, ShipMark.Markup);
    ShipMark.LinesDone += count;
    lowest = std::max(lowest, y + count * step);
    return count;
  };

  const double belowCursor = atTop ? ShipMark.Top : BodyCursor + step;
  if (vertical) {
    writeColumn(0, ShipMark.Left, ShipMark.Top, firstColumn);
    for (int column = 1; column < columns && ShipMark.LinesDone < total; ++column)
      writeColumn(column, ShipMark.Left + column * columnWidth, belowCursor, perColumn);
  } else {
    writeColumn(0, ShipMark.Left, ShipMark.Top, firstColumn);
    double y = belowCursor;
    while (columns > 1 && ShipMark.LinesDone < total) {
      const int height = CountColumnLines(ShipMark.GroupStarts, total, columns, ShipMark.LinesDone, groups);
      if (height < 1 || y + height * step >= bottom + 1) break;
      for (int column = 0; column < columns && ShipMark.LinesDone < total; ++column)
        writeColumn(column, ShipMark.Left + column * columnWidth, y, height);
      y += height * step;
    }
  }
  // Nothing placed on a page with the body done would leave the marks
  // waiting for ever: they go on in their own column.
  if (dataDone && ShipMark.LinesDone == before) writeColumn(0, ShipMark.Left, ShipMark.Top, boxLines);
  if (dataDone && BodyCursor < lowest) BodyCursor = lowest;
}

}  // namespace vyr
