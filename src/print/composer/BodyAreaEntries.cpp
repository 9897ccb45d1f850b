// The entries printed in or after the body, loaded and wrapped before the
// pages are laid out: the overflow entries continued on the next pages, the
// items printed in the body, the marks after it, the over-long entries and
// the items after the body and the marks.
#include <algorithm>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/printing/PrintUnits.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/composer/FormComposition.h"
#include "print/composer/FormPageComposer.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kMostOverflowEntries = 11;

// Cuts the marker that runs from open to the first close after it out of the
// note; false when the note holds no such marker.
bool CutMarker(std::string& note, const std::string& open, const std::string& close, std::string* inside) {
  const auto start = Big5Find(note, open);
  if (start == std::string::npos) return false;
  const auto end = Big5Find(note, close, start + open.size());
  if (end == std::string::npos) return false;
  if (inside) *inside = note.substr(start + open.size(), end - start - open.size());
  // Both delimiters go with the text between them: "A加印[No.]B" gives "No." as the inside and
  // leaves "AB".
  note.erase(start, end + close.size() - start);
  return true;
}

}  // namespace

std::string ApplyAddPrintNote(
    std::string note, std::vector<std::string>& lines,
    const std::function<void(std::vector<std::string>&, const std::string&)>& addBlock) {
  std::string prefix;
  // CutMarker stands first in the condition, so the marker leaves the note even when there is no
  // first line to take the prefix.
  if (CutMarker(note, LocalizeWording("加印["_b5), "]", &prefix) && !lines.empty() &&
      !Trim(lines.front()).empty())
    lines.front() = prefix + lines.front();
  // The copy is taken between the two cuts: addBlock gets a note that still holds its own "加印{"
  // marker but no longer the bracketed one.
  const std::string blockNote = note;
  if (CutMarker(note, LocalizeWording("加印{"_b5), "}", nullptr) && addBlock) addBlock(lines, blockNote);
  return note;
}

// Fills starts with the first line of each group and closes it with the line count, so group k
// runs from starts[k] up to, but not including, starts[k + 1]. The lines "~A", "a2", "~B" give 0,
// 2, 3 and lose their tildes. A single tilde anywhere switches off the splitting at blank lines.
// Without groups the list stays empty and has no closing count.
void FindLineGroups(std::vector<std::string>& lines, bool splitBySpace, std::vector<int>& starts) {
  starts.clear();
  const bool tilde =
      std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty() && l[0] == '~'; });
  if (tilde) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (!lines[i].empty() && lines[i][0] == '~') {
        lines[i].erase(0, 1);
        starts.push_back(static_cast<int>(i));
      }
    }
  } else if (splitBySpace) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // A group begins at a line with text that is the first line or follows a blank one: "A", "",
      // "B" give 0, 2 and the closing 3.
      if (!Trim(lines[i]).empty() && (i == 0 || Trim(lines[i - 1]).empty()))
        starts.push_back(static_cast<int>(i));
    }
  }
  if (!starts.empty()) starts.push_back(static_cast<int>(lines.size()));
}

// Goes through five views in a fixed order, and the index of the view decides everything that
// differs between them. View 0 fills OverflowEntries, and views 1 to 4 fill DetailEntries[0] to
// [3], so the over-long entries of view 3 are the DetailEntries[2] that HasPendingOverflowLines
// reads. The two arrays below must stay in step with these numbers.
void FormComposition::LoadBodyAreaEntries() {
  OverflowEntries.clear();
  for (auto& list : DetailEntries) list.clear();
  if (!Entries || !Entries->Active()) return;
  const EntryView views[] = {EntryView::NEntry, EntryView::TDetail, EntryView::MDetail, EntryView::SDetail,
                             EntryView::LDetail};
  const char* statuses[] = {" 處理項次超長時接印在次頁中 ........ ", " 處理項次印在表身中 ........ ",
                            " 處理嘜頭印在表身中 ........ ", " 處理項次超長中 ........ ",
                            " 處理項次印在表身後面中 ........ "};
  for (int list = 0; list < 5; ++list) {
    Composer.Status(Utf8ToBig5(statuses[list]));
    for (const EntryTemplate* entry : Templates.View(views[list])) {
      // Counts the records kept, so entries passed over because of their data do not use up the
      // limit.
      if (list == 0 && static_cast<int>(OverflowEntries.size()) >= kMostOverflowEntries) break;
      const int e = ResolveEntryNo(entry->EntryNo, entry->RefEntryNo);
      const std::string data = EntryData(e);
      // A lone \x01 drops the entry, whereas empty data still makes a record, one without lines of
      // its own at first.
      if (data == "\x01") continue;
      const std::string text = StripMarkedLines(data);
      std::vector<std::string> lines = TextToLines(text);
      if (data.empty()) lines.clear();
      const bool overLong = list == 3;
      if (overLong && lines.size() == 1 && lines.front().empty()) lines.clear();
      if (overLong && e > 0) {
        // The container and other-declaration-items entries print the same
        // lines in their box as they do as header entries.
        const RoleFieldNumbers& roles = Global.Roles;
        // Runs before the added-print note is applied, so a prefix from the note lands on the
        // final first line.
        if ((e == roles.EZ[41] || e == roles.EZ[67]) && !lines.empty())
          lines = TextToLines(BuildContainerText(e, text));
        if (e == roles.EY[90]) AddOtherDeclarationItems(lines);
      }
      BodyAreaEntry record;
      record.Entry = *entry;
      record.EntryNo = e;
      record.VPos = entry->VPos;
      if (overLong) {
        const double adjusted = AdjustCodeToHPos(entry->Adjust, entry->VPos);
        // A negative result leaves the entry at its own VPos.
        if (adjusted >= 0) record.VPos = adjusted;
      }
      // The overflow entries keep no note.
      const std::string note = Trim(ApplyAddPrintNote(
          entry->Note, lines,
          [this](std::vector<std::string>& out, const std::string& n) { AddEntryPrintBlock(out, n); }));
      // ApplyAddPrintNote has to run for the overflow entries too, because it also changes their
      // lines; what they drop is just the remaining note.
      if (list != 0) record.Note = note;
      // WrapEntryLines is given no font, so the entry's own font is set on the canvas before the
      // call.
      Writers.SetCanvasFont(entry->FontName, false, entry->FontColor, entry->FontStyle, entry->FontSize);
      const std::string& a = entry->Attribute;
      const bool combine = overLong && (a == "Q" || a == "q") ? false : entry->Combine;
      // A boundless entry passes width 0 in place of its PrintWidth: the marks of view 2, and
      // over-long entries with attribute Q or R in either case.
      const bool boundless = list == 2 || (overLong && (a == "Q" || a == "q" || a == "R" || a == "r"));
      const double height = list == 1 || list == 4 ? entry->PrintHeight : 0;
      record.TextWidth = Writers.WrapEntryLines(lines, record.Lines, true, entry->WordWrap, combine, height,
                                                boundless ? 0 : entry->PrintWidth);
      if (list == 0) {
        OverflowEntries.push_back(std::move(record));
      } else {
        // The groups are looked for after wrapping, so their starts count wrapped lines in
        // record.Lines, not lines of the source text.
        FindLineGroups(record.Lines, Global.Settings.On("SplitMarkBySpace"), record.GroupStarts);
        DetailEntries[list - 1].push_back(std::move(record));
      }
    }
  }
}

// Looks at the first row of the view and no further. entryNo is set even when the result is null
// because the data is \x01, so a caller may hold a number without an entry.
const EntryTemplate* FormComposition::FirstEntryWithData(EntryView view, int& entryNo,
                                                         std::string& data) const {
  const auto rows = Templates.View(view);
  if (rows.empty()) return nullptr;
  entryNo = ResolveEntryNo(rows.front()->EntryNo, rows.front()->RefEntryNo);
  data = EntryData(entryNo);
  return data == "\x01" ? nullptr : rows.front();
}

// The record holds a copy of its template row, so this finds the row the templates have now, by
// its unresolved entry number. Null means that the record has no entry or that the view no longer
// lists it.
const EntryTemplate* FormComposition::CurrentEntryRow(const BodyAreaEntry& record, EntryView view) const {
  if (!record.Entry) return nullptr;
  for (const EntryTemplate* row : Templates.View(view))
    if (row->EntryNo == record.Entry->EntryNo) return row;
  return nullptr;
}

// With LinesDone at the line count, HasPendingOverflowLines no longer sees the record as
// unfinished.
void FormComposition::PassOver(BodyAreaEntry& record) {
  record.LinesDone = static_cast<int>(record.Lines.size());
}

void FormComposition::LoadShipMarkEntry() {
  // Reset first, so that an early return leaves no entry or lines from an earlier load.
  ShipMark = ShipMarkEntry();
  std::string data;
  const EntryTemplate* row = FirstEntryWithData(EntryView::ShipMark, ShipMark.EntryNo, data);
  if (!row) return;
  ShipMark.Entry = *row;
  const EntryTemplate& entry = *ShipMark.Entry;
  std::vector<std::string> lines = TextToLines(StripMarkedLines(data));
  Writers.SetCanvasFont(entry.FontName, false, entry.FontColor, entry.FontStyle, entry.FontSize);
  ShipMark.Width =
      Writers.WrapEntryLines(lines, ShipMark.Lines, true, entry.WordWrap, entry.Combine, 0, entry.PrintWidth);
  FindLineGroups(ShipMark.Lines, Global.Settings.On("SplitMarkBySpace"), ShipMark.GroupStarts);
}

void FormComposition::LoadContainerEntry() {
  Containers = ContainerEntry();
  std::string data;
  const EntryTemplate* row = FirstEntryWithData(EntryView::Container, Containers.EntryNo, data);
  if (!row) return;
  Containers.Entry = *row;
  Containers.OwnPlace = Containers.Entry->Attribute == "C";
  for (const std::string& line : TextToLines(StripMarkedLines(data))) {
    // The number is taken from the first 12 bytes of a line: "ABCU1234567 40HQ" gives
    // "ABCU1234567". Blank lines add no number.
    const std::string number = Trim(Big5SafeHead(line, 12));
    if (!number.empty()) Containers.Numbers.push_back(number);
  }
}

// Tells whether over-long entries still have lines to print. On later pages only the current entry
// and those after it count; on page 1 an unfinished entry before the current one counts as well,
// which is why the last line returns firstPage. An index outside the list means nothing is
// pending.
bool FormComposition::HasPendingOverflowLines() const {
  const std::vector<BodyAreaEntry>& list = DetailEntries[2];
  const auto unfinished = [](const BodyAreaEntry& entry) {
    return entry.LinesDone < static_cast<int>(entry.Lines.size());
  };
  const bool firstPage = Composer.currentPage_ == 1;
  if (list.empty()) return false;
  if (firstPage && std::none_of(list.begin(), list.end(), unfinished)) return false;
  if (OverlongIndex < 0 || OverlongIndex >= static_cast<int>(list.size())) return false;
  const BodyAreaEntry& current = list[OverlongIndex];
  // The lines from the current one on have not printed yet.
  const int line = OverlongLine != 0 ? OverlongLine : current.LinesDone;
  if (line < static_cast<int>(current.Lines.size())) return true;
  if (std::any_of(list.begin() + OverlongIndex + 1, list.end(), unfinished)) return true;
  return firstPage;
}

}  // namespace vyr
