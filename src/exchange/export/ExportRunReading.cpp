// An export run's reading of the data file: the body tables' cells, the
// header entries' lines, merged entries and items, dates and item blocks.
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
#include "common/text/TextOperations.h"
#include "common/text/TextWrap.h"
#include "common/text/Wording.h"
#include "exchange/export/ExportRunMarks.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

std::string WithoutBlanksAndSlashes(const std::string& text) {
  return RemoveAllOf(RemoveAllOf(text, " "), "/");
}

}  // namespace

// Types without a table letter fall back to the item table.
ExportBodyTable& ExportRun::TableOf(char type) {
  return tables_[TableLetter(type) == ' ' ? 'I' : TableLetter(type)];
}

// With UseOneBigBMark set, a row without a mark takes the nearest mark above it, or "B" when there
// is none. Otherwise the row's own mark is returned, blank or not.
std::string ExportRun::InheritedMark(const ExportBodyTable& table, int row) const {
  std::string mark = Trim(table.Cell(row, table.MarkColumn));
  if (!mark.empty() || !Global.UseOneBigBMark) return mark;
  for (int above = row - 1; above >= 0; --above) {
    mark = Trim(table.Cell(above, table.MarkColumn));
    if (!mark.empty()) return mark;
  }
  return "B";
}

// Lines are read once per entry and then served from entryLines_. An entry number below 1, or a
// run without header data, is stored as an empty list. Callers that edit the lines must copy them
// first, because the reference is to the stored list.
const std::vector<std::string>& ExportRun::EntryLines(int entryNo) {
  auto found = entryLines_.find(entryNo);
  if (found != entryLines_.end()) return found->second;
  std::vector<std::string> lines;
  if (entry_ && entryNo > 0) ReadEntryLines(*entry_, entryNo, lines, true);
  return entryLines_.emplace(entryNo, std::move(lines)).first->second;
}

// The single-value counterpart of EntryLines, with a store of its own.
std::string ExportRun::EntryField(int entryNo) {
  auto found = entryFields_.find(entryNo);
  if (found != entryFields_.end()) return found->second;
  const std::string value = entry_ && entryNo > 0 ? ReadEntryField(*entry_, entryNo) : std::string();
  entryFields_[entryNo] = value;
  return value;
}

// Prepares an entry's lines for a field in a fixed order: drop the heading line, replace texts,
// join, put in the declaration value, re-flow. The result is kept for one entry at a time, and a
// call with another type or no entry number empties that store.
std::vector<std::string> ExportRun::ReadExportEntryLines(char type, char part, bool wrap, int width,
                                                         int entryNo, const std::string& fixString) {
  if (!IsEntryType(type) || entryNo < 1) {
    cachedEntry_ = -1;
    cachedLines_.clear();
    return {};
  }
  // A second field on the same entry gets the lines of the first, whatever it asks.
  if (entryNo == cachedEntry_) return cachedLines_;
  std::vector<std::string> lines;
  if (part >= '1' && part <= '4') {
    // Parts 1 to 4 ask for a number of containers, so the entry's text is replaced by that one
    // figure.
    lines.push_back(ContainerCount(entryNo, part));
  } else {
    lines = EntryLines(entryNo);
    // A first line holding "^" is not part of the entry's text. It has to go before the joining,
    // or it would end up inside the joined line.
    if (!lines.empty() && Big5Find(lines[0], "^") != std::string::npos) lines.erase(lines.begin());
    if (part == 'R') {
      const std::vector<ReplacementPair> pairs = ReadReplacementPairs(fixString);
      for (std::string& line : lines) line = ApplyReplacementPairs(line, pairs);
    }
    if ((part == 'E' || part == 'C') && !lines.empty()) {
      const std::string separator = part == 'C' ? std::string(" ") : DecodeControlNames(fixString);
      std::string joined = lines[0];
      for (std::size_t i = 1; i < lines.size(); ++i) joined += separator + lines[i];
      lines = {joined};
    }
    // This comes after the joining, so for parts E and C the declaration's value replaces the
    // whole joined text and not just its first line.
    if (entryNo == declarationEntry_ && !lines.empty()) lines[0] = EntryField(entryNo);
    if (wrap && width > 0) {
      // Re-flow: every line joins the carry, and what is wider than the
      // field is cut off line by line.
      std::vector<std::string> flowed;
      std::string carry;
      for (const std::string& line : lines) {
        carry = carry.empty() ? line : carry + " " + line;
        // One piece is cut per source line and the remainder stays in the carry, to be put before
        // the next line with a blank. A line that fits empties the carry.
        if (static_cast<int>(carry.size()) > width) {
          std::string piece;
          CutLineAtWidth(carry, width, piece);
          flowed.push_back(piece);
        } else {
          flowed.push_back(carry);
          carry.clear();
        }
      }
      while (!carry.empty()) {
        // What is left after the last line is cut until it fits. A width below 2 cannot hold a
        // two-byte Big5 character, so there the rest goes out whole and the loop ends.
        if (static_cast<int>(carry.size()) <= width || width < 2) {
          flowed.push_back(carry);
          carry.clear();
        } else {
          std::string piece;
          CutLineAtWidth(carry, width, piece);
          flowed.push_back(piece);
        }
      }
      lines = std::move(flowed);
    }
  }
  cachedEntry_ = entryNo;
  cachedLines_ = lines;
  return lines;
}

// Takes the entry's second line, or the first if it is the only one. Without slashes, blanks and
// slashes are both removed. With them, each run of blanks becomes one slash, apart from the gap
// kept below.
std::string ExportRun::DeclarationNumberText(int entryNo, bool withSlashes) {
  const std::vector<std::string>& lines = EntryLines(entryNo);
  if (lines.empty()) return {};
  std::string line = lines.size() >= 2 ? lines[1] : lines[0];
  if (!withSlashes) return WithoutBlanksAndSlashes(line);
  // In a number of twelve characters besides blanks, two blanks of a triple gap are kept by
  // marking them "$$" until the slashes are in. "AB   123 4567890" becomes "AB $$123 4567890",
  // then "AB/$$123/4567890", and finally "AB/  123/4567890".
  const std::size_t three = line.find("   ");
  if (RemoveAllOf(line, " ").size() == 12 && three != std::string::npos) line.replace(three + 1, 2, "$$");
  while (line.find("  ") != std::string::npos) line = Big5ReplaceAll(line, "  ", " ");
  line = Big5ReplaceAll(line, " ", "/");
  return Big5ReplaceAll(line, "$$", "  ");
}

// Counts the entry's lines whose 14th character is the mark for this part; shorter lines do not
// count. The part must be '1' to '4', as it is used directly as an index into the marks.
std::string ExportRun::ContainerCount(int entryNo, char part) {
  static const char kSizeMarks[] = {'2', '8', '4', '9'};
  const char mark = kSizeMarks[part - '1'];
  std::vector<std::string> lines = EntryLines(entryNo);
  if (!lines.empty() && Big5Find(lines[0], "^") != std::string::npos) lines.erase(lines.begin());
  const auto count = std::count_if(lines.begin(), lines.end(), [mark](const std::string& line) {
    return line.size() >= 14 && line[13] == mark;
  });
  return std::to_string(count);
}

// Joins an entry's lines from LineNo on, counted after the heading line is dropped. With both
// StartPos and Width set, each line is first cut to that stretch. Blank pieces are skipped, so
// they leave no doubled separators.
std::string ExportRun::MergeEntryLines(const ExportFieldRow& row) {
  std::vector<std::string> lines = EntryLines(row.FieldNo);
  if (!lines.empty() && Big5Find(lines[0], "^") != std::string::npos) lines.erase(lines.begin());
  const bool ownSeparator = row.Part == 'E' || row.Part == 'e';
  std::string text;
  bool any = false;
  for (std::size_t i = static_cast<std::size_t>(std::max(row.LineNo, 1) - 1); i < lines.size(); ++i) {
    std::string piece = lines[i];
    if (row.StartPos > 0 && row.Width > 0) piece = CopyBytes(piece, row.StartPos, row.Width);
    piece = Trim(piece);
    if (piece.empty()) continue;
    // The separator is FixString exactly as entered here; control names in it are not decoded.
    if (any) text += ownSeparator ? row.FixString : std::string(" ");
    text += piece;
    any = true;
  }
  return text;
}

// Joins one column over the rows of an item block. Parts B, e and b begin at the block's heading,
// the others at its numbered row, and LineNo moves the start further down.
std::string ExportRun::MergeItemRows(const ExportBodyTable& table, const Block& block,
                                     const ExportFieldRow& row) {
  if (block.Numbered < 0) return {};
  const bool fromHeading = row.Part == 'B' || row.Part == 'e' || row.Part == 'b';
  const int column = table.ColumnOf(row.FieldNo);
  const int first = (fromHeading ? block.First : block.Numbered) + (row.LineNo > 1 ? row.LineNo - 1 : 0);
  const bool fixedWidth = (row.Part == 'c' || row.Part == 'b') && row.Width > 0;
  const std::string separator =
      row.Part == 'E' || row.Part == 'e' ? DecodeControlNames(row.FixString) : std::string(" ");
  std::string text;
  bool started = false;
  for (int r = first; r <= block.Last; ++r) {
    const std::string value = Trim(table.Cell(r, column));
    if (fixedWidth) {
      // Each row takes its full width, blank rows included, so the position in the text tells
      // which row a value came from.
      text += FitToWidth(value, row.Width);
    } else if (!started) {
      // Blank rows before the first value are passed over, but later ones still add their
      // separator: "", "A", "", "B" joined with blanks gives "A", two blanks, "B".
      text = value;
      started = !text.empty();
    } else {
      text += separator + value;
    }
  }
  return text;
}

// Field number 0 means the present moment: date and time for attributes 3 and t, the date alone
// for the rest. Other numbers are read from the header entry's first line, and 0 is returned when
// there is no line or no date in it.
TDateTime ExportRun::DateOf(const ExportFieldRow& row) {
  if (row.FieldNo == 0) return row.Attribute == '3' || row.Attribute == 't' ? Now() : Today();
  const std::vector<std::string> lines =
      ReadExportEntryLines(row.Type, ' ', false, 0, row.FieldNo, row.FixString);
  if (lines.empty()) return 0;
  if (row.Attribute == '3') return ParseExportTime(lines[0]);
  if (row.Attribute == 't') return DateTimeTextToValue(lines[0]);
  TDateTime date = 0;
  return ParseDateOfDateTime(lines[0], date) ? date : 0;
}

// Finds the first row whose mark is neither blank, S nor B; a total row qualifies too. Numbered
// stays below zero when there is none, which the readers of a block test first.
ExportRun::Block ExportRun::FirstItemBlock(const ExportBodyTable& table) const {
  Block block;
  const int count = static_cast<int>(table.Rows.size());
  for (int r = 0; r < count; ++r) {
    const std::string mark = InheritedMark(table, r);
    if (mark == "T" || (!mark.empty() && mark != "S" && mark != "B")) {
      block.First = block.Numbered = r;
      break;
    }
  }
  if (block.Numbered < 0) return block;
  // The rows' own marks are tested here, not the inherited ones: with UseOneBigBMark a
  // continuation row would inherit a mark and cut the block short.
  block.Last = block.Numbered + 1;
  while (block.Last < count && Trim(table.Cell(block.Last, table.MarkColumn)).empty()) ++block.Last;
  --block.Last;
  return block;
}

std::string ExportRun::ReadItemValue(const ExportBodyTable& table, const Block& block, int column, int line,
                                     char part, int* rowOut) {
  if (block.Numbered < 0) return {};
  const int row = (part == 'B' || part == 'e' ? block.First : block.Numbered) + std::max(line, 1) - 1;
  const int index = table.ColumnOf(column);
  if (row > block.Last || index < 0) return {};
  if (rowOut) *rowOut = row;
  std::string text = table.Cell(row, index);
  if (part != 'p') text = Trim(text);
  // These are the pairs of the field being written, so the record builders must set pairs_ before
  // a field is read.
  if (part == 'R') text = ApplyReplacementPairs(text, pairs_);
  return text;
}

// Resolves references inside a field: '<' names a header entry, any other kind a column of the
// given row. The function holds this and the table by pointer and must not be used after either is
// gone.
FieldReference ExportRun::ReferenceFor(const ExportBodyTable* table, int row) {
  return [this, table, row](char kind, int number) {
    if (kind == '<') return EntryField(number);
    return table ? Trim(table->Cell(row, table->ColumnOf(number))) : std::string();
  };
}

// Each field is listed once, however many records overflow in it.
void ExportRun::NoteOverflow(const ExportFieldRow& row, bool overflow) {
  if (!overflow) return;
  const std::string name = Trim(row.RecName) + "/" + std::to_string(row.Seq) + " " + Trim(row.CName);
  if (std::find(warnings_.begin(), warnings_.end(), name) == warnings_.end()) warnings_.push_back(name);
}

}  // namespace vyr
