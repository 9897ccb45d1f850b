// The over-long entries: on the first page their box is filled when the
// code allows it (or left empty with the hint of the entry's note), and the
// lines the box did not take follow the body in columns, starting after the
// ones already printed in the box.
#include <algorithm>
#include <cmath>

#include "common/text/Wording.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/composer/ColumnWidths.h"
#include "print/composer/FormComposition.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/FormTemplates.h"
#include "print/composer/PageTable.h"

namespace vyr {

using namespace literals;

namespace {

// LinesDone counts the lines printed so far, in the box and after the body together, so an entry
// with no lines is finished from the start.
bool OverlongUnfinished(const BodyAreaEntry& entry) {
  return entry.LinesDone < static_cast<int>(entry.Lines.size());
}

// Splits the note into its hint (the text between "提示[" and the next "]")
// and the rest.
std::string CutOverlongHint(std::string& note) {
  // The note is changed only when both brackets are found. With the wording unchanged,
  // "AB提示[xy]CD" has the opening at byte 2 and "]" at byte 9: the hint is the 2 bytes "xy", and
  // erasing 8 bytes leaves "ABCD".
  const std::string open = LocalizeWording("提示["_b5);
  const auto start = Big5Find(note, open);
  if (start == std::string::npos) return {};
  const auto end = Big5Find(note, "]", start + open.size());
  if (end == std::string::npos) return {};
  std::string hint = note.substr(start + open.size(), end - start - open.size());
  note.erase(start, end + 1 - start);
  return hint;
}

// The columns a free width holds for lines of the given width, and the
// width of each.
int OverlongColumns(double freeWidth, double lineWidth, double textWidth, double& columnWidth) {
  // The 2 added is the gap between columns, and the quotient is rounded to the nearest whole. A
  // free width of 190 with lines of 60 gives 190 / 62 = 3.06, so 3 columns of 63.3 each.
  const int columns = static_cast<int>(std::lround(freeWidth / (lineWidth + 2)));
  if (columns < 2) {
    columnWidth = textWidth;
    return 1;
  }
  columnWidth = freeWidth / columns;
  return columns;
}

}  // namespace

void FormComposition::PlaceOverlongEntries() {
  std::vector<BodyAreaEntry>& list = DetailEntries[2];
  if (list.empty()) return;
  // The boxes are handled on the first call, before the checks below can return, because LinesDone
  // must be settled before anything is placed after the body.
  if (!OverlongBoxesPlaced) {
    OverlongBoxesPlaced = true;
    for (BodyAreaEntry& record : list) PlaceOverlongBox(record);
  }
  // One entry that set this flag holds back the whole list until the second page.
  if (Composer.currentPage_ == 1 && OverlongAfterFirstPage) return;
  if (!Resume.empty() && !BodyFinished) return;
  if (!BodyMarksPlaceable()) return;
  // The entries in DetailEntries[1] come first: while one of them has lines left, no over-long
  // entry may start after the body.
  const std::vector<BodyAreaEntry>& marks = DetailEntries[1];
  if (std::any_of(marks.begin(), marks.end(), OverlongUnfinished)) return;
  // OverlongIndex is kept between calls, so an entry that ran out of room is taken up again on the
  // next page and the entries after it wait their turn.
  for (; OverlongIndex < static_cast<int>(list.size()); ++OverlongIndex) {
    if (!PlaceOverlongAfterBody(list[OverlongIndex])) return;
  }
}

void FormComposition::PlaceOverlongBox(BodyAreaEntry& record) {
  const FormParameters& p = Templates.Params;
  const EntryTemplate& entry = *record.Entry;
  Writers.SetCanvasFont(entry.FontName, false, entry.FontColor, entry.FontStyle, entry.FontSize);
  const double step = entry.LineHeight > 0 ? entry.LineHeight : Writers.LineHeightMM;
  const int perColumn = static_cast<int>(std::lround(entry.PrintHeight / step));
  // The box may reach to 2 short of the form's right edge; a PrintWidth can narrow it but not
  // widen it.
  double width = p.FormWidth - entry.HPos - 2;
  if (entry.PrintWidth > 0 && entry.PrintWidth <= width) width = entry.PrintWidth;
  double columnWidth = 0;
  const int columns = OverlongColumns(width, record.TextWidth, record.TextWidth, columnWidth);
  const int total = static_cast<int>(record.Lines.size());
  // GroupStarts has one element more than there are groups, so 3 elements mean 2 groups.
  const int groups = record.GroupStarts.empty() ? 0 : static_cast<int>(record.GroupStarts.size()) - 1;
  // A dry run: the lines the box takes, column by column.
  std::vector<int> counts;
  int taken = 0;
  for (int column = 0; column < columns && taken < total && perColumn > 0; ++column) {
    const int count = std::min(
        CountFittingLines(record.GroupStarts, true, perColumn, total, taken, groups, false), total - taken);
    if (count < 1) break;
    counts.push_back(count);
    taken += count;
  }
  const std::string& a = entry.Attribute;
  const bool fits = taken >= total;
  // A box without a PrintWidth counts as wide enough; otherwise it must be strictly wider than the
  // text.
  const bool wideEnough = entry.PrintWidth <= 0 || entry.PrintWidth > record.TextWidth;
  bool fill = false;
  // P fills the box with whatever fits, R does so if the box is wide enough, Q needs both the
  // width and room for every line, and any other code needs room for every line.
  if (a == "P" || a == "p")
    fill = true;
  else if (a == "R" || a == "r")
    fill = wideEnough;
  else if (a == "Q" || a == "q")
    fill = fits && wideEnough;
  else
    fill = fits;
  if (total == 0) return;
  if (fill && taken > 0) {
    int line = 0;
    for (std::size_t column = 0; column < counts.size(); ++column) {
      // The mark names the entry and its column: the second column of entry 3 is "E3-2".
      Pages.CombineMark = "E" + std::to_string(record.EntryNo) + "-" + std::to_string(column + 1);
      Writers.WriteTextLines(record.Lines, line, counts[column], entry.HPos + column * columnWidth,
                             record.VPos, step, entry.Underline, entry.Character, record.Markup);
      line += counts[column];
    }
    // The printing after the body starts from here. When only the hint is printed LinesDone stays
    // as it was, so the whole text follows the body.
    record.LinesDone = taken;
  } else {
    std::string note = record.Note;
    const std::string hint = CutOverlongHint(note);
    if (!hint.empty()) {
      Pages.CombineMark = "E" + std::to_string(record.EntryNo) + "-1";
      // The hint gets a markup state of its own, so that record.Markup is still unused when the
      // entry's text begins.
      MarkupState state;
      Writers.WriteTextLines({hint}, 0, 1, entry.HPos, record.VPos, step, entry.Underline, entry.Character,
                             state);
    }
  }
  const bool lowercase = a == "a" || a == "p" || a == "q" || a == "r";
  if (lowercase && OverlongUnfinished(record)) OverlongAfterFirstPage = true;
}

bool FormComposition::PlaceOverlongAfterBody(BodyAreaEntry& record) {
  if (!OverlongUnfinished(record)) return true;
  const FormParameters& p = Templates.Params;
  // The width is written into the entry itself, so it also holds for later calls.
  if (const EntryTemplate* row = CurrentEntryRow(record, EntryView::SDetail))
    record.Entry->PrintWidth = row->PrintWidth;
  const EntryTemplate& entry = *record.Entry;
  Writers.SetCanvasFont(entry.FontName, false, entry.FontColor, entry.FontStyle, entry.FontSize);
  const double step =
      entry.LineHeight > 0 ? entry.LineHeight : (p.LineHeight > 0 ? p.LineHeight : Writers.LineHeightMM);
  double x = LeftmostBodyX;
  if (entry.HOffset != 0)
    x = entry.HOffset;
  else if (ShipMark.Entry && ShipMark.Entry->HPos != 0)
    x = ShipMark.Entry->HPos;
  double columnWidth = 0;
  const double lineWidth = entry.PrintWidth != 0 ? entry.PrintWidth : record.TextWidth;
  const int columns = OverlongColumns(p.FormWidth - x - 2, lineWidth, record.TextWidth, columnWidth);
  const bool atTop = BodyCursor <= BodyTop;
  double y = BodyCursor;
  // The blank lines separate the entry from what stands above it; they are left out at the top of
  // a page and when an entry continues.
  if (!record.AfterBodyStarted && !atTop) y += p.SpaceLines * step;
  std::string heading;
  if (!record.AfterBodyStarted) {
    heading = record.Note;
    CutOverlongHint(heading);
    heading = Trim(heading);
  }
  const double bottom = BodyTop + BodyHeight;
  // With 20 left above the bottom and a step of 5 there are 4 rows, or 3 when a heading takes one.
  int rows = static_cast<int>(std::lround((bottom - y) / step)) - (heading.empty() ? 0 : 1);
  // At the top of a page the entry takes a line however short the body.
  if (atTop) rows = std::max(rows, 1);
  // Leaving before anything is written keeps AfterBodyStarted false, so the heading is still
  // printed when the entry is tried again.
  if (rows < 1) return false;
  const int total = static_cast<int>(record.Lines.size());
  const int groups = record.GroupStarts.empty() ? 0 : static_cast<int>(record.GroupStarts.size()) - 1;
  int perColumn = CountEntryLinesToPlace(total, record.GroupStarts, rows, columns, record.LinesDone, groups,
                                         p.AddBodyLineNo);
  if (perColumn < 1 && atTop) perColumn = rows;
  if (perColumn < 1) return false;
  if (!heading.empty()) {
    Pages.CombineMark = "E" + std::to_string(record.EntryNo);
    MarkupState state;
    Writers.WriteTextLines({heading}, 0, 1, x, y, step, entry.Underline, entry.Character, state);
    y += step;
  }
  record.AfterBodyStarted = true;
  double lowest = y;
  for (int column = 0; column < columns && OverlongUnfinished(record); ++column) {
    int count =
        CountFittingLines(record.GroupStarts, true, perColumn, total, record.LinesDone, groups, atTop);
    // The first column at the top of a page takes at least one line, even if its group does not
    // fit. Without this an entry with a tall group would never advance.
    if (count < 1 && atTop && column == 0) count = 1;
    count = std::min(count, total - record.LinesDone);
    if (count < 1) break;
    Pages.CombineMark = "E" + std::to_string(record.EntryNo) + "-" + std::to_string(column + 1);
    Writers.WriteTextLines(record.Lines, record.LinesDone, count, x + column * columnWidth, y, step,
                           entry.Underline, entry.Character, record.Markup);
    record.LinesDone += count;
    lowest = std::max(lowest, y + count * step);
  }
  // The next entry starts below the longest column.
  BodyCursor = lowest;
  return !OverlongUnfinished(record);
}

}  // namespace vyr
