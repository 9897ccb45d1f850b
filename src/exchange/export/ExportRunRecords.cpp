// An export run's records: a record's fields, its identifier and length,
// and the records written for items, rows and entry lines.
#include "exchange/export/ExportRun.h"

#include <algorithm>
#include <cctype>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/RoleFields.h"
#include "common/dates/DateFormats.h"
#include "common/dates/DateTimeTexts.h"
#include "common/dates/Dates.h"
#include "common/files/TextFiles.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/TextWrap.h"
#include "exchange/export/ExportRunMarks.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

constexpr std::size_t kMostRecordFields = 201;

}  // namespace

// Copies one record's fields, up to and including its E row, and returns the index of the last row
// taken, so the next record starts one further on. With the E row at index 2, a call from 0 loads
// three fields and returns 2.
std::size_t ExportRun::LoadRecordFields(const std::vector<ExportFieldRow>& rows, std::size_t start) {
  recordFields_.clear();
  std::size_t i = start;
  for (; i < rows.size() && recordFields_.size() < kMostRecordFields; ++i) {
    ExportFieldRow row = rows[i];
    // Line numbers count from 1, and a missing one means the first line.
    if (row.LineNo < 1) row.LineNo = 1;
    recordFields_.push_back(row);
    if (row.Attribute == 'E') return i;
  }
  return i == 0 ? 0 : i - 1;
}

// A record made of fixed texts alone has nothing to read from items, rows or entries; the three
// writers below leave it out.
bool ExportRun::RecordHasFieldNumbers() const {
  return std::any_of(recordFields_.begin(), recordFields_.end(),
                     [](const ExportFieldRow& row) { return row.Attribute != 'E' && row.FieldNo > 0; });
}

// In separated output a blank identifier gives nothing at all, where fitting it would still
// produce a field.
std::string ExportRun::RecordIdentifier(const ExportFieldRow& row) {
  if (options_.Separated() && Trim(FitToWidth(row.FixString, row.Length)).empty()) return {};
  return FitFieldValue(row.FixString, row.Length, row.FixString, options_);
}

// Drops a record, or its last sub-record, whose text is no longer than the minimum. With a minimum
// of 3, "AAAA", a mark and "BB" is cut back to "AAAA". Text of exactly the minimum length goes as
// well.
void ExportRun::ApplyMinimumLength(std::string& line, int minimum) const {
  const std::string trimmed = TrimRight(line);
  // When the separator itself contains the mark, marks no longer tell where sub-records begin, so
  // the line is measured as a whole.
  if (options_.Separator && options_.SeparatorText.find(kSubRecordEnd) != std::string::npos) {
    if (static_cast<int>(trimmed.size()) <= minimum) line.clear();
    return;
  }
  const std::size_t mark = trimmed.rfind(kSubRecordEnd);
  const std::string after = mark == std::string::npos ? trimmed : trimmed.substr(mark + 1);
  if (static_cast<int>(TrimRight(after).size()) <= minimum)
    line = mark == std::string::npos ? std::string() : trimmed.substr(0, mark);
}

// Turns the sub-record marks into line breaks, unless the separator contains the mark, and strips
// separators from the end: in CSV output "A,B,,," becomes "A,B".
std::string ExportRun::CompleteLine(std::string line) const {
  if (!(options_.Separator && options_.SeparatorText.find(kSubRecordEnd) != std::string::npos))
    line = Big5ReplaceAll(line, std::string(1, kSubRecordEnd), "\r\n");
  std::string separator;
  if (options_.Tab)
    separator = "\t";
  else if (options_.Csv)
    separator = ",";
  else if (options_.Separator)
    separator = options_.SeparatorText;
  // The test for an empty separator is needed, as an empty text would match at the end of the line
  // forever.
  if (!separator.empty())
    while (line.size() >= separator.size() &&
           line.compare(line.size() - separator.size(), separator.size(), separator) == 0)
      line.erase(line.size() - separator.size());
  return line;
}

// Builds one record from the loaded fields for a block of rows. The line grows field by field and
// reaches lines_ only at the E row. LoadRecordFields must have run before.
void ExportRun::BuildItemRecord(ExportBodyTable& table, const Block& block, int minimum, bool rowMode) {
  std::string line;
  int current = minimum;
  standing_ = block.Numbered;
  for (const ExportFieldRow& row : recordFields_) {
    pairs_ = ReadReplacementPairs(row.FixString);
    const char attribute = row.Attribute;
    if (IsRecordStartAttribute(attribute)) {
      line = RecordIdentifier(row);
      current = minimum;
      ++recordCount_;
    } else if (attribute == 's') {
      // The sub-record just finished is checked against its own minimum before the new one brings
      // in another. If nothing is left of the line, no mark is set, so the output has no empty
      // first line.
      ApplyMinimumLength(line, current);
      if (!line.empty()) line += kSubRecordEnd;
      current = row.Width;
    } else if (attribute == 'E') {
      // Without a minimum, a final part of nine characters or fewer is dropped.
      ApplyMinimumLength(line, current == 0 ? 9 : current);
      if (!line.empty()) lines_.push_back(CompleteLine(line));
      return;
    } else if (attribute == 'J') {
      // The count is not known yet, so its width is held with marks for FillRecordCount. The
      // record that carries the count is taken out of it again.
      line += std::string(static_cast<std::size_t>(std::max(row.Length, 0)), kCountPlace);
      countWritten_ = true;
      --recordCount_;
    } else {
      std::string text;
      // A field that reports false abandons the whole record, and nothing of it is written.
      if (!RecordFieldText(row, table, block, rowMode, text)) return;
      line += text;
    }
  }
}

// Writes one record per item, cutting the table into blocks of heading rows, numbered row and
// continuation rows. Marks B, 1, blank, 2 give a block of rows 0 to 2 numbered at row 1, and then
// row 3 by itself. Without totals, S rows are passed over and the first T row ends the work.
void ExportRun::WriteItemRecords(char type, int minimum, bool withTotals) {
  if (!RecordHasFieldNumbers()) return;
  ExportBodyTable& table = TableOf(type);
  const int count = static_cast<int>(table.Rows.size());
  previousMark_.clear();
  subLine_ = 0;
  int r = 0;
  while (r < count) {
    const std::string mark = InheritedMark(table, r);
    if (!withTotals && mark == "T") break;
    if (!withTotals && mark == "S") {
      ++r;
      continue;
    }
    Block block;
    block.First = r;
    int numbered = r;
    // Only a whole number above zero closes the search. If none follows, the last row of the table
    // stands as the numbered one.
    while (numbered < count && !IsItemNumberText(Trim(table.Cell(numbered, table.MarkColumn)), true))
      ++numbered;
    block.Numbered = std::min(numbered, count - 1);
    int next = block.Numbered + 1;
    while (next < count && Trim(table.Cell(next, table.MarkColumn)).empty()) ++next;
    block.Last = next - 1;
    BuildItemRecord(table, block, minimum, false);
    r = block.Last + 1;
  }
}

// Every row is a block of its own here, and a T row is merely skipped, where WriteItemRecords
// would stop.
void ExportRun::WriteRowRecords(char type, int minimum, bool withTotals) {
  if (!RecordHasFieldNumbers()) return;
  ExportBodyTable& table = TableOf(type);
  previousMark_.clear();
  subLine_ = 0;
  for (int r = 0; r < static_cast<int>(table.Rows.size()); ++r) {
    const std::string mark = InheritedMark(table, r);
    if (!withTotals && (mark == "S" || mark == "T")) continue;
    BuildItemRecord(table, Block{r, r, r}, minimum, true);
  }
}

// Writes one record for each line of a driving entry. With entryNo 0, that is the entry with the
// most lines among the record's fields, and on a tie the field that comes first.
void ExportRun::WriteEntryLineRecords(int entryNo, int minimum) {
  if (!RecordHasFieldNumbers()) return;
  int driving = entryNo;
  if (driving == 0) {
    std::size_t most = 0;
    for (const ExportFieldRow& row : recordFields_) {
      if (!IsEntryType(row.Type) || row.FieldNo <= 0) continue;
      const std::size_t lines = EntryLines(row.FieldNo).size();
      if (driving == 0 || lines > most) {
        driving = row.FieldNo;
        most = lines;
      }
    }
  }
  // Still 0 when no field names an entry; the list is then empty and nothing is written.
  const std::vector<std::string> drivingLines = EntryLines(driving);
  if (drivingLines.empty()) return;
  const bool mStart = !recordFields_.empty() && recordFields_[0].Attribute == 'm';
  lineCounter_ = 0;
  for (std::size_t index = 0; index < drivingLines.size(); ++index) {
    std::string line;
    for (const ExportFieldRow& row : recordFields_) {
      pairs_ = ReadReplacementPairs(row.FixString);
      if (IsRecordStartAttribute(row.Attribute)) {
        line = RecordIdentifier(row);
        ++recordCount_;
      } else if (row.Attribute == 'E') {
        // The text must be longer than the minimum: ten characters with a minimum of 10 are not
        // written.
        if (static_cast<int>(TrimRight(line).size()) > minimum) lines_.push_back(CompleteLine(line));
        line.clear();
        break;
      } else if (row.Attribute == 'J') {
        line += std::string(static_cast<std::size_t>(std::max(row.Length, 0)), kCountPlace);
        countWritten_ = true;
        --recordCount_;
      } else if (row.Attribute == 'L') {
        ++lineCounter_;
        line += SeparateField(RightAlignedField(std::to_string(lineCounter_), row.Length), options_);
      } else {
        line += EntryLineFieldText(row, driving, drivingLines, index, mStart);
      }
    }
  }
}

}  // namespace vyr
