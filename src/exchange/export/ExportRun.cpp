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
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextOperations.h"
#include "common/text/TextWrap.h"
#include "common/text/Wording.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

constexpr char kSubRecordEnd = '\x1b';
constexpr char kCountPlace = '\x1f';
constexpr std::size_t kMostRecordFields = 201;
constexpr std::size_t kMostRegroupTags = 20;
// A carton range wider than this is taken as one carton: a typing slip must
// not blow the packing list up to millions of rows.
constexpr long long kMostCartonsPerRange = 99999;

// The table letter a type folds to: I Item, P Packing, X eTrade, D Body; E
// and e stay; ' ' for no type.
char TableLetter(char type) {
  switch (type) {
    case 'I':
    case 'T':
    case 'i':
    case 'B': return 'I';
    case 'P':
    case 't':
    case 'p':
    case 'b': return 'P';
    case 'X':
    case 'A':
    case 'x':
    case 'C': return 'X';
    case 'D':
    case 'a':
    case 'd':
    case 'c': return 'D';
    case 'E':
    case 'e': return type;
    default: return ' ';
  }
}

bool IsBodyFieldType(char type) {
  const char letter = TableLetter(type);
  return letter == 'I' || letter == 'P' || letter == 'X' || letter == 'D';
}

bool IsEntryType(char type) { return type == 'E' || type == 'e'; }

bool IsMergePart(char part) { return std::string_view("BCEbce").find(part) != std::string_view::npos; }

bool IsItemNumberText(std::string_view text, bool aboveZero) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
  return !aboveZero || text.find_first_not_of('0') != std::string_view::npos;
}

std::string PartialText(const std::string& value, const ExportFieldRow& row) {
  if ((row.Part != 'P' && row.Part != 'p') || row.StartPos <= 0 || row.Width <= 0) return value;
  const std::string source = row.Part == 'P' ? Trim(value) : value;
  return CopyBytes(source, row.StartPos, row.Width);
}

std::string WithoutBlanksAndSlashes(const std::string& text) {
  return RemoveAllOf(RemoveAllOf(text, " "), "/");
}

const char* TableNameOf(char letter) {
  switch (letter) {
    case 'I': return "Item";
    case 'P': return "Packing";
    case 'X': return "eTrade";
    default: return "Body";
  }
}

}  // namespace

int ExportBodyTable::ColumnOf(int number) const {
  return number > 0 && number < static_cast<int>(ColumnIndex.size())
             ? ColumnIndex[static_cast<std::size_t>(number)]
             : -1;
}

std::string ExportBodyTable::Cell(int row, int column) const {
  if (row < 0 || column < 0 || row >= static_cast<int>(Rows.size())) return {};
  const std::vector<std::string>& cells = Rows[static_cast<std::size_t>(row)];
  return column < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(column)] : std::string();
}

ExportRun::ExportRun(ExportRunRequest request) : request_(std::move(request)) {}
ExportRun::~ExportRun() = default;

void ExportRun::LoadWorkTables() {
  if (loaded_) return;
  loaded_ = true;
  auto store = FindDatabase(request_.WorkFolder);
  for (const char letter : {'I', 'P', 'X', 'D'}) {
    ExportBodyTable& body = tables_[letter];
    if (!store->TableExists(TableNameOf(letter))) continue;
    Table table(TableNameOf(letter), request_.WorkFolder);
    table.SetOpenMode(OpenMode::ReadOnly);
    table.Open();
    const int count = table.FieldCount();
    for (int i = 0; i < count; ++i) {
      body.Columns.push_back(table.Fields(i).FieldName());
      body.Sizes.push_back(table.Fields(i).Size());
      const int number = RoleFieldNumber(body.Columns.back());
      if (number <= 0) continue;
      if (number >= static_cast<int>(body.ColumnIndex.size())) body.ColumnIndex.resize(number + 1, -1);
      body.ColumnIndex[static_cast<std::size_t>(number)] = i;
    }
    for (table.First(); !table.Eof(); table.Next()) {
      std::vector<std::string> cells(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i) cells[static_cast<std::size_t>(i)] = table.Fields(i).AsString();
      body.Rows.push_back(std::move(cells));
    }
    table.Close();
    std::string markName = "F1";
    if (letter == 'I' || letter == 'P') {
      const std::string role = Global.Roles.BodyField(letter == 'I' ? "IV00" : "PK00");
      if (!role.empty()) markName = role;
    }
    body.MarkColumn = body.ColumnOf(RoleFieldNumber(markName));
  }
  netWeightColumn_ = tables_['I'].ColumnOf(RoleFieldNumber(Global.Roles.BodyField("IV24")));
  declarationEntry_ = Global.Roles.EntryField("EY39");
  if (store->TableExists("Entry")) {
    entry_ = std::make_unique<Table>("Entry", request_.WorkFolder);
    entry_->SetOpenMode(OpenMode::ReadOnly);
    entry_->Open();
  }
}

ExportBodyTable& ExportRun::TableOf(char type) {
  return tables_[TableLetter(type) == ' ' ? 'I' : TableLetter(type)];
}

std::string ExportRun::InheritedMark(const ExportBodyTable& table, int row) const {
  std::string mark = Trim(table.Cell(row, table.MarkColumn));
  if (!mark.empty() || !Global.UseOneBigBMark) return mark;
  for (int above = row - 1; above >= 0; --above) {
    mark = Trim(table.Cell(above, table.MarkColumn));
    if (!mark.empty()) return mark;
  }
  return "B";
}

const std::vector<std::string>& ExportRun::EntryLines(int entryNo) {
  auto found = entryLines_.find(entryNo);
  if (found != entryLines_.end()) return found->second;
  std::vector<std::string> lines;
  if (entry_ && entryNo > 0) ReadEntryLines(*entry_, entryNo, lines, true);
  return entryLines_.emplace(entryNo, std::move(lines)).first->second;
}

std::string ExportRun::EntryField(int entryNo) {
  auto found = entryFields_.find(entryNo);
  if (found != entryFields_.end()) return found->second;
  const std::string value = entry_ && entryNo > 0 ? ReadEntryField(*entry_, entryNo) : std::string();
  entryFields_[entryNo] = value;
  return value;
}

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
    lines.push_back(ContainerCount(entryNo, part));
  } else {
    lines = EntryLines(entryNo);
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
    if (entryNo == declarationEntry_ && !lines.empty()) lines[0] = EntryField(entryNo);
    if (wrap && width > 0) {
      // Re-flow: every line joins the carry, and what is wider than the
      // field is cut off line by line.
      std::vector<std::string> flowed;
      std::string carry;
      for (const std::string& line : lines) {
        carry = carry.empty() ? line : carry + " " + line;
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

std::string ExportRun::DeclarationNumberText(int entryNo, bool withSlashes) {
  const std::vector<std::string>& lines = EntryLines(entryNo);
  if (lines.empty()) return {};
  std::string line = lines.size() >= 2 ? lines[1] : lines[0];
  if (!withSlashes) return WithoutBlanksAndSlashes(line);
  const std::size_t three = line.find("   ");
  if (RemoveAllOf(line, " ").size() == 12 && three != std::string::npos) line.replace(three + 1, 2, "$$");
  while (line.find("  ") != std::string::npos) line = Big5ReplaceAll(line, "  ", " ");
  line = Big5ReplaceAll(line, " ", "/");
  return Big5ReplaceAll(line, "$$", "  ");
}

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
    if (any) text += ownSeparator ? row.FixString : std::string(" ");
    text += piece;
    any = true;
  }
  return text;
}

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
      text += FitToWidth(value, row.Width);
    } else if (!started) {
      text = value;
      started = !text.empty();
    } else {
      text += separator + value;
    }
  }
  return text;
}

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
  if (part == 'R') text = ApplyReplacementPairs(text, pairs_);
  return text;
}

FieldReference ExportRun::ReferenceFor(const ExportBodyTable* table, int row) {
  return [this, table, row](char kind, int number) {
    if (kind == '<') return EntryField(number);
    return table ? Trim(table->Cell(row, table->ColumnOf(number))) : std::string();
  };
}

void ExportRun::NoteOverflow(const ExportFieldRow& row, bool overflow) {
  if (!overflow) return;
  const std::string name = Trim(row.RecName) + "/" + std::to_string(row.Seq) + " " + Trim(row.CName);
  if (std::find(warnings_.begin(), warnings_.end(), name) == warnings_.end()) warnings_.push_back(name);
}

// Part u: a number without prefix and unit takes its unit from the fixed
// string, or from the header entry "E<n>" names.
std::string ExportRun::NumberField(const ExportFieldRow& row, std::string text) {
  if (row.Part == 'u' && !Trim(row.FixString).empty()) {
    std::string prefix;
    std::string unit;
    double number = 0;
    SplitNumberText(text, prefix, number, unit);
    if (prefix.empty() && unit.empty()) {
      const std::string fix = Trim(row.FixString);
      const bool entry =
          fix.size() > 1 && (fix[0] == 'E' || fix[0] == 'e') && IsItemNumberText(fix.substr(1), true);
      text += " " + (entry ? EntryField(TextToIntDef(fix.substr(1), 0)) : fix);
    }
  }
  return text;
}

std::string ExportRun::HeaderBodyNumber(const ExportFieldRow& row) {
  const ExportBodyTable& table = TableOf(row.Type);
  return ReadItemValue(table, FirstItemBlock(table), row.FieldNo, row.LineNo, row.Part, nullptr);
}

// A number field outside item and row records: a body value of the first
// item, or line LineNo of a header entry.
std::string ExportRun::HeaderNumberField(const ExportFieldRow& row) {
  std::string value;
  if (IsBodyFieldType(row.Type)) {
    value = HeaderBodyNumber(row);
  } else {
    const auto lines = ReadExportEntryLines(row.Type, row.Part, false, 0, row.FieldNo, row.FixString);
    const std::size_t index = static_cast<std::size_t>(row.LineNo - 1);
    value = index < lines.size() ? lines[index] : std::string();
  }
  bool overflow = false;
  std::string text = FormatEntryNumber(NumberField(row, value), row.Part, row.Length, row.Dec, row.Attribute,
                                       row.FixString, &overflow);
  NoteOverflow(row, overflow);
  if (options_.Separated()) text = Trim(text);
  return FitFieldValue(text, row.Length, row.FixString, options_);
}

std::string ExportRun::HeaderFieldText(const ExportFieldRow& row) {
  const char attribute = row.Attribute;
  const bool body = IsBodyFieldType(row.Type);
  if (IsNumberAttribute(attribute)) return HeaderNumberField(row);
  if (IsTextAttribute(attribute)) {
    if (row.Type == 'e' && (row.Part == 'D' || row.Part == 'd'))
      return FitFieldValue(ApplyNameRules(row.CName, DeclarationNumberText(row.FieldNo, row.Part == 'D')),
                           row.Length, row.FixString, options_);
    if (row.Type == 'e') {
      std::string text;
      for (const std::string& line :
           ReadExportEntryLines(row.Type, row.Part, true, row.Length, row.FieldNo, row.FixString))
        text += FitFieldValue(ApplyNameRules(row.CName, line), row.Length, row.FixString, options_);
      return text;
    }
    const ExportBodyTable* table = body ? &TableOf(row.Type) : nullptr;
    const Block block = table ? FirstItemBlock(*table) : Block{};
    std::string value;
    if (IsMergePart(row.Part)) {
      value = body ? MergeItemRows(*table, block, row) : MergeEntryLines(row);
    } else if (body) {
      value = ReadItemValue(*table, block, row.FieldNo, row.LineNo, row.Part, nullptr);
    } else if (row.Type == 'E') {
      if (row.Part == 'D' || row.Part == 'd') {
        value = DeclarationNumberText(row.FieldNo, row.Part == 'D');
      } else if (row.FieldNo == declarationEntry_) {
        value = EntryField(row.FieldNo);
      } else {
        std::vector<std::string> lines = EntryLines(row.FieldNo);
        if (row.Part == 'A' && row.Length > 0) WrapLinesBig5(lines, row.Length, false);
        const std::size_t index = static_cast<std::size_t>(row.LineNo - 1);
        value = index < lines.size() ? lines[index] : std::string();
      }
    }
    if (row.Part == 'U' || row.Part == 'u') {
      std::string prefix;
      std::string unit;
      double number = 0;
      SplitNumberText(value, prefix, number, unit);
      value = unit.empty() ? prefix : unit;
      if (row.Part == 'u') value += GeneralFloatText(number);
    }
    value = PartialText(value, row);
    value =
        ApplyAttributeRule(attribute, value, row.Length, row.FixString, ReferenceFor(table, block.Numbered));
    return FitFieldValue(ApplyNameRules(row.CName, value), row.Length, row.FixString, options_);
  }
  if (IsDateAttribute(attribute))
    return FitFieldValue(FormatDateValue(DateOf(row), row.Length, attribute), row.Length, row.FixString,
                         options_);
  switch (attribute) {
    case '#':
      if (dataCode_.empty()) dataCode_ = MakeDataCode(row.Length, Now());
      return SeparateField(dataCode_, options_);
    case 'F': {
      std::string text = DecodeControlNames(row.FixString);
      if (options_.Partner)
        text = Big5ReplaceAll(text, "[SE01]", std::to_string(static_cast<long long>(lines_.size()) - 1));
      return FitFieldValue(text, row.Length, row.FixString, options_);
    }
    case 'f': return FitFieldValue(request_.DataFileName, row.Length, row.FixString, options_);
    case 'l': {
      std::string count;
      if (body) {
        const ExportBodyTable& table = TableOf(row.Type);
        int items = 0;
        for (std::size_t r = 0; r < table.Rows.size(); ++r)
          if (IsItemNumberText(Trim(table.Cell(static_cast<int>(r), table.MarkColumn)), false)) ++items;
        count = std::to_string(items);
      } else if (IsEntryType(row.Type)) {
        count = std::to_string(
            ReadExportEntryLines(row.Type, row.Part, true, row.Length, row.FieldNo, row.FixString).size());
      }
      std::string text = RightAlignedField(count, row.Length);
      if (options_.Separated()) text = Trim(text);
      return FitFieldValue(text, row.Length, row.FixString, options_);
    }
    default: return {};
  }
}

bool ExportRun::RecordFieldText(const ExportFieldRow& row, ExportBodyTable& table, const Block& block,
                                bool rowMode, std::string& text) {
  const char attribute = row.Attribute;
  const bool body = IsBodyFieldType(row.Type);
  const std::string fix = Trim(row.FixString);
  std::string value;
  if (body) {
    int read = -1;
    value = ReadItemValue(table, block, row.FieldNo, row.LineNo, row.Part, &read);
    if (read >= 0) standing_ = read;
  } else if (row.Part >= '1' && row.Part <= '4') {
    value = ContainerCount(row.FieldNo, row.Part);
  } else {
    value = EntryField(row.FieldNo);
  }
  if (row.Part == 'X' && Trim(value).empty()) return false;
  value = ApplyNameRules(row.CName, value);
  const int column = table.ColumnOf(row.FieldNo);
  if (IsNumberAttribute(attribute)) {
    bool overflow = false;
    if (body) {
      BodyNumberCell cell;
      cell.Value = NumberField(row, value);
      cell.Stored = ApplyReplacementPairs(table.Cell(standing_, column),
                                          row.Part == 'R' ? pairs_ : std::vector<ReplacementPair>{});
      cell.RowMark = table.Cell(standing_, table.MarkColumn);
      cell.HasPrevious = standing_ > 0;
      cell.Previous = Trim(table.Cell(standing_ - 1, column));
      cell.HasNext = standing_ + 1 < static_cast<int>(table.Rows.size());
      cell.Next = Trim(table.Cell(standing_ + 1, column));
      cell.RowMode = rowMode;
      cell.PackingTable = &table == &tables_['P'];
      cell.NetWeightColumn = &table == &tables_['I'] && column >= 0 && column == netWeightColumn_;
      text = FormatBodyNumber(cell, row.Length, row.Dec, attribute, row.Part, fix, &overflow);
    } else {
      text = FormatEntryNumber(value, row.Part, row.Length, row.Dec, attribute, fix, &overflow);
    }
    NoteOverflow(row, overflow);
    text = SeparateField(text, options_);
    return true;
  }
  if (IsTextAttribute(attribute)) {
    if (body) {
      if (IsMergePart(row.Part)) value = ApplyNameRules(row.CName, MergeItemRows(table, block, row));
      value = PartialText(value, row);
      const bool previousAt =
          rowMode && standing_ > 0 && Trim(table.Cell(standing_ - 1, column)).rfind('@', 0) == 0;
      text = SeparateField(FormatBodyText(value, previousAt, attribute, row.Part, row.Length, fix,
                                          ReferenceFor(&table, standing_)),
                           options_);
      return true;
    }
    value.clear();
    if (row.FieldNo == declarationEntry_ && row.FieldNo > 0) {
      value = row.Part == 'D'   ? DeclarationNumberText(row.FieldNo, true)
              : row.Part == 'd' ? RemoveAllOf(EntryField(row.FieldNo), " ")
                                : EntryField(row.FieldNo);
    } else if (row.FieldNo > 0) {
      std::vector<std::string> lines = EntryLines(row.FieldNo);
      if (row.Part == 'A' && row.Length > 0) WrapLinesBig5(lines, row.Length, false);
      const std::size_t index = static_cast<std::size_t>(row.LineNo - 1);
      value = index < lines.size() ? lines[index] : std::string();
    }
    value = ApplyAttributeRule(attribute, PartialText(value, row), row.Length, fix,
                               ReferenceFor(&table, standing_));
    text = FitFieldValue(value, row.Length, fix, options_);
    return true;
  }
  if (IsDateAttribute(attribute)) {
    text = FitFieldValue(ApplyPrefixSuffix(FormatDateValue(DateOf(row), row.Length, attribute), fix),
                         row.Length, fix, options_);
    return true;
  }
  switch (attribute) {
    case 'B': {
      const int size = column >= 0 ? table.Sizes[static_cast<std::size_t>(column)] : 0;
      const std::string cell = ApplyPrefixSuffix(table.Cell(standing_, column), fix);
      text = SeparateField(PadRightSpaces(cell, std::max(size, static_cast<int>(cell.size()))), options_);
      return true;
    }
    case 'F': text = FitFieldValue(DecodeControlNames(row.FixString), row.Length, fix, options_); return true;
    case 'I':
    case 'T': {
      std::string mark = Trim(table.Cell(standing_, table.MarkColumn));
      if (mark.empty()) mark = previousMark_;
      if (attribute == 'T') {
        mark = Big5UpperCase(mark);
        if (mark == "B" || mark == "S" || mark == "T") return false;
      }
      subLine_ = mark != previousMark_ ? 1 : subLine_ + 1;
      previousMark_ = mark;
      text = SeparateField(RightAlignedField(mark, row.Length), options_);
      return true;
    }
    case 'L':
      text = SeparateField(RightAlignedField(std::to_string(subLine_), row.Length), options_);
      return true;
    case '#':
      if (dataCode_.empty()) dataCode_ = MakeDataCode(row.Length, Now());
      text = SeparateField(dataCode_, options_);
      return true;
    default: text.clear(); return true;
  }
}

std::string ExportRun::EntryLineFieldText(const ExportFieldRow& row, int driving,
                                          const std::vector<std::string>& drivingLines, std::size_t index,
                                          bool mStart) {
  const char attribute = row.Attribute;
  if (attribute == '#') {
    if (dataCode_.empty()) dataCode_ = MakeDataCode(row.Length, Now());
    return SeparateField(dataCode_, options_);
  }
  if (IsNumberAttribute(attribute)) return HeaderNumberField(row);
  if (IsTextAttribute(attribute)) {
    std::string value;
    if (row.Part == 'D' || row.Part == 'd') {
      value = DeclarationNumberText(row.FieldNo, row.Part == 'D');
    } else if (row.FieldNo == driving) {
      value = drivingLines[index];
    } else if (row.FieldNo == declarationEntry_ && row.FieldNo > 0) {
      value = EntryField(row.FieldNo);
    } else {
      const auto lines =
          ReadExportEntryLines(row.Type, row.Part, row.Part == 'A', row.Length, row.FieldNo, row.FixString);
      const std::size_t line = mStart && row.LineNo > 0 ? static_cast<std::size_t>(row.LineNo - 1) : index;
      value = line < lines.size() ? lines[line] : std::string();
    }
    value = ApplyNameRules(row.CName, value);
    // Braces have no meaning in these records: the fixed string is taken as it stands.
    const std::string& fix = row.FixString;
    switch (attribute) {
      case 'a': value = RemoveAllOf(value, ","); break;
      case 'S': value = Trim(value).empty() ? fix : std::string(); break;
      case 'G': value = ExportNumberOf(value) > 0 ? fix : std::string(); break;
      case 'g': value = ExportNumberOf(value) > 0 ? std::string() : fix; break;
      case '0': value = ApplyAttributeRule('0', value, row.Length, fix); break;
      default: break;
    }
    value = PartialText(value, row);
    if (row.Part == 'N' && !Trim(value).empty()) {
      value = QuantityText("", "", row.Dec, ExportNumberOf(value), row.Length, "");
      if (options_.Separated()) value = Trim(value);
    }
    if (row.Part == 'U') {
      std::string prefix;
      std::string unit;
      double number = 0;
      SplitNumberText(value, prefix, number, unit);
      value = unit.empty() ? prefix : unit;
    }
    return SeparateField(FitToWidth(ApplyPrefixSuffix(value, fix), row.Length), options_);
  }
  if (IsDateAttribute(attribute))
    return FitFieldValue(
        ApplyPrefixSuffix(FormatDateValue(DateOf(row), row.Length, attribute), row.FixString), row.Length,
        row.FixString, options_);
  if (attribute == 'F')
    return FitFieldValue(DecodeControlNames(row.FixString), row.Length, row.FixString, options_);
  return {};
}

std::size_t ExportRun::LoadRecordFields(const std::vector<ExportFieldRow>& rows, std::size_t start) {
  recordFields_.clear();
  std::size_t i = start;
  for (; i < rows.size() && recordFields_.size() < kMostRecordFields; ++i) {
    ExportFieldRow row = rows[i];
    if (row.LineNo < 1) row.LineNo = 1;
    recordFields_.push_back(row);
    if (row.Attribute == 'E') return i;
  }
  return i == 0 ? 0 : i - 1;
}

bool ExportRun::RecordHasFieldNumbers() const {
  return std::any_of(recordFields_.begin(), recordFields_.end(),
                     [](const ExportFieldRow& row) { return row.Attribute != 'E' && row.FieldNo > 0; });
}

std::string ExportRun::RecordIdentifier(const ExportFieldRow& row) {
  if (options_.Separated() && Trim(FitToWidth(row.FixString, row.Length)).empty()) return {};
  return FitFieldValue(row.FixString, row.Length, row.FixString, options_);
}

void ExportRun::ApplyMinimumLength(std::string& line, int minimum) const {
  const std::string trimmed = TrimRight(line);
  if (options_.Separator && options_.SeparatorText.find(kSubRecordEnd) != std::string::npos) {
    if (static_cast<int>(trimmed.size()) <= minimum) line.clear();
    return;
  }
  const std::size_t mark = trimmed.rfind(kSubRecordEnd);
  const std::string after = mark == std::string::npos ? trimmed : trimmed.substr(mark + 1);
  if (static_cast<int>(TrimRight(after).size()) <= minimum)
    line = mark == std::string::npos ? std::string() : trimmed.substr(0, mark);
}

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
  if (!separator.empty())
    while (line.size() >= separator.size() &&
           line.compare(line.size() - separator.size(), separator.size(), separator) == 0)
      line.erase(line.size() - separator.size());
  return line;
}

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
      ApplyMinimumLength(line, current);
      if (!line.empty()) line += kSubRecordEnd;
      current = row.Width;
    } else if (attribute == 'E') {
      ApplyMinimumLength(line, current == 0 ? 9 : current);
      if (!line.empty()) lines_.push_back(CompleteLine(line));
      return;
    } else if (attribute == 'J') {
      line += std::string(static_cast<std::size_t>(std::max(row.Length, 0)), kCountPlace);
      countWritten_ = true;
      --recordCount_;
    } else {
      std::string text;
      if (!RecordFieldText(row, table, block, rowMode, text)) return;
      line += text;
    }
  }
}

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

void ExportRun::ExpandCartonNumbers() {
  ExportBodyTable& packing = tables_['P'];
  const int f1 = packing.ColumnOf(1);
  const int f2 = packing.ColumnOf(2);
  const int f4 = packing.ColumnOf(4);
  if (f1 < 0 || f2 < 0) return;
  std::vector<std::vector<std::string>> expanded;
  const int count = static_cast<int>(packing.Rows.size());
  int item = 0;
  int r = 0;
  while (r < count) {
    int first = -1;
    int numbered = -1;
    bool ended = false;
    if (r == 0 && Trim(packing.Cell(0, f1)).empty()) first = 0;
    for (; r < count; ++r) {
      const std::string mark = Trim(packing.Cell(r, f1));
      if (mark == "S" || mark.empty()) continue;
      if (mark == "B") {
        if (first < 0) first = r;
        continue;
      }
      if (mark == "T")
        ended = true;
      else
        numbered = r;
      break;
    }
    if (ended || numbered < 0) break;
    if (first < 0) first = numbered;
    int last = numbered + 1;
    while (last < count && Trim(packing.Cell(last, f1)).empty()) ++last;
    --last;
    const std::string range = Trim(packing.Cell(numbered, f2));
    const std::size_t dash = range.find('-');
    const std::string startPart = dash == std::string::npos ? range : range.substr(0, dash);
    const std::string endPart = dash == std::string::npos ? range : range.substr(dash + 1);
    std::string prefix;
    std::string suffix;
    std::string endPrefix;
    std::string endSuffix;
    double startNumber = 0;
    double endNumber = 0;
    SplitNumberText(startPart, prefix, startNumber, suffix, true);
    SplitNumberText(endPart, endPrefix, endNumber, endSuffix, true);
    long long from = static_cast<long long>(startNumber);
    long long to = static_cast<long long>(endNumber);
    if (to - from >= kMostCartonsPerRange) to = from;
    const int digits = static_cast<int>(startPart.size() - prefix.size() - suffix.size());
    for (long long carton = from; carton <= to; ++carton) {
      ++item;
      for (int row = first; row <= last; ++row) {
        std::vector<std::string> cells(packing.Columns.size());
        if (row == numbered) {
          cells = packing.Rows[static_cast<std::size_t>(row)];
          for (std::string& cell : cells) {
            const std::size_t at = cell.find('@');
            if (at != std::string::npos) cell[at] = ' ';
          }
          cells[static_cast<std::size_t>(f1)] = RightAlignedField(std::to_string(item), 4);
          std::string number = std::to_string(carton);
          if (static_cast<int>(number.size()) < digits)
            number.insert(0, static_cast<std::size_t>(digits) - number.size(), '0');
          cells[static_cast<std::size_t>(f2)] = prefix + number + suffix;
        } else if (f4 >= 0) {
          cells[static_cast<std::size_t>(f4)] = packing.Cell(row, f4);
        }
        expanded.push_back(std::move(cells));
      }
    }
    r = last + 1;
  }
  packing.Rows = std::move(expanded);
}

void ExportRun::Regroup() {
  if (tags_.empty()) return;
  const std::string& master = tags_[0];
  const auto startsWith = [](const std::string& line, const std::string& tag) {
    return !tag.empty() && line.compare(0, tag.size(), tag) == 0;
  };
  const auto keyOf = [this](const std::string& line) { return CopyBytes(line, comparePos_, compareLen_); };
  const auto isChild = [&](const std::string& line) {
    for (std::size_t t = 1; t < tags_.size(); ++t)
      if (startsWith(line, tags_[t])) return true;
    return false;
  };
  std::vector<std::string> out;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string& line = lines_[i];
    if (!startsWith(line, master)) {
      if (!isChild(line)) out.push_back(line);
      continue;
    }
    out.push_back(line);
    const std::string key = keyOf(line);
    if (i + 1 < lines_.size() && startsWith(lines_[i + 1], master) && keyOf(lines_[i + 1]) == key) continue;
    for (std::size_t j = i + 1; j < lines_.size(); ++j) {
      if (keyOf(lines_[j]) != key) continue;
      for (std::size_t t = 1; t < tags_.size(); ++t)
        if (startsWith(lines_[j], tags_[t])) out.push_back(lines_[j]);
    }
  }
  lines_ = std::move(out);
}

void ExportRun::FillRecordCount() {
  const std::string count = std::to_string(std::max(recordCount_, 0));
  for (std::string& line : lines_) {
    std::size_t start = line.find(kCountPlace);
    while (start != std::string::npos) {
      std::size_t end = line.find_first_not_of(kCountPlace, start);
      if (end == std::string::npos) end = line.size();
      const int width = static_cast<int>(end - start);
      std::string digits = static_cast<int>(count.size()) < width
                               ? std::string(static_cast<std::size_t>(width) - count.size(), '0') + count
                               : count;
      line.replace(start, end - start, digits.substr(digits.size() - static_cast<std::size_t>(width)));
      start = line.find(kCountPlace, end);
    }
  }
}

void ExportRun::BuildExportLines(const std::vector<ExportFieldRow>& rows) {
  options_ = ExportOptions{};
  options_.Tab = request_.Tab;
  options_.Csv = request_.Csv;
  options_.Trim = request_.Trim;
  options_.Separator = request_.Separator;
  options_.Utf8 = request_.Utf8;
  options_.Partner = request_.Partner;
  options_.SeparatorText = request_.SeparatorText;
  lines_.clear();
  warnings_.clear();
  line_.clear();
  minimum_ = 0;
  recordCount_ = 0;
  countWritten_ = false;
  tags_.clear();
  mixed_ = false;
  dataCode_.clear();
  cachedEntry_ = -1;
  cachedLines_.clear();
  LoadWorkTables();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ExportFieldRow row = rows[i];
    if (row.LineNo < 1) row.LineNo = 1;
    pairs_ = ReadReplacementPairs(row.FixString);
    const char attribute = row.Attribute;
    if (IsNumberAttribute(attribute) || IsTextAttribute(attribute) || IsDateAttribute(attribute) ||
        attribute == '#' || attribute == 'F' || attribute == 'f' || attribute == 'l') {
      line_ += HeaderFieldText(row);
    } else if (attribute == 'X') {
      minimum_ = row.Width;
      line_ = RecordIdentifier(row);
      ++recordCount_;
    } else if (attribute == 'R' || attribute == 'm' || attribute == 'M') {
      if (TableLetter(row.Type) == 'P' && Trim(row.FixString) == LocalizeWording("展開箱號"_b5))
        ExpandCartonNumbers();
      const int minimum = attribute == 'M' ? row.LineNo : row.Width;
      minimum_ = minimum;
      if (row.Type == ' ') {
        line_ = RecordIdentifier(row);
      } else {
        const std::size_t end = LoadRecordFields(rows, i);
        switch (row.Type) {
          case 'I':
          case 'P':
          case 'X':
          case 'D': WriteItemRecords(row.Type, minimum, true); break;
          case 'T':
          case 't':
          case 'A':
          case 'a': WriteItemRecords(row.Type, minimum, false); break;
          case 'i':
          case 'p':
          case 'x':
          case 'd': WriteRowRecords(row.Type, minimum, true); break;
          case 'B':
          case 'b':
          case 'C':
          case 'c': WriteRowRecords(row.Type, minimum, false); break;
          case 'E':
          case 'e': WriteEntryLineRecords(row.FieldNo, minimum); break;
          default: break;
        }
        i = end;
      }
      if (attribute == 'M') {
        if (tags_.size() < kMostRegroupTags) tags_.push_back(row.FixString);
        comparePos_ = row.StartPos;
        compareLen_ = row.Width;
        mixed_ = true;
      }
    } else if (attribute == 's') {
      if (minimum_ > 0) ApplyMinimumLength(line_, minimum_);
      line_ += kSubRecordEnd;
      minimum_ = row.Width;
    } else if (attribute == 'E') {
      if (minimum_ > 0) ApplyMinimumLength(line_, minimum_);
      if (!line_.empty() || minimum_ == 0) lines_.push_back(CompleteLine(line_));
      line_.clear();
    } else if (attribute == 'J') {
      line_ += std::string(static_cast<std::size_t>(std::max(row.Length, 0)), kCountPlace);
      countWritten_ = true;
      --recordCount_;
    }
  }
  if (countWritten_) FillRecordCount();
  if (mixed_) Regroup();
}

bool ExportRun::WriteExportLines() {
  std::vector<std::string> out;
  if (request_.Append && LocalFileExists(request_.TargetFile)) LoadTextLines(request_.TargetFile, out);
  out.reserve(out.size() + lines_.size());
  for (const std::string& line : lines_) out.push_back(options_.Utf8 ? Big5ToUtf8(line) : line);
  return SaveStringsWithPrompt(out, request_.TargetFile);
}

void ExportRun::InsertGroupHeaders() {
  std::vector<std::string> lines;
  if (!LoadTextLines(request_.TargetFile, lines) || lines.empty()) return;
  const auto keyOf = [](const std::string& line) { return CopyBytes(line, 10, 10); };
  std::vector<std::string> out{lines[0]};
  std::string current = keyOf(lines[0]);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string key = keyOf(lines[i]);
    if (key != current) {
      std::string header = PadRightSpaces(lines[0], 19);
      header.replace(9, 10, PadRightSpaces(key, 10));
      out.push_back(header);
      current = key;
    }
    out.push_back(lines[i]);
  }
  SaveStringsWithPrompt(out, request_.TargetFile);
}

bool ExportRun::Run() {
  if (LocalFileExists(request_.TargetFile) && !request_.Append && request_.ConfirmOverwrite) {
    const std::string question =
        "檔案 ["_b5 + request_.TargetFile + "] 已經存在 !"_b5 + "\r\n" + "是否要覆寫到此檔案。"_b5;
    if (ShowMessageBox(question, mtConfirmation, mbYes | mbNo) != mrYes) return false;
  }
  BuildExportLines(ReadExportFieldRows(request_.FormatCode));
  entry_.reset();
  if (!WriteExportLines()) return false;
  if (request_.FormatCode == "N_CM_E" || request_.FormatCode == "ZEQSAP") InsertGroupHeaders();
  return true;
}

}  // namespace vyr
