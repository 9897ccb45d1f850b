// The walk of a conversion table: segments, held-back segments written out
// line by line, sub-loops and the body loop over the items.
#include <algorithm>

#include "edi/partner/EDIGenerator.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Callers pass trimmed, upper-cased text, so "n" counts as "N". "12" is an item number, while "1A"
// and an empty mark are not.
bool IsItemNumberMark(const std::string& mark) {
  if (mark == "N") return true;
  return !mark.empty() && std::all_of(mark.begin(), mark.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A finished segment waiting for WriteHeld. SubLoop is an index rather than a pointer because the
// record vector may grow while segments are held; -1 marks a segment that is interleaved line by
// line.
struct HeldSegment {
  std::vector<std::string> Lines;
  int SubLoop = -1;  // index of its sub-loop record
};

// Serial number, mark and entry number together identify a sub-loop. Limit is the row's MaxLen,
// and zero or less means that no limit is checked.
struct SubLoopRecord {
  int SerialNo = 0;
  std::string Mark;
  int EntryNo = 0;
  int Limit = 0;
};

// The callbacks set in the constructor capture this, so a walk must stay where it was built and
// must not be copied or moved. The rows and the run data are held by reference and must outlive
// it.
class TableWalk {
 public:
  TableWalk(const std::vector<TReadDataRec>& rows, EDIRunData& data, const EDIValueOptions& options,
            bool upperCase)
      : rows_(rows), data_(data), upperCase_(upperCase) {
    values_.Options = options;
    // Going through the walk's own FieldLines lets an element see the current item's values inside
    // the body loop. HeaderLines goes straight to the run data and ignores the item.
    values_.FieldLines = [this](int entryNo) { return FieldLines(entryNo); };
    values_.HeaderLines = [this](int entryNo) { return data_.HeaderLines(entryNo); };
    values_.Lookup = [this](const std::string& table, const std::string& key, const std::string& result,
                            const std::string& value) { return data_.Lookup(table, key, result, value); };
  }

  EDIWalkResult Run(int dailySerial, int runningSerial);

 private:
  std::vector<std::string> FieldLines(int entryNo);
  void StartSegment(const TReadDataRec& row, bool isLoop);
  bool RegisterSubLoop(const TReadDataRec& row);
  bool HeaderValueEmpty(const TReadDataRec& row);
  void WriteHeld();
  void WriteLine(const std::string& line);
  // The index is reset along with the lines, otherwise the next plain segment would be held as
  // part of the previous sub-loop.
  void Hold() {
    held_.push_back({std::move(segment_), segmentSubLoop_});
    segment_.clear();
    segmentSubLoop_ = -1;
  }
  bool StartBodyLoop(const TReadDataRec& row);
  bool HasItem() const { return inBodyLoop_ && currentItem_ < items_.size(); }
  // HasItem is tested first, so the "no item" index, the largest size_t, is not incremented and
  // wrapped round to zero.
  bool MoreItems() const { return HasItem() && currentItem_ + 1 < items_.size(); }

  const std::vector<TReadDataRec>& rows_;
  EDIRunData& data_;
  bool upperCase_;
  EDIValueContext values_;
  std::vector<std::string> output_;

  std::vector<std::string> segment_;
  int segmentSubLoop_ = -1;
  std::string segmentMark_;
  int segmentSerial_ = 0;
  // While set, element rows append nothing. The segment's lines then stay empty and WriteLine
  // drops them.
  bool suppressed_ = false;
  std::vector<HeldSegment> held_;
  std::vector<SubLoopRecord> subLoops_;

  bool inBodyLoop_ = false;
  std::size_t firstItemRow_ = 0;
  std::vector<EDIBodyRow> bodyRows_;
  std::vector<std::pair<std::size_t, std::size_t>> items_;
  std::size_t currentItem_ = static_cast<std::size_t>(-1);
};

// Inside an item, entry 120 is read from column "F120", one line per body row of the item. Only
// the item's first row is tested for the column, so the rows of one item must share their columns.
// A column missing there falls back to the header.
std::vector<std::string> TableWalk::FieldLines(int entryNo) {
  if (HasItem()) {
    const std::string column = "F" + std::to_string(entryNo);
    const auto [first, end] = items_[currentItem_];
    if (bodyRows_.empty() || bodyRows_[first].Values.count(column) == 0) return data_.HeaderLines(entryNo);
    std::vector<std::string> lines;
    for (std::size_t r = first; r < end; ++r) lines.push_back(bodyRows_[r].Values.at(column));
    return lines;
  }
  return data_.HeaderLines(entryNo);
}

// False means that the format letter gave no body. An empty body still returns true and leaves the
// loop entered without an item, so Run skips its rows and the message is given once.
bool TableWalk::StartBodyLoop(const TReadDataRec& row) {
  const std::string letter = Trim(row.Format).substr(0, std::min<std::size_t>(1, Trim(row.Format).size()));
  std::vector<EDIBodyRow> rows;
  if (letter.empty() || !data_.BodyRows(letter, rows)) {
    values_.Messages.push_back("Format 沒有描述表身型別！(I,P,T,X or S)"_b5);
    return false;
  }
  inBodyLoop_ = true;
  bodyRows_ = std::move(rows);
  items_ = EDIItemRanges(bodyRows_);
  currentItem_ = items_.empty() ? static_cast<std::size_t>(-1) : 0;
  if (items_.empty()) values_.Messages.push_back("沒有表身資料！"_b5);
  return true;
}

// Returns true for a sub-loop already registered, which StartSegment uses to suppress the repeat
// unless the row's mode is "M". A new one gets one empty line per line of its field.
bool TableWalk::RegisterSubLoop(const TReadDataRec& row) {
  for (const SubLoopRecord& record : subLoops_)
    if (record.SerialNo == row.SerialNo && record.EntryNo == row.EntryNo && record.Mark == row.Mark) {
      segment_.clear();
      return true;
    }
  subLoops_.push_back({row.SerialNo, row.Mark, row.EntryNo, row.MaxLen});
  segment_.assign(FieldLines(row.EntryNo).size(), std::string());
  segmentSubLoop_ = static_cast<int>(subLoops_.size()) - 1;
  return false;
}

// With DecLen set, IntLen is the first line counted from 1 and DecLen the number of lines: 3 and 2
// test indexes 2 and 3. A range past the end, or a line shorter than ReadSPos, counts as empty.
bool TableWalk::HeaderValueEmpty(const TReadDataRec& row) {
  const std::vector<std::string> lines = FieldLines(row.EntryNo);
  std::size_t first = 0, end = lines.size();
  if (row.DecLen > 0) {
    first = static_cast<std::size_t>(std::max(0, row.IntLen - 1));
    end = std::min(lines.size(), first + static_cast<std::size_t>(row.DecLen));
  }
  for (std::size_t i = first; i < end; ++i) {
    std::string value = lines[i];
    if (row.ReadSPos > 0)
      value = value.size() >= static_cast<std::size_t>(row.ReadSPos)
                  ? value.substr(static_cast<std::size_t>(row.ReadSPos - 1),
                                 row.ReadLen > 0 ? static_cast<std::size_t>(row.ReadLen) : std::string::npos)
                  : std::string();
    if (!Trim(value).empty()) return false;
  }
  return true;
}

// The order matters. The previous segment is held and, unless this row continues a loop of the
// same mark, written before the mark and serial change, because WriteHeld compares sub-loop limits
// with them.
void TableWalk::StartSegment(const TReadDataRec& row, bool isLoop) {
  const std::string lastMark = segmentMark_;
  Hold();
  if (!(isLoop && row.Mark == lastMark)) WriteHeld();
  segmentMark_ = row.Mark;
  segmentSerial_ = row.SerialNo;
  // Reset after the flush, so the earlier lines do not count and the ST line itself becomes number
  // 1.
  if (row.Mark == "ST") values_.LinesSinceST = 0;
  const char shape = row.ShapeLetter();
  bool registered = false;
  if (row.Mode == "M") {
    suppressed_ = false;
    if (shape == 'R' && row.EntryNo != 0) {
      RegisterSubLoop(row);
      registered = true;
    }
  } else if (row.Mode == "X" || row.EntryNo == 0) {
    suppressed_ = true;
  } else if (shape == 'R') {
    suppressed_ = RegisterSubLoop(row);
    registered = true;
  } else if (shape == 'X') {
    // The segment appears only if a fold has already stored overflow under the same entry number
    // and star count.
    suppressed_ = values_.OverflowLists.count({row.EntryNo, row.DecLen}) == 0;
  } else {
    suppressed_ = HeaderValueEmpty(row);
  }
  // A loop segment needs one line per field line up front, since the element writer appends to
  // existing lines and adds none.
  if (shape != 'R' && isLoop) segment_.assign(FieldLines(row.EntryNo).size(), std::string());
  if (shape == 'R' && !registered) segment_.clear();
  // Elements need at least one line to append to. If nothing is added, the empty line is not
  // written.
  if (segment_.empty()) segment_.emplace_back();
}

// Empty lines are neither written nor counted, so LinesSinceST and the line number in the message
// match the real output.
void TableWalk::WriteLine(const std::string& line) {
  if (line.empty()) return;
  ++values_.LinesSinceST;
  output_.push_back(upperCase_ ? Big5UpperCase(line) : line);
  if (values_.Options.ChineseAllowed) return;
  const bool chinese =
      std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (chinese)
    values_.Messages.push_back("錯誤！第 "_b5 + std::to_string(output_.size()) + " 行有中文字 ["_b5 +
                               Trim(line) + "]");
}

// The held-back segments interleaved line by line: the first line of each,
// then the second of each, and so on; a sub-loop segment goes out whole.
void TableWalk::WriteHeld() {
  std::size_t longest = 0;
  for (const HeldSegment& slot : held_) longest = std::max(longest, slot.Lines.size());
  for (std::size_t i = 0; i < longest; ++i) {
    for (const HeldSegment& slot : held_) {
      if (slot.SubLoop >= 0) {
        const SubLoopRecord& record = subLoops_[static_cast<std::size_t>(slot.SubLoop)];
        // The limit applies only to a sub-loop of the segment mark and serial being finished. With
        // Limit 2, three lines produce the message and end the write for the whole held group, not
        // just for this slot.
        if (record.SerialNo == segmentSerial_ && record.Mark == segmentMark_ && record.Limit > 0 &&
            slot.Lines.size() > static_cast<std::size_t>(record.Limit)) {
          values_.Messages.push_back(std::to_string(record.EntryNo) + " 資料最多只能傳 "_b5 +
                                     std::to_string(record.Limit) + " 行"_b5);
          held_.clear();
          return;
        }
        if (i == 0)
          for (const std::string& line : slot.Lines) WriteLine(line);
        continue;
      }
      if (i < slot.Lines.size()) WriteLine(slot.Lines[i]);
    }
  }
  held_.clear();
}

// Rows are visited by index because the body loop jumps back to its first row for each further
// item.
EDIWalkResult TableWalk::Run(int dailySerial, int runningSerial) {
  values_.DailySerial = dailySerial;
  values_.RunningSerial = runningSerial;
  bool isLoop = false;
  std::size_t r = 0;
  for (;;) {
    if (r >= rows_.size()) {
      // ITEM rows that end the table go round again for the next item.
      if (MoreItems()) {
        ++currentItem_;
        r = firstItemRow_;
        continue;
      }
      break;
    }
    const TReadDataRec& row = rows_[r];
    // The flag comes from the row where the mark changes; following rows with the same mark keep
    // it.
    if (row.Mark != segmentMark_) isLoop = row.IsLoop;
    const bool itemRow = row.Mark == "ITEM";
    if (!itemRow && inBodyLoop_) {
      // The first row after the ITEM block is put off until all items are done. With three items
      // the walk jumps back twice, and on the third arrival it leaves the loop, so that fields are
      // read from the header again.
      if (MoreItems()) {
        ++currentItem_;
        r = firstItemRow_;
        continue;
      }
      inBodyLoop_ = false;
      currentItem_ = static_cast<std::size_t>(-1);
    }
    // Loaded once per entry number and position, before an element takes from it. Later rows must
    // find what earlier ones left, so an existing list is not refilled.
    if (row.ReadSPos < 0 && values_.SharedLines.count({row.EntryNo, row.ReadSPos}) == 0) {
      std::vector<std::string> lines = FieldLines(row.EntryNo);
      if (row.ShapeLetter() == 'B')
        lines.erase(
            std::remove_if(lines.begin(), lines.end(), [](const std::string& l) { return Trim(l).empty(); }),
            lines.end());
      values_.SharedLines[{row.EntryNo, row.ReadSPos}] = std::move(lines);
    }
    if (itemRow) {
      if (!inBodyLoop_ && StartBodyLoop(row)) firstItemRow_ = r;
      if (!HasItem()) {
        ++r;
        continue;
      }
    }
    // These three shapes open a segment; every other row is an element of the segment already
    // open.
    const char shape = row.ShapeLetter();
    if (shape == 'H' || shape == 'X' || shape == 'R') {
      StartSegment(row, isLoop);
    } else if (!suppressed_) {
      AppendElementValue(values_, row, segment_);
    }
    ++r;
  }
  // No further header row follows to push the last segment out, so it is held and written here.
  Hold();
  WriteHeld();
  // The partner's check runs over every line, the last segment's too.
  if (values_.Options.Partner == "Pemrak")
    for (const std::string& line : output_)
      if (line.compare(0, 3, "ISA") != 0 && line.size() > 1 && line[line.size() - 2] == '>') {
        // The byte before the last one is tested: in "AB>~" that is index 2. Lines starting with
        // "ISA" are exempt, and one-byte lines are skipped to keep the index in range.
        values_.Messages.push_back("每行資料最後末字元不可為 '>' "_b5);
        values_.Messages.push_back("--> " + line);
      }
  return {std::move(output_), std::move(values_.Messages)};
}

}  // namespace

// Returns half-open ranges that cover every row without gaps. A numbered item ends at the next
// non-blank mark, an unnumbered one only at an item number. Marks "1", "", "2", "A" give [0,2),
// [2,3), [3,4), while "A", "B", "1" give [0,2), [2,3).
std::vector<std::pair<std::size_t, std::size_t>> EDIItemRanges(const std::vector<EDIBodyRow>& rows) {
  std::vector<std::pair<std::size_t, std::size_t>> items;
  std::size_t first = 0;
  while (first < rows.size()) {
    const bool numbered = IsItemNumberMark(Big5UpperCase(Trim(rows[first].Mark)));
    std::size_t end = first + 1;
    for (; end < rows.size(); ++end) {
      const std::string mark = Big5UpperCase(Trim(rows[end].Mark));
      if (IsItemNumberMark(mark) || (numbered && !mark.empty())) break;
    }
    items.emplace_back(first, end);
    first = end;
  }
  return items;
}

EDIWalkResult WalkConversionTable(const std::vector<TReadDataRec>& rows, EDIRunData& data,
                                  const EDIValueOptions& options, bool upperCase, int dailySerial,
                                  int runningSerial) {
  return TableWalk(rows, data, options, upperCase).Run(dailySerial, runningSerial);
}

}  // namespace vyr
