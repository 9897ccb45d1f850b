// The entries whose text runs through the body area: the overflow entries
// continued in their box on every page, the entries printed below the items
// once the body is done and those printed after them, each going on from
// the line where the last page stopped.
#include <algorithm>
#include <cmath>

#include "platform/text/Trim.h"
#include "print/composer/ColumnWidths.h"
#include "print/composer/FormComposition.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/FormTemplates.h"
#include "print/composer/PageTable.h"

namespace vyr {

namespace {

// LinesDone is the index of the next line to print, so an entry without lines counts as finished
// and the placing loops skip it.
bool EntryUnfinished(const BodyAreaEntry& entry) {
  return entry.LinesDone < static_cast<int>(entry.Lines.size());
}

}  // namespace

// Prints the next slice of each overflow entry at its own VPos and leaves BodyCursor alone.
// LinesDone keeps the place, so the next call goes on with the first line not yet printed.
void FormComposition::PlaceContinuedEntries() {
  const FormParameters& p = Templates.Params;
  for (BodyAreaEntry& record : OverflowEntries) {
    if (!EntryUnfinished(record)) continue;
    // Position, height and note follow the current row. Without a row the entry keeps its last
    // values and is still printed, unlike the entries below the body, which are passed over.
    if (const EntryTemplate* row = CurrentEntryRow(record, EntryView::NEntry)) {
      record.Entry->VPos = row->VPos;
      record.Entry->HPos = row->HPos;
      record.Entry->PrintHeight = row->PrintHeight;
      record.Entry->LineHeight = row->LineHeight;
      record.Entry->Note = row->Note;
    }
    const EntryTemplate& entry = *record.Entry;
    Writers.SetCanvasFont(entry.FontName, false, entry.FontColor, entry.FontStyle, entry.FontSize);
    const double step = entry.LineHeight > 0 ? entry.LineHeight : Writers.LineHeightMM;
    long perPage = std::lround(entry.PrintHeight / step);
    // An entry without a print height runs down to 5 mm above the form's end: with a form height
    // of 297, a VPos of 100 and a step of 4 that is 192 / 4 = 48 lines.
    if (perPage <= 0) perPage = std::lround((p.FormHeight - entry.VPos - 5) / step);
    // A box shorter than a line still takes a line a page.
    perPage = std::max(perPage, 1L);
    double y = entry.VPos;
    Pages.CombineMark = "E" + std::to_string(record.EntryNo);
    const std::string note = Trim(entry.Note);
    // On page 2 alone the first line of the note heads the box and costs one line of text. In a
    // box of one line nothing is left, count becomes 0 and the text goes on at the next page.
    if (Composer.currentPage_ == 2 && !note.empty()) {
      const std::string heading = note.substr(0, note.find_first_of("\r\n"));
      MarkupState state;
      Writers.WriteTextLines({heading}, 0, 1, entry.HPos, y, step, entry.Underline, entry.Character, state);
      y += step;
      --perPage;
    }
    const int count =
        std::min(static_cast<int>(perPage), static_cast<int>(record.Lines.size()) - record.LinesDone);
    if (count <= 0) continue;
    Writers.WriteTextLines(record.Lines, record.LinesDone, count, entry.HPos, y, step, entry.Underline,
                           entry.Character, record.Markup);
    record.LinesDone += count;
  }
}

void FormComposition::PlaceBodyTextEntries() {
  if (!Resume.empty() && !BodyFinished) return;
  PlaceEntriesBelowBody(DetailEntries[0], BodyTextIndex, false);
}

// Waits until the entries below the items, the ship mark, the marks and the overflow lines are all
// done. These share BodyCursor, so starting earlier would print the last entries ahead of them.
void FormComposition::PlaceAfterBodyEntries() {
  if (!Resume.empty() && !BodyFinished) return;
  const std::vector<BodyAreaEntry>& marks = DetailEntries[1];
  if (!BodyMarksPlaceable() || std::any_of(marks.begin(), marks.end(), EntryUnfinished) ||
      HasPendingOverflowLines())
    return;
  PlaceEntriesBelowBody(DetailEntries[3], AfterBodyIndex, true);
}

// Fills the page from BodyCursor down. The index is the caller's own counter, so the next page
// resumes at the same entry. False means that the page is full or an entry has lines left; true
// means that the list is done.
bool FormComposition::PlaceEntriesBelowBody(std::vector<BodyAreaEntry>& list, std::size_t& index,
                                            bool afterBody) {
  const FormParameters& p = Templates.Params;
  for (; index < list.size(); ++index) {
    BodyAreaEntry& record = list[index];
    if (!EntryUnfinished(record)) continue;
    const EntryTemplate* row = CurrentEntryRow(record, afterBody ? EntryView::LDetail : EntryView::TDetail);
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
    // The gap goes only above an entry's first line and not at the top of a page: 2 space lines at
    // a step of 4 mm move it down 8 mm.
    if (record.LinesDone == 0 && !atTop) y += p.SpaceLines * step;
    long room = std::lround((BodyTop + BodyHeight - y) / step);
    // At the top of a page the entry takes a line however short the body.
    if (room < 1 && atTop) room = 1;
    if (room < 1) return false;
    Pages.CombineMark = "E" + std::to_string(record.EntryNo);
    if (afterBody && entry.Type == "B") {
      // A picture entry lists its files, one placed a page.
      const double height = Writers.PlaceImageItem(Trim(record.Lines[record.LinesDone]), entry.ImageHeight,
                                                   entry.ImageWidth, y, entry.HPos, Composer.PreviewJob);
      // LinesDone counts pictures here. With files left the page ends at once; after the last one
      // the next entry may still follow under the picture.
      ++record.LinesDone;
      BodyCursor = y + height;
      if (EntryUnfinished(record)) return false;
      continue;
    }
    const int total = static_cast<int>(record.Lines.size());
    const int groups = record.GroupStarts.empty() ? 0 : static_cast<int>(record.GroupStarts.size()) - 1;
    // Keep is set, but a group is split only at the top of a page. Further down, a group that does
    // not fit gives 0 and waits for the next page.
    auto fitting = [&](long lines) {
      return CountFittingLines(record.GroupStarts, true, static_cast<int>(lines), total, record.LinesDone,
                               groups, atTop);
    };
    int count = fitting(room);
    // Extra lines are taken only when they finish the entry. With room for 10, 12 lines left, no
    // groups and AddBodyLineNo 2, all 12 are printed; with 13 left it stays at 10.
    if (p.AddBodyLineNo >= 1 && record.LinesDone + count < total) {
      const int more = fitting(room + p.AddBodyLineNo);
      if (record.LinesDone + more >= total) count = more;
    }
    if (count < 1 && atTop) count = 1;
    if (count < 1) return false;
    // Without groups the fitting count is the room itself, which may run past the last line.
    count = std::min(count, total - record.LinesDone);
    Writers.WriteTextLines(record.Lines, record.LinesDone, count, entry.HPos, y, step, entry.Underline,
                           entry.Character, record.Markup);
    record.LinesDone += count;
    BodyCursor = afterBody ? Writers.TextCursor : y + count * step;
    if (EntryUnfinished(record)) return false;
  }
  return true;
}

// Tells whether anything is still to be printed in the body area, without changing any counter.
// Containers and the ship mark count only when they have an entry.
bool FormComposition::BodyAreaEntriesPending() const {
  if (std::any_of(OverflowEntries.begin(), OverflowEntries.end(), EntryUnfinished)) return true;
  const std::vector<BodyAreaEntry>& list = DetailEntries[0];
  if (std::any_of(list.begin(), list.end(), EntryUnfinished)) return true;
  if (Containers.Entry && Containers.NumbersDone < static_cast<int>(Containers.Numbers.size())) return true;
  if (ShipMark.Entry && ShipMark.LinesDone < static_cast<int>(ShipMark.Lines.size())) return true;
  const std::vector<BodyAreaEntry>& marks = DetailEntries[1];
  if (std::any_of(marks.begin(), marks.end(), EntryUnfinished)) return true;
  if (HasPendingOverflowLines()) return true;
  const std::vector<BodyAreaEntry>& after = DetailEntries[3];
  return std::any_of(after.begin(), after.end(), EntryUnfinished);
}

}  // namespace vyr
