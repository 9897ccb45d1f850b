/*
 * Turns a message layout and a data folder into flat record lines. WriteFlatEDIRecords loads the
 * header and body tables into memory, fills the check context from them, then walks the layout: a
 * row's attribute decides how its value is found and rendered, the text is added to the open line,
 * and an end row moves the line to Output. R rows of type I, E, C or L pass control to a block
 * writer, which returns the row to go on from. Item fields are read through the shared item_, and
 * company and send data are queried on first use and kept for the run.
 */
#include "edi/flat/FlatEDIWriter.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateTimeTexts.h"
#include "common/dates/Dates.h"
#include "common/text/Big5Text.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextWrap.h"
#include "edi/flat/FlatRenderings.h"
#include "edi/flat/LogicCheckEngine.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Rows with these attributes are rendered by NumberField, which also notes digits that do not fit.
bool IsNumberAttribute(char a) {
  return a == 'N' || a == '1' || a == 'n' || a == '2' || a == 'l' || a == 'L';
}
bool IsTextAttribute(char a) {
  return a == 'A' || a == '_' || a == 'a' || a == 'S' || a == 's' || a == 'G' || a == 'Y';
}

// The body field number of a column named "F" and a number; 0 for any other name.
int BodyFieldNumber(const std::string& name) {
  // "F12" gives 12 and "f7" gives 7; "F", "F1a" and "Fee" give 0, which LoadTables takes as not a
  // numbered field.
  if (name.size() < 2 || (name[0] != 'F' && name[0] != 'f')) return 0;
  for (std::size_t i = 1; i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return 0;
  return std::atoi(name.c_str() + 1);
}

// The lines of a header text, a first line holding "^" (the print mask) dropped.
std::vector<std::string> EntryDataLines(const std::string& data) {
  std::vector<std::string> lines = TextToLines(data);
  if (!lines.empty() && lines.front().find('^') != std::string::npos) lines.erase(lines.begin());
  return lines;
}

// One leading sign is allowed: "12" and "-3" pass, while "-", "1.5" and a blank text do not.
bool IsWholeNumberText(const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  std::size_t i = t[0] == '-' || t[0] == '+' ? 1 : 0;
  if (i == t.size()) return false;
  for (; i < t.size(); ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  return true;
}

}  // namespace

// Reads both tables whole into memory, so the later lookups work on entry_ and body_ and do not
// touch the tables again. What an earlier load left is cleared first.
void FlatEDIWriter::LoadTables(const std::string& dataFolder) {
  entry_.clear();
  Table entry("Entry", dataFolder);
  entry.SetOpenMode(OpenMode::ReadOnly);
  entry.Open();
  // Walked front to back, each row is read where the statement stands; asking
  // for the count first would pass every row and read each one again.
  Field& no = entry.FieldByName("EntryNo");
  Field& data = entry.FieldByName("Data");
  // If a number occurs twice the later row wins, and a text that is no number lands under 0.
  for (entry.First(); !entry.Eof(); entry.Next()) entry_[std::atoi(no.AsString().c_str())] = data.AsString();
  entry.Close();

  body_.clear();
  bodyColumns_.clear();
  bodySizes_.clear();
  fieldColumn_.clear();
  rowMarkColumn_ = -1;
  Table body(BodyTableName, dataFolder);
  body.SetOpenMode(OpenMode::ReadOnly);
  body.Open();
  // Without a name for the mark column rowMarkColumn_ stays -1, RowMark gives blanks, and FindItem
  // then sees the whole body as one item.
  const std::string rowMark = Global.Roles.IV[0];
  for (int c = 0; c < body.FieldCount(); ++c) {
    const std::string name = body.Fields(c).FieldName();
    // The column names, their sizes and the cells of a body row share the index c; fieldColumn_
    // leads from a field number to it.
    bodyColumns_.push_back(name);
    bodySizes_.push_back(body.Fields(c).Size());
    if (const int f = BodyFieldNumber(name); f > 0) fieldColumn_[f] = c;
    if (!rowMark.empty() && Big5SameText(name, rowMark)) rowMarkColumn_ = c;
  }
  for (body.First(); !body.Eof(); body.Next()) {
    auto& cells = body_.emplace_back();
    cells.reserve(bodyColumns_.size());
    for (int c = 0; c < body.FieldCount(); ++c) cells.push_back(body.Fields(c).AsString());
  }
}

std::vector<std::string> FlatEDIWriter::HeaderLines(int fieldNo) const {
  const auto it = entry_.find(fieldNo);
  return it == entry_.end() ? std::vector<std::string>() : EntryDataLines(it->second);
}

std::string FlatEDIWriter::HeaderLine(int fieldNo, int lineNo) const {
  const std::vector<std::string> lines = HeaderLines(fieldNo);
  return lineNo >= 1 && lineNo <= static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(lineNo - 1)]
                                                                 : std::string();
}

// Copies the header values that the checks and later lookups use. It has to run after LoadTables
// and before CompanyField and SendDateTime, which search by the broker box, staff ID and
// declaration number set here.
void FlatEDIWriter::FillContext() {
  const auto& ey = Global.Roles.EY;
  auto first = [&](int field) { return field > 0 ? HeaderLine(field, 1) : std::string(); };
  auto blank = [&](int field) {
    // A role without a field counts as blank. The raw data is tested, with a mask line still in
    // it.
    if (field <= 0) return true;
    const auto it = entry_.find(field);
    return it == entry_.end() || Trim(it->second).empty();
  };
  ctx_.CurDeclNo = Trim(first(ey[39]));
  ctx_.CurBrokerBox = Trim(first(ey[83]));
  ctx_.CurBrokerStaffID = Trim(first(ey[84]));
  std::string prefix, suffix;
  double fob = 0;
  SplitNumberText(first(ey[10]), prefix, fob, suffix);
  ctx_.HeaderFOBValue = fob;
  ctx_.CurDeclType = Trim(first(ey[27]));
  ctx_.HeaderCurrency = Trim(first(ey[0]));
  ctx_.CurPayMethod = Trim(first(Global.Roles.EZ[3]));
  ctx_.CurStoragePlace = Trim(first(ey[41]));
  ctx_.CurMasterAWBNo = Trim(first(ey[88]));
  ctx_.CurSellerSupervisionNo = Trim(first(ey[55]));
  ctx_.EY54Blank = blank(ey[54]);
  ctx_.EY55Blank = blank(ey[55]);
  ctx_.EY56Blank = blank(ey[56]);
  ctx_.EY57Blank = blank(ey[57]);
  ctx_.EY58Blank = blank(ey[58]);
  ctx_.FirstEarlierDeclNo.clear();
  ctx_.HeaderFields.clear();
  for (const auto& [no, data] : entry_) ctx_.HeaderFields[no] = EntryDataLines(data);
}

// Returns the lines of a header field, rewrapped to width when reflow is set. The reference is to
// the member fieldLines_, so it holds only until the next call; a type other than E empties it.
const std::vector<std::string>& FlatEDIWriter::LoadEntryFieldLines(char type, int fieldNo, int width,
                                                                   bool reflow) {
  if (type != 'E' || fieldNo <= 0) {
    fieldLines_.clear();
    cachedField_ = -1;
    return fieldLines_;
  }
  // The cache goes by field number alone: while the same field is asked for, the width and reflow
  // of the first call stay in force.
  if (fieldNo == cachedField_) return fieldLines_;
  fieldLines_ = HeaderLines(fieldNo);
  cachedField_ = fieldNo;
  if (!reflow || fieldNo == Global.Roles.EY[95] || fieldNo == 16082) return fieldLines_;
  const bool declNos = fieldNo == Global.Roles.EY[54];
  std::vector<std::string> out;
  std::string carry;
  for (std::string line : fieldLines_) {
    // Slashes go before the width is measured, so they take up no room in the line.
    if (declNos) line = Big5ReplaceAll(line, "/", "");
    // What did not fit goes in front of the next line. With width 5 and a cut right at 5, lines
    // "ABCDEFG" and "HI" become "ABCDE" and "FG HI".
    std::string text = carry.empty() ? line : carry + " " + line;
    carry.clear();
    // A width below 2 cannot hold a two-byte Big5 character, so the line is then left whole.
    if (width >= 2 && static_cast<int>(text.size()) > width) {
      std::string piece;
      CutLineAtWidth(text, width, piece);
      out.push_back(piece);
      carry = text;
    } else {
      out.push_back(text);
    }
  }
  // The rest behind the last line becomes extra lines. CutLineAtWidth has to shorten carry on each
  // round for this loop to end.
  while (!carry.empty()) {
    if (width >= 2 && static_cast<int>(carry.size()) > width) {
      std::string piece;
      CutLineAtWidth(carry, width, piece);
      out.push_back(piece);
    } else {
      out.push_back(carry);
      carry.clear();
    }
  }
  fieldLines_ = std::move(out);
  return fieldLines_;
}

// With a width the lines are fitted one by one into columns; without one they are joined by a
// blank. Blank lines are left out, so "A", "", "B" gives "A B".
std::string FlatEDIWriter::JoinEntryLines(char type, int fieldNo, int firstLine, int width) const {
  if (type != 'E') return {};
  const std::vector<std::string> lines = HeaderLines(fieldNo);
  std::string text;
  for (int i = std::max(firstLine, 1); i <= static_cast<int>(lines.size()); ++i) {
    const std::string line = Trim(lines[static_cast<std::size_t>(i - 1)]);
    if (line.empty()) continue;
    if (width > 0) {
      text += FitFlatText(line, width);
    } else {
      text += (text.empty() ? "" : " ") + line;
    }
  }
  return text;
}

// An unknown field or a row outside the body gives an empty text, so callers may ask beyond the
// ends.
std::string FlatEDIWriter::Cell(int row, int fieldNo) const {
  const auto it = fieldColumn_.find(fieldNo);
  if (it == fieldColumn_.end() || row < 0 || row >= static_cast<int>(body_.size())) return {};
  return body_[static_cast<std::size_t>(row)][static_cast<std::size_t>(it->second)];
}

int FlatEDIWriter::ColumnSize(int fieldNo) const {
  const auto it = fieldColumn_.find(fieldNo);
  return it == fieldColumn_.end() ? 0 : bodySizes_[static_cast<std::size_t>(it->second)];
}

std::string FlatEDIWriter::RowMark(int row) const {
  if (rowMarkColumn_ < 0 || row < 0 || row >= static_cast<int>(body_.size())) return {};
  return Big5UpperCase(Trim(body_[static_cast<std::size_t>(row)][static_cast<std::size_t>(rowMarkColumn_)]));
}

// Finds the next item at or after from. B rows ahead of the numbered row belong to it, and it runs
// on to the row before the next mark. Marks B, 1, blank, 2 give First 0, Numbered 1, Last 2, and a
// search from 3 finds the item numbered 2. Past the end, or at a T row when totalEnds is set, the
// range comes back unset, which ends the loop in WriteItemRecords.
FlatEDIWriter::ItemRange FlatEDIWriter::FindItem(int from, bool totalEnds) const {
  ItemRange item;
  const int rows = static_cast<int>(body_.size());
  if (from >= rows) return item;
  int first = -1, numbered = -1;
  for (int r = from; r < rows; ++r) {
    const std::string mark = RowMark(r);
    if (r == 0 && mark.empty()) first = 0;
    if (mark.empty() || mark == "S") continue;
    if (mark == "B") {
      if (first < 0) first = r;
      continue;
    }
    if (mark == "T" && totalEnds) return item;
    numbered = r;
    break;
  }
  // With no numbered row left the last row stands in: three unmarked rows give First 0, Numbered
  // 2, Last 2.
  if (numbered < 0) numbered = rows - 1;
  item.Numbered = numbered;
  item.First = first < 0 ? numbered : first;
  item.Last = rows - 1;
  for (int r = numbered + 1; r < rows; ++r) {
    if (!RowMark(r).empty()) {
      item.Last = r - 1;
      break;
    }
  }
  return item;
}

std::string FlatEDIWriter::GetItemCell(int fieldNo, int lineNo) const {
  if (fieldNo == 0 || !item_.Current()) return {};
  if (item_.Last - item_.Numbered + 1 < lineNo) return {};
  return Cell(item_.Numbered + std::max(lineNo, 1) - 1, fieldNo);
}

// For the main pass, outside an item loop: the item found stays in item_ for the following rows. A
// T row does not stop this search.
std::string FlatEDIWriter::GetFirstItemCell(int fieldNo, int lineNo) {
  if (!item_.Current()) item_ = FindItem(0, false);
  return GetItemCell(fieldNo, lineNo);
}

// Joins a column over the current item, starting at First, so the B rows ahead of the numbered row
// are included, unlike in GetItemCell.
std::string FlatEDIWriter::JoinItemColumn(char type, char part, int fieldNo, int width, int firstRow) const {
  if (type != 'I' || fieldNo == 0 || !item_.Current()) return {};
  // For this one case cells are taken untrimmed and blank ones keep their place; otherwise blank
  // cells are left out.
  const bool keepWhole = part == 'c' && fieldNo == 4;
  const int size = ColumnSize(fieldNo);
  std::string text;
  std::string previous;
  bool havePrevious = false;
  for (int r = item_.First + std::max(firstRow, 1) - 1; r <= item_.Last; ++r) {
    const std::string raw = Cell(r, fieldNo);
    const std::string piece = keepWhole ? raw : Trim(raw);
    if (piece.empty() && !keepWhole) continue;
    if (width > 0) {
      text += FitFlatText(piece, width);
    } else if (!havePrevious) {
      text = piece;
    } else if (!piece.empty() && piece.back() == ' ') {
      text = piece;
    } else {
      // A value that filled its whole column without a blank was cut there
      // when typed: its continuation follows directly.
      const bool filled =
          static_cast<int>(previous.size()) == size && previous.find(' ') == std::string::npos;
      text += (filled && r != item_.First ? "" : " ") + piece;
    }
    // The untrimmed cell is kept because its full length is compared with the column size. With
    // size 10, "ABCDEFGHIJ" and "KL" join without a blank, while "ABC" and "KL" give "ABC KL".
    previous = raw;
    havePrevious = true;
  }
  return text;
}

// Gives the value of parts that do not come from the row's field. On false, value is left
// untouched, and the block writers rely on that when they ignore the result.
bool FlatEDIWriter::GetPartSpecialValue(char part, std::string& value) const {
  switch (part) {
    case '1': {
      // Folder and extension are cut off, with either kind of slash: "data\A01.203" gives "A01".
      const std::size_t slash = DataFilePath.find_last_of("/\\");
      std::string name = slash == std::string::npos ? DataFilePath : DataFilePath.substr(slash + 1);
      const std::size_t dot = name.rfind('.');
      value = dot == std::string::npos ? name : name.substr(0, dot);
      return true;
    }
    case '2': {
      int count = 0;
      // Only marks that are whole numbers count, so B, S and T rows are left out.
      for (int r = 0; r < static_cast<int>(body_.size()); ++r)
        if (IsWholeNumberText(RowMark(r))) ++count;
      value = std::to_string(count);
      return true;
    }
    case '3':
    case '4':
    case '5': {
      int count = 0;
      for (const std::string& line : HeaderLines(Global.Roles.EZ[41])) {
        // The 14th character sorts the line: "2" counts for part 3, "4" for part 4, another
        // character for part 5. Shorter lines, or a blank there, count for none.
        if (line.size() < 14 || line[13] == ' ') continue;
        const char size = line[13];
        if ((part == '3' && size == '2') || (part == '4' && size == '4') ||
            (part == '5' && size != '2' && size != '4'))
          ++count;
      }
      value = std::to_string(count);
      return true;
    }
    case '6': value = Global.OPName; return true;
    default: return false;
  }
}

std::string FlatEDIWriter::CompanyField(const std::string& column) {
  if (!companyRead_) {
    // Set before the query, so that a failed or empty search is not repeated for the next column.
    // WriteFlatEDIRecords clears it for a new run.
    companyRead_ = true;
    company_.clear();
    try {
      Query query;
      query.SetSQL("SELECT * FROM `Company` WHERE `BrokerBox` = :Box AND `BrokerID` = :ID" +
                   std::string(Global.CompanyHasVanId ? " AND `VANID` = :VAN" : ""));
      query.ParamByName("Box").SetAsString(ctx_.CurBrokerBox);
      query.ParamByName("ID").SetAsString(ctx_.CurBrokerStaffID);
      if (Global.CompanyHasVanId) query.ParamByName("VAN").SetAsString(Global.VANID);
      query.Open();
      if (!query.IsEmpty()) {
        for (const char* name : {"SenderID", "SenderCode", "ReceiverID", "ReceiverCode"})
          if (Field* f = query.FindField(name)) company_[name] = Trim(f->AsString());
      }
    } catch (const DbError&) {
      // A database error leaves the company fields blank and the message is still written.
      company_.clear();
    }
  }
  const auto it = company_.find(column);
  return it == company_.end() ? std::string() : it->second;
}

// Reads the send time once per run; it is 0 when there is no declaration number, no matching row
// or a database error.
TDateTime FlatEDIWriter::SendDateTime() {
  if (!sendRead_) {
    sendRead_ = true;
    send_ = 0;
    if (!ctx_.CurDeclNo.empty()) {
      try {
        Query query;
        query.SetSQL("SELECT * FROM `EDIBase` WHERE `DeclNo` = :DeclNo");
        query.ParamByName("DeclNo").SetAsString(ctx_.CurDeclNo);
        query.Open();
        if (!query.IsEmpty())
          if (Field* f = query.FindField("SendDateTime")) send_ = f->AsDateTime();
      } catch (const DbError&) {
        send_ = 0;
      }
    }
  }
  return send_;
}

// Renders a number for the main pass and the blocks alike. When digits do not fit, the field is
// added to Overflows, and reported to the check context only if a FieldCheck is set; the rendered
// text goes into the record either way.
std::string FlatEDIWriter::NumberField(const EDIAppRec& row, const std::string& value) {
  bool overflow = false;
  std::string written = FormatFlatNumberField(value, row.FixString, row.Attr(), row.Length, &overflow);
  if (overflow) {
    FlatNumberOverflow o{row.RecName, row.SEQ, Trim(row.CName).empty() ? Trim(row.EName) : Trim(row.CName),
                         Trim(value), written};
    Overflows.push_back(o);
    if (FieldCheck) ReportNumberOverflow(ctx_, o.Value, o.Field, row.Length);
  }
  return written;
}

void FlatEDIWriter::Check(const std::string& value, const std::string& shown, const EDIAppRec& row) {
  // Kept even without a FieldCheck, since the main pass hands them on for rows that make no value
  // of their own.
  lastValue_ = value;
  lastShown_ = shown;
  if (FieldCheck) FieldCheck(value, shown, row.LogicalCheck);
}

// The main pass. Records are added to Output, which is not emptied here, and the tables must be
// loaded before FillContext reads them.
bool FlatEDIWriter::WriteFlatEDIRecords(const std::vector<EDIAppRec>& layout, const std::string& dataFolder) {
  LoadTables(dataFolder);
  item_ = ItemRange();
  companyRead_ = sendRead_ = false;
  FillContext();

  // Ten running counters for "%" rows: keys holds the field number a counter belongs to, with 0
  // for a free slot.
  std::array<int, 10> keys{}, counts{};
  // The counter used by the open record, or -1, so that a dropped record can give its number back.
  int lastCounter = -1;
  int minLength = kDefaultMinRecordLength;
  std::string line;
  lastValue_.clear();
  lastShown_.clear();

  for (int i = 0; i < static_cast<int>(layout.size()); ++i) {
    const EDIAppRec& row = layout[static_cast<std::size_t>(i)];
    ctx_.FieldFormat = row.FixString;
    ctx_.CurrentFieldNo = row.FieldNo;
    const int lineNo = std::max(row.LineNo, 1);
    const char a = row.Attr(), type = row.TypeCode(), part = row.PartCode();
    std::string value;
    bool made = true;

    if (IsNumberAttribute(a)) {
      if (!GetPartSpecialValue(part, value)) {
        if (type == 'I') {
          value = GetFirstItemCell(row.FieldNo, lineNo);
        } else {
          const auto& lines = LoadEntryFieldLines(type, row.FieldNo, row.Length, false);
          value = lineNo <= static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(lineNo - 1)] : "";
        }
      }
      line += NumberField(row, value);
      Check(value, value, row);
      continue;
    }
    if (IsTextAttribute(a)) {
      if (!GetPartSpecialValue(part, value)) {
        if (part == 'C' || part == 'c') {
          const int width = part == 'c' ? row.Width : 0;
          if (type == 'I') {
            if (!item_.Current()) item_ = FindItem(0, false);
            value = JoinItemColumn(type, part, row.FieldNo, width, lineNo);
          } else {
            value = JoinEntryLines(type, row.FieldNo, lineNo, width);
          }
        } else if (type == 'I') {
          value = GetFirstItemCell(row.FieldNo, lineNo);
        } else {
          // Only part A has the lines rewrapped to the field length; otherwise they stay as
          // entered.
          const auto& lines = LoadEntryFieldLines(type, row.FieldNo, row.Length, part == 'A');
          value = lineNo <= static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(lineNo - 1)] : "";
        }
      }
      // Taken before the conversions below, so the check receives both the entered and the written
      // text.
      const std::string shown = value;
      switch (part) {
        case 'U': value = FlatUnitOf(value, true); break;
        case 'S': value = FlatTariffCode(value); break;
        case 'O': value = FormatDeclNoForEDI(value); break;
        case 'P': value = FlatPiece(value, row.StartPos, row.Width); break;
        default: break;
      }
      line += FormatFlatTextField(value, a, row.FixString, row.Length);
      Check(value, shown, row);
      continue;
    }

    switch (a) {
      case 'F': value = FitFlatBytes(FlatFixedText(row.FixString), row.Length); break;
      case 'D':
      case 'd': {
        const TDateTime date = row.FieldNo == 0 ? Today() : DateTextValue(HeaderLine(row.FieldNo, lineNo));
        value = FormatFlatDate(a, date, row.Length);
        break;
      }
      case 'T': {
        if (row.FieldNo == 0) {
          value = FormatFlatTime(Now(), row.Length, "");
        } else {
          std::string text = HeaderLine(row.FieldNo, lineNo);
          const std::size_t blank = text.find(' ');
          // A text with a date in front, over 10 characters long, is cut to what follows its first
          // blank; a plain "13:20" is taken as it is.
          if (text.size() > 10 && blank != std::string::npos) text = Trim(text.substr(blank + 1));
          value = FormatFlatTime(EDITimeTextValue(text), row.Length, text);
        }
        break;
      }
      case 'M':
      case 'B':
      case 'b':
      case 'm': {
        const TDateTime at = row.FieldNo == 0 ? Now() : DateTimeTextToValue(HeaderLine(row.FieldNo, lineNo));
        value = FormatFlatDateTime(a, at, row.Length);
        break;
      }
      case 'X':
        minLength = row.Width > 0 ? row.Width : kDefaultMinRecordLength;
        line = FitFlatBytes(row.FixString, row.Length);
        lastCounter = -1;
        value = line;
        break;
      case 'R':
        minLength = row.Width > 0 ? row.Width : kDefaultMinRecordLength;
        if (type == 'I' || type == 'E' || type == 'C' || type == 'L') {
          // The block writer returns its end row as the new i, and the loop goes on with the row
          // behind it. The tests use the copy in type, so moving i cannot start a second block.
          if (type == 'I') i = WriteItemRecords(layout, i);
          if (type == 'E') i = WriteHeaderLineRecords(layout, i);
          if (type == 'C') i = WritePackedHeaderLineRecords(layout, i);
          if (type == 'L') i = WriteBodyRowRecords(layout, i);
          made = false;
        } else {
          line = FitFlatBytes(row.FixString, row.Length);
          lastCounter = -1;
          value = line;
        }
        break;
      case 'E':
      case 'e':
        if (static_cast<int>(Trim(line).size()) > minLength) {
          Output.push_back(line);
        } else if (lastCounter >= 0) {
          // The number of a dropped record is used again: if the second record is too short, the
          // next one becomes 2.
          --counts[static_cast<std::size_t>(lastCounter)];
        }
        line.clear();
        made = false;
        break;
      case '%': {
        int index = -1;
        // Looks for the field's own counter before taking a free slot, so rows with fields 7, 7, 9
        // get 1, 2, 1. With an eleventh field no slot is left and blanks are written.
        for (int k = 0; k < 10 && index < 0; ++k)
          if (keys[static_cast<std::size_t>(k)] == row.FieldNo) index = k;
        for (int k = 0; k < 10 && index < 0; ++k) {
          if (keys[static_cast<std::size_t>(k)] == 0) {
            index = k;
            keys[static_cast<std::size_t>(k)] = row.FieldNo;
          }
        }
        if (index < 0) {
          value = SpaceString(row.Length);
        } else {
          value = FitFlatBytes(std::to_string(++counts[static_cast<std::size_t>(index)]), row.Length);
        }
        lastCounter = index;
        break;
      }
      case '#': value = FlatInterchangeCode(Now()); break;
      case '=': {
        std::string code;
        // These two messages take the code from the declaration type: T2 gives 27 in 5301S but 24
        // in 5167. Another type gives no code in the first and 23 in the second.
        if (MessageCode == "5301S" || MessageCode == "5167") {
          const std::string declType = Big5UpperCase(Trim(HeaderLine(Global.Roles.EY[27], 1)));
          if (MessageCode == "5301S") {
            code = declType == "T1" ? "24" : declType == "T2" ? "27" : "";
          } else {
            code = declType == "T1" || declType == "T2" ? "24" : "23";
          }
        } else {
          code = Global.IEType;
        }
        value = FitFlatBytes(code, row.Length);
        break;
      }
      case '!': value = Global.AirMode ? "A" : "S"; break;
      case '*': {
        // Values 1 to 4 are translated; another value passes through as entered, cut or filled to
        // the length.
        std::string mode = type == 'E' ? Trim(HeaderLine(row.FieldNo, 1)) : std::string();
        if (mode == "1")
          mode = "O";
        else if (mode == "2")
          mode = "Q";
        else if (mode == "3")
          mode = "45";
        else if (mode == "4")
          mode = "41";
        value = FitFlatBytes(mode, row.Length);
        break;
      }
      case '4':
      case '5':
      case '6': value = FormatFlatSendDate(a, SendDateTime(), row.Length); break;
      case '>': value = FitFlatBytes(CompanyField("SenderID"), row.Length); break;
      case '-': value = FitFlatBytes(CompanyField("SenderCode"), row.Length); break;
      case '<': value = FitFlatBytes(CompanyField("ReceiverID"), row.Length); break;
      case '+': value = FitFlatBytes(CompanyField("ReceiverCode"), row.Length); break;
      default: made = false; break;
    }
    // X and R rows have already put their text into line, and adding it again would double it.
    if (made && a != 'X' && a != 'R') line += value;
    if (made) {
      Check(value, value, row);
    } else {
      // Rows without a value of their own, such as end rows, run their check on the last value
      // made. The row is looked up again because a block writer may have moved i, so its end row's
      // check is used.
      Check(lastValue_, lastShown_, layout[static_cast<std::size_t>(i)]);
    }
  }
  item_ = ItemRange();
  return true;
}

}  // namespace vyr
