// The repeating record blocks of the flat EDI writer: one group of records
// per line item (with sub-records per row of an item), one record per line
// of a header field, several header lines packed into one record, and one
// record per body row. Each block starts at its R row and returns the index
// of its end row, where the main pass goes on.
#include <cstdlib>

#include "common/MessageBox.h"
#include "edi/flat/FlatEDIWriter.h"
#include "edi/flat/FlatRenderings.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The limit counts the rows of one item block, its R row included; a further row raises the
// message and is returned as the block's end.
constexpr std::size_t kMaxItemBlockRows = 201;

// These letters and those of IsBlockText match IsNumberAttribute and IsTextAttribute of the main
// pass. A letter added in one place only would be written by the main pass and skipped in the
// blocks, or the reverse.
bool IsBlockNumber(char a) { return a == 'N' || a == '1' || a == 'n' || a == '2' || a == 'l' || a == 'L'; }
bool IsBlockText(char a) {
  return a == 'A' || a == '_' || a == 'a' || a == 'S' || a == 's' || a == 'G' || a == 'Y';
}

// A counter with zeros (or another pad) in front, its last length characters.
std::string PaddedCounter(int value, int length, char pad = '0') {
  // With length 3 the value 7 becomes "0007" and is cut to "007"; 1234 is cut to "234", so high
  // digits that do not fit are lost.
  if (length <= 0) return {};
  const std::string text = std::string(static_cast<std::size_t>(length), pad) + std::to_string(value);
  return text.substr(text.size() - static_cast<std::size_t>(length));
}

// The first row from start whose Attribute begins with "E"; the last row when none does.
int FirstEndRow(const std::vector<EDIAppRec>& layout, int start) {
  for (int i = start; i < static_cast<int>(layout.size()); ++i)
    if (layout[static_cast<std::size_t>(i)].Attr() == 'E') return i;
  return static_cast<int>(layout.size()) - 1;
}

int MinLengthOf(const EDIAppRec& row) { return row.Width > 0 ? row.Width : kDefaultMinRecordLength; }

std::string TrimmedLength(const std::string& line) { return Trim(line); }

}  // namespace

// Turns a cell into the text to write, by the row's part. Parts C and c also replace shown with
// the joined text; for the others it keeps the caller's raw value, so the check sees the value
// before conversion. readRow is the body row of the value, counted from 0.
std::string FlatEDIWriter::ItemBlockText(const EDIAppRec& row, const std::string& value, std::string& shown,
                                         int readRow) const {
  const int lineNo = std::max(row.LineNo, 1);
  switch (row.PartCode()) {
    case 'O':
      return row.TypeCode() == 'E' ? FormatDeclNoForEDI(HeaderLine(row.FieldNo, lineNo)) : std::string();
    case 'C':
    case 'c': {
      const int width = row.PartCode() == 'c' ? row.Width : 0;
      shown = row.TypeCode() == 'I' ? JoinItemColumn('I', row.PartCode(), row.FieldNo, width, lineNo)
                                    : JoinEntryLines(row.TypeCode(), row.FieldNo, lineNo, width);
      return shown;
    }
    case 'U': return FlatUnitOf(value, false);
    case 'S': return FlatTariffCode(value);
    case 'P': return FlatPiece(value, row.StartPos, row.Width);
    case '7': {
      if (!Trim(value).empty()) return value;
      // An empty cell takes the nearest value of the column above it.
      for (int r = readRow - 1; r >= 0; --r) {
        // The search does not stop at the item's first row, so the value can come from an earlier
        // item.
        const std::string above = Cell(r, row.FieldNo);
        if (!Trim(above).empty()) return above;
      }
      return value;
    }
    default: return value;
  }
}

int FlatEDIWriter::WriteItemRecords(const std::vector<EDIAppRec>& layout, int start) {
  if (body_.empty()) return FirstEndRow(layout, start);
  std::vector<EDIAppRec> rows;
  int end = start;
  bool hasField = false;
  for (int i = start; i < static_cast<int>(layout.size()); ++i) {
    if (rows.size() == kMaxItemBlockRows) {
      ShowMessageBox("匯出格式超出最大個數(200) !"_b5, mtWarning, mbOK);
      end = i;
      break;
    }
    const EDIAppRec& row = layout[static_cast<std::size_t>(i)];
    rows.push_back(row);
    end = i;
    if (row.Attr() == 'E') break;
    if (row.FieldNo > 0) hasField = true;
  }
  // A block without a field number would only repeat the same fixed text for the items, so it
  // writes nothing.
  if (!hasField) return end;

  int sequence = 0, sameCounter = 0;
  std::string lastSame = "\x01";
  ctx_.CurrentItemNo = 0;
  // GetItemCell and JoinItemColumn read the item from item_, so it has to be set before the rows
  // run. A T row ends the loop, and the search goes on behind the item's last row.
  for (item_ = FindItem(0, true); item_.Current(); item_ = FindItem(item_.Last + 1, true)) {
    // An R row whose own field is empty sets this to false for the rest of the item: later records
    // of this loop are dropped too, and its counters stand still.
    bool include = true;
    int minLength = kDefaultMinRecordLength;
    std::string line;
    for (int j = 0; j < static_cast<int>(rows.size()); ++j) {
      const EDIAppRec& row = rows[static_cast<std::size_t>(j)];
      ctx_.FieldFormat = row.FixString;
      const char a = row.Attr(), part = row.PartCode();
      const int lineNo = std::max(row.LineNo, 1);
      std::string value;
      if (part != 'C' && !GetPartSpecialValue(part, value)) value = GetItemCell(row.FieldNo, lineNo);
      std::string shown = value;
      bool callback = true;
      if (IsBlockNumber(a)) {
        line += NumberField(row, value);
      } else if (a == '3') {
        // Counts neighbouring items with the same cell: A, A, B gives 1, 2, 1. An empty cell
        // continues the running count.
        if (include) {
          const std::string cell = GetItemCell(row.FieldNo, lineNo);
          if (!cell.empty() && cell != lastSame) {
            sameCounter = 0;
            lastSame = cell;
          }
          ++sameCounter;
        }
        line += PaddedCounter(sameCounter, row.Length);
      } else if (IsBlockText(a)) {
        value = ItemBlockText(row, value, shown, item_.Numbered + lineNo - 1);
        line += FormatFlatTextField(value, a, row.FixString, row.Length);
      } else if (a == 'F') {
        line += FitFlatBytes(FlatFixedText(row.FixString), row.Length);
      } else if (a == 'm') {
        line += FormatFlatDateTime('m', Now(), row.Length);
      } else if (a == 'R') {
        minLength = MinLengthOf(row);
        if (row.TypeCode() == 'I' && j > 0) {
          j = WriteItemRowSubRecords(rows, j, sequence);
          continue;
        }
        line = FitFlatBytes(row.FixString, row.Length);
        if (row.FieldNo > 0 && value.empty()) include = false;
      } else if (a == 'X') {
        minLength = MinLengthOf(row);
        line = FitFlatBytes(row.FixString, row.Length);
      } else if (a == 'f') {
        // Excluded items take no number, but a record dropped below for its length has used one
        // up.
        if (include) ++sequence;
        line += PaddedCounter(sequence, row.Length);
      } else if (a == 'E' || a == 'e') {
        // The trimmed length must exceed minLength: with 3, "ABC" is dropped and "ABCD" is
        // written. The line goes out untrimmed.
        if (include && static_cast<int>(TrimmedLength(line).size()) > minLength) Output.push_back(line);
        line.clear();
        callback = false;
        if (a == 'E') break;
      }
      if (callback) Check(value, shown, row);
    }
  }
  item_ = ItemRange();
  ctx_.CurrentItemNo = 0;
  return end;
}

// Writes one sub-record per body row of the current item, from the numbered row to the last; rows
// before the numbered one give none. start is the inner R row, and the result is the "e" or "E"
// row that closed the sub-record.
int FlatEDIWriter::WriteItemRowSubRecords(const std::vector<EDIAppRec>& rows, int start, int& sequence) {
  int endRow = start, remembered = 0, counter = 0;
  std::string lastSame = "\x01";
  for (int k = 0; k <= item_.Last - item_.Numbered; ++k) {
    int minLength = kDefaultMinRecordLength;
    std::string line;
    for (int j = start; j < static_cast<int>(rows.size()); ++j) {
      const EDIAppRec& row = rows[static_cast<std::size_t>(j)];
      ctx_.FieldFormat = row.FixString;
      const char a = row.Attr(), part = row.PartCode();
      const int lineNo = std::max(row.LineNo, 1);
      std::string value;
      // With the numbered row 4 and the last row 6, LineNo 2 reads rows 5 and 6 and then an empty
      // value, since GetItemCell does not run into the next item.
      if (part != 'C' && !GetPartSpecialValue(part, value)) value = GetItemCell(row.FieldNo, lineNo + k);
      std::string shown = value;
      if (a == 'E' || a == 'e') {
        // The test uses a copy, and only blanks at its ends shorten it: "70 0.00" is measured as
        // "7". The line itself is written unchanged.
        std::string digits = Trim(line);
        for (char& c : digits)
          if (c == '0' || c == '.') c = ' ';
        // A sub-record of nothing but zeros carries no data.
        if (static_cast<int>(Trim(digits).size()) > minLength) Output.push_back(line);
        endRow = j;
        break;
      }
      if (IsBlockNumber(a)) {
        // Keeps the first non-zero number met, so that rows with a blank field 1 repeat it: cells
        // "3", "", "" write 3 three times.
        if (remembered == 0) remembered = std::atoi(Trim(value).c_str());
        if (row.FieldNo == 1 && Trim(value).empty() && remembered > 0) value = std::to_string(remembered);
        line += NumberField(row, value);
      } else if (a == '3') {
        // The cell is read without k and so stays the same over the item; with one such row in the
        // block the counter runs 1, 2, 3 down the sub-records.
        std::string cell = GetItemCell(row.FieldNo, lineNo);
        if (row.FieldNo == 1 && Trim(cell).empty() && remembered > 0) cell = std::to_string(remembered);
        if (!cell.empty() && cell != lastSame) {
          counter = 0;
          lastSame = cell;
        }
        ++counter;
        line += PaddedCounter(counter, row.Length, row.FixString.empty() ? ' ' : row.FixString[0]);
      } else if (IsBlockText(a)) {
        value = ItemBlockText(row, value, shown, item_.Numbered + lineNo + k - 1);
        line += FormatFlatTextField(value, a, row.FixString, row.Length);
      } else if (a == 'F') {
        line += FitFlatBytes(FlatFixedText(row.FixString), row.Length);
      } else if (a == 'm') {
        line += FormatFlatDateTime('m', Now(), row.Length);
      } else if (a == 'R' || a == 'X') {
        minLength = MinLengthOf(row);
        line = FitFlatBytes(row.FixString, row.Length);
      } else if (a == 'f') {
        line += PaddedCounter(++sequence, row.Length);
      }
      Check(value, shown, row);
    }
  }
  return endRow;
}

// Pass n writes line n of the R row's field and the first blank line ends the loop, so "A", "",
// "C" gives one record. There is no length test here: a filled line is enough. The rows of the
// ending pass still run and are checked, though no record comes of it.
int FlatEDIWriter::WriteHeaderLineRecords(const std::vector<EDIAppRec>& layout, int start) {
  const int field = layout[static_cast<std::size_t>(start)].FieldNo;
  const int end = FirstEndRow(layout, start);
  bool hasData = true;
  for (int pass = 1; hasData; ++pass) {
    hasData = false;
    std::string line;
    for (int j = start; j <= end; ++j) {
      const EDIAppRec& row = layout[static_cast<std::size_t>(j)];
      ctx_.FieldFormat = row.FixString;
      const char a = row.Attr(), part = row.PartCode();
      std::string value;
      if (a == 'f') {
        // The number comes from pass; a field number on this row must not count as data and keep
        // the loop going.
        value.clear();
      } else if (row.FieldNo == field) {
        value = HeaderLine(field, pass);
        if (!Trim(value).empty()) hasData = true;
      } else {
        // A field with fewer lines than the leading one repeats its last line; one without lines
        // stays blank.
        const std::vector<std::string> lines = HeaderLines(row.FieldNo);
        if (!lines.empty())
          value = pass <= static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(pass - 1)]
                                                         : lines.back();
      }
      GetPartSpecialValue(part, value);
      const std::string shown = value;
      if (a == 'E') {
        if (hasData) Output.push_back(line);
        break;
      }
      if (IsBlockNumber(a) || IsBlockText(a)) {
        if (part == 'P') value = FlatPiece(value, row.StartPos, row.Width);
        if (IsBlockText(a) && part == 'O') value = FormatDeclNoForEDI(value);
        line += IsBlockNumber(a) ? NumberField(row, value)
                                 : FormatFlatTextField(value, a, row.FixString, row.Length);
      } else if (a == 'F') {
        line += FitFlatBytes(FlatFixedText(row.FixString), row.Length);
      } else if (a == 'M' || a == 'm') {
        line += FormatFlatDateTime(a, Now(), row.Length);
      } else if (a == 'R' || a == 'X') {
        line = FitFlatBytes(row.FixString, row.Length);
      } else if (a == 'f') {
        line += PaddedCounter(pass, row.Length);
      }
      Check(value, shown, row);
    }
  }
  return end;
}

// Packs several lines of one header field into a record. Rows before Z are the head, written once
// per record; rows behind Z repeat with the lines. With 2 lines per record and no total, lines A,
// B, C give one record of head, A, B and one of head, C. p counts the lines in the open record,
// and inner tells that the row loop has passed Z.
int FlatEDIWriter::WritePackedHeaderLineRecords(const std::vector<EDIAppRec>& layout, int start) {
  const int end = FirstEndRow(layout, start);
  const std::vector<std::string> lines = HeaderLines(layout[static_cast<std::size_t>(start)].FieldNo);
  if (lines.empty()) return end;
  int perRecord = 0, total = 0, p = 0, sequence = 0, minLength = kDefaultMinRecordLength;
  bool inner = false;
  std::string line;
  auto addRecord = [&] {
    if (static_cast<int>(Trim(line).size()) > minLength) Output.push_back(line);
  };
  auto totalReached = [&] { return total > 0 && (sequence - 1) * perRecord + p >= total; };
  for (const std::string& headerLine : lines) {
    for (int j = start; j <= end; ++j) {
      const EDIAppRec& row = layout[static_cast<std::size_t>(j)];
      ctx_.FieldFormat = row.FixString;
      const char a = row.Attr(), part = row.PartCode();
      const bool writes = (!inner && p == 0) || (inner && p > 0);
      // Rows take the current line whatever their own FieldNo says; part P cuts a single field out
      // of it.
      std::string value = headerLine;
      GetPartSpecialValue(part, value);
      if (part == 'P') value = FlatPiece(value, row.StartPos, row.Width);
      if (a == 'E') {
        if (p >= perRecord) {
          addRecord();
          line.clear();
          p = 0;
        }
        if (totalReached() && p > 0) {
          p = 0;
          addRecord();
        }
        inner = false;
        break;
      }
      if (a == 'R' || a == 'X') {
        minLength = MinLengthOf(row);
        // The text is begun only when no record is open, or the lines already packed would be
        // lost.
        if (!inner && p == 0) line = FitFlatBytes(row.FixString, row.Length);
      } else if (a == 'Z') {
        inner = true;
        ++p;
      } else if (a == 'f') {
        // On this row FieldNo holds the lines per record and LineNo the total, where 0 sets no
        // limit.
        perRecord = row.FieldNo;
        total = row.LineNo;
        if (writes) line += PaddedCounter(++sequence, row.Length);
      } else if (writes) {
        if (IsBlockNumber(a)) {
          line += NumberField(row, value);
        } else if (IsBlockText(a)) {
          line += FormatFlatTextField(value, a, row.FixString, row.Length);
        } else if (a == 'F') {
          line += FitFlatBytes(FlatFixedText(row.FixString), row.Length);
        } else if (a == 'M' || a == 'm') {
          line += FormatFlatDateTime(a, Now(), row.Length);
        }
      }
      Check(value, value, row);
      if (totalReached()) break;
    }
  }
  // Writes a last record with fewer lines than perRecord, which the end row left open.
  if (p > 0) addRecord();
  return end;
}

// Writes one record per body row whatever its mark; items and totals are not told apart here.
int FlatEDIWriter::WriteBodyRowRecords(const std::vector<EDIAppRec>& layout, int start) {
  const int end = FirstEndRow(layout, start);
  if (body_.empty()) return end;
  int sequence = 0, innerLength = -1, minLength = kDefaultMinRecordLength;
  for (int r = 0; r < static_cast<int>(body_.size()); ++r) {
    std::string line;
    for (int j = start; j <= end; ++j) {
      const EDIAppRec& row = layout[static_cast<std::size_t>(j)];
      ctx_.FieldFormat = row.FixString;
      const char a = row.Attr(), part = row.PartCode();
      std::string value = Cell(r, row.FieldNo);
      GetPartSpecialValue(part, value);
      if (a == 'E') {
        if (innerLength < 0) innerLength = minLength;
        if (static_cast<int>(Trim(line).size()) > innerLength) {
          Output.push_back(line);
        } else {
          // Gives the number back so that the written records have no gaps, which relies on one f
          // row per record.
          --sequence;
        }
        break;
      }
      if (IsBlockNumber(a) || IsBlockText(a)) {
        if (part == 'P') value = FlatPiece(value, row.StartPos, row.Width);
        line += IsBlockNumber(a) ? NumberField(row, value)
                                 : FormatFlatTextField(value, a, row.FixString, row.Length);
      } else if (a == 'R' || a == 'X') {
        minLength = MinLengthOf(row);
        line = FitFlatBytes(row.FixString, row.Length);
      } else if (a == 'Z') {
        // Keeps the length of the head, so a row that adds only blanks behind it is dropped: with
        // a head of 12 characters the trimmed line must be longer than 12. Without a Z row the
        // minimum length of the R row applies.
        innerLength = static_cast<int>(line.size());
      } else if (a == 'f') {
        line += PaddedCounter(++sequence, row.Length);
      } else if (a == 'F') {
        line += FitFlatBytes(FlatFixedText(row.FixString), row.Length);
      } else if (a == 'M' || a == 'm') {
        line += FormatFlatDateTime(a, Now(), row.Length);
      }
      Check(value, value, row);
    }
  }
  return end;
}

}  // namespace vyr
