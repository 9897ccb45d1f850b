// An export run's field texts: numbers with their units, header fields,
// the fields of item and row records, and the fields of entry lines.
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
#include "common/text/QuantityTexts.h"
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

// Tells whether a field reads a body table; the other types are served from header entries.
bool IsBodyFieldType(char type) {
  const char letter = TableLetter(type);
  return letter == 'I' || letter == 'P' || letter == 'X' || letter == 'D';
}

// These parts join several rows or lines into one value instead of reading a single one.
bool IsMergePart(char part) { return std::string_view("BCEbce").find(part) != std::string_view::npos; }

// Cuts Width bytes from StartPos, counted from 1. Part P trims first, so positions count from the
// first filled character, while p counts from the start of the cell: for "  AB123" with StartPos 3
// and Width 3, P gives "123" and p gives "AB1". Without a positive start and width the value stays
// whole.
std::string PartialText(const std::string& value, const ExportFieldRow& row) {
  if ((row.Part != 'P' && row.Part != 'p') || row.StartPos <= 0 || row.Width <= 0) return value;
  const std::string source = row.Part == 'P' ? Trim(value) : value;
  return CopyBytes(source, row.StartPos, row.Width);
}

}  // namespace

// Part u: a number without prefix and unit takes its unit from the fixed
// string, or from the header entry "E<n>" names.
std::string ExportRun::NumberField(const ExportFieldRow& row, std::string text) {
  // With the fixed string "KGM", "12.5" becomes "12.5 KGM". A text that already has a prefix or
  // unit is left alone.
  if (row.Part == 'u' && !Trim(row.FixString).empty()) {
    std::string prefix;
    std::string unit;
    double number = 0;
    SplitNumberText(text, prefix, number, unit);
    if (prefix.empty() && unit.empty()) {
      const std::string fix = Trim(row.FixString);
      // An E counts as an entry reference only when IsItemNumberText accepts what follows it;
      // otherwise the whole fixed string is the unit.
      const bool entry =
          fix.size() > 1 && (fix[0] == 'E' || fix[0] == 'e') && IsItemNumberText(fix.substr(1), true);
      text += " " + (entry ? EntryField(TextToIntDef(fix.substr(1), 0)) : fix);
    }
  }
  return text;
}

// No record is current in a header line, so the first item's block stands in for it. The row that
// was read is of no interest here, hence the null pointer.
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
    // A line number past the entry's last line gives an empty value rather than an error.
    const std::size_t index = static_cast<std::size_t>(row.LineNo - 1);
    value = index < lines.size() ? lines[index] : std::string();
  }
  bool overflow = false;
  // The unit is added before formatting, so FormatEntryNumber sees number and unit as one text.
  std::string text = FormatEntryNumber(NumberField(row, value), row.Part, row.Length, row.Dec, row.Attribute,
                                       row.FixString, &overflow);
  NoteOverflow(row, overflow);
  // Blanks used to align a number in a fixed-width column would become part of the value between
  // separators.
  if (options_.Separated()) text = Trim(text);
  return FitFieldValue(text, row.Length, row.FixString, options_);
}

// Gives the text BuildExportLines appends for a row outside repeated records. Number, text and
// date attributes are tested in this order, and the single-letter attributes come last.
std::string ExportRun::HeaderFieldText(const ExportFieldRow& row) {
  const char attribute = row.Attribute;
  const bool body = IsBodyFieldType(row.Type);
  if (IsNumberAttribute(attribute)) return HeaderNumberField(row);
  if (IsTextAttribute(attribute)) {
    // Type e writes an entry's lines one behind the other, each fitted to Length by itself, so
    // three lines give three fields in a row. The declaration number is a single value and leaves
    // before that.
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
    // Without a body table the block keeps its -1 rows, and ReferenceFor below gets a null table
    // and row -1.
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
        // Part A wraps the entry to the field's length before the line is picked, so LineNo counts
        // wrapped lines, not stored ones.
        if (row.Part == 'A' && row.Length > 0) WrapLinesBig5(lines, row.Length, false);
        const std::size_t index = static_cast<std::size_t>(row.LineNo - 1);
        value = index < lines.size() ? lines[index] : std::string();
      }
    }
    // U keeps the unit, or the prefix when there is no unit, and u puts the number behind it: a
    // value split into 100 and KGM gives "KGM" for U and "KGM100" for u.
    if (row.Part == 'U' || row.Part == 'u') {
      std::string prefix;
      std::string unit;
      double number = 0;
      SplitNumberText(value, prefix, number, unit);
      value = unit.empty() ? prefix : unit;
      if (row.Part == 'u') value += GeneralFloatText(number);
    }
    // The order matters: the part is cut out first, the attribute rule judges only that part, and
    // the name rules see the rule's result. RecordFieldText applies the name rules before the
    // other two.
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
      // The code is made once per pass and then repeated, so all # fields of one export carry the
      // same code. Its length is that of the first # field reached.
      if (dataCode_.empty()) dataCode_ = MakeDataCode(row.Length, Now());
      return SeparateField(dataCode_, options_);
    case 'F': {
      std::string text = DecodeControlNames(row.FixString);
      // Only finished lines are counted, less one: with 12 lines in lines_ the mark becomes "11".
      // The signed cast keeps the subtraction from wrapping while lines_ is empty.
      if (options_.Partner)
        text = Big5ReplaceAll(text, "[SE01]", std::to_string(static_cast<long long>(lines_.size()) - 1));
      return FitFieldValue(text, row.Length, row.FixString, options_);
    }
    case 'f': return FitFieldValue(request_.DataFileName, row.Length, row.FixString, options_);
    // For a body table this counts the rows whose mark is an item number, not all rows. For a
    // header entry it counts the lines after wrapping to the field's length.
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

// Builds one field of an item or row record. False means the field yields nothing for this record,
// and text is then left as the caller passed it: part X with an empty value, or attribute T on a
// row marked B, S or T.
bool ExportRun::RecordFieldText(const ExportFieldRow& row, ExportBodyTable& table, const Block& block,
                                bool rowMode, std::string& text) {
  const char attribute = row.Attribute;
  const bool body = IsBodyFieldType(row.Type);
  const std::string fix = Trim(row.FixString);
  std::string value;
  if (body) {
    int read = -1;
    value = ReadItemValue(table, block, row.FieldNo, row.LineNo, row.Part, &read);
    // standing_ moves only when a body row was really read. Attributes B, I, T and the neighbour
    // lookups below use it, so they depend on which body field came before them in the record.
    if (read >= 0) standing_ = read;
  } else if (row.Part >= '1' && row.Part <= '4') {
    value = ContainerCount(row.FieldNo, row.Part);
  } else {
    value = EntryField(row.FieldNo);
  }
  // Tested on the value as read, before name rules can change it.
  if (row.Part == 'X' && Trim(value).empty()) return false;
  value = ApplyNameRules(row.CName, value);
  const int column = table.ColumnOf(row.FieldNo);
  if (IsNumberAttribute(attribute)) {
    bool overflow = false;
    if (body) {
      BodyNumberCell cell;
      cell.Value = NumberField(row, value);
      // Stored is the cell of the standing row itself, beside Value, which has been through the
      // name rules and the unit. Replacement pairs apply to it only for part R.
      cell.Stored = ApplyReplacementPairs(table.Cell(standing_, column),
                                          row.Part == 'R' ? pairs_ : std::vector<ReplacementPair>{});
      cell.RowMark = table.Cell(standing_, table.MarkColumn);
      cell.HasPrevious = standing_ > 0;
      // For the first row this asks for row -1, which Cell answers with an empty string.
      cell.Previous = Trim(table.Cell(standing_ - 1, column));
      cell.HasNext = standing_ + 1 < static_cast<int>(table.Rows.size());
      cell.Next = Trim(table.Cell(standing_ + 1, column));
      cell.RowMode = rowMode;
      // Tables are told apart by address, so callers must pass the element of tables_ itself; with
      // a copy both flags would be false.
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
      // Merge parts drop the single value read above and start from the joined rows, so the name
      // rules have to be applied again.
      if (IsMergePart(row.Part)) value = ApplyNameRules(row.CName, MergeItemRows(table, block, row));
      value = PartialText(value, row);
      // True when the cell above starts with "@"; this is looked at only when records are written
      // per row.
      const bool previousAt =
          rowMode && standing_ > 0 && Trim(table.Cell(standing_ - 1, column)).rfind('@', 0) == 0;
      text = SeparateField(FormatBodyText(value, previousAt, attribute, row.Part, row.Length, fix,
                                          ReferenceFor(&table, standing_)),
                           options_);
      return true;
    }
    // Entry text is read anew here by line number; the value from above served the part X test.
    value.clear();
    // The test for a positive number keeps a field without an entry from matching an unassigned
    // declaration role. Part D asks for the number with slashes, d removes the blanks, and other
    // parts take it as stored.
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
      // The width is the column's size in the table, not the row's Length, and a longer text is
      // not cut: with size 10, 4 characters are padded to 10 and 12 stay 12.
      const int size = column >= 0 ? table.Sizes[static_cast<std::size_t>(column)] : 0;
      const std::string cell = ApplyPrefixSuffix(table.Cell(standing_, column), fix);
      text = SeparateField(PadRightSpaces(cell, std::max(size, static_cast<int>(cell.size()))), options_);
      return true;
    }
    case 'F': text = FitFieldValue(DecodeControlNames(row.FixString), row.Length, fix, options_); return true;
    case 'I':
    case 'T': {
      std::string mark = Trim(table.Cell(standing_, table.MarkColumn));
      // Rows without a mark belong to the item above and repeat its mark.
      if (mark.empty()) mark = previousMark_;
      if (attribute == 'T') {
        mark = Big5UpperCase(mark);
        // Leaving here keeps subLine_ and previousMark_ unchanged, so such rows do not disturb the
        // numbering.
        if (mark == "B" || mark == "S" || mark == "T") return false;
      }
      // Counts the records under one mark: marks "1", empty, "2" give 1, 2, 1.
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

// Builds one field of a record that repeats per line of the driving entry. index is the current
// line and must lie within drivingLines, which is read without a check.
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
      // Other entries run in step with the driving one: index 2 takes their third line. With
      // mStart set, a field with a line number keeps to that line, so LineNo 1 repeats the first
      // line. Entries with fewer lines give an empty value.
      const std::size_t line = mStart && row.LineNo > 0 ? static_cast<std::size_t>(row.LineNo - 1) : index;
      value = line < lines.size() ? lines[line] : std::string();
    }
    value = ApplyNameRules(row.CName, value);
    // Braces have no meaning in these records: the fixed string is taken as it stands.
    const std::string& fix = row.FixString;
    switch (attribute) {
      case 'a': value = RemoveAllOf(value, ","); break;
      // S, G and g replace the value by the fixed string or by nothing: with "Y" as fixed string
      // and a value of 5, G leaves "Y" and g leaves nothing. S leaves the fixed string only when
      // the value is blank.
      case 'S': value = Trim(value).empty() ? fix : std::string(); break;
      case 'G': value = ExportNumberOf(value) > 0 ? fix : std::string(); break;
      case 'g': value = ExportNumberOf(value) > 0 ? std::string() : fix; break;
      case '0': value = ApplyAttributeRule('0', value, row.Length, fix); break;
      default: break;
    }
    value = PartialText(value, row);
    // Part N formats the value as a number with Dec decimals after any attribute rule has run;
    // blank values stay blank instead of turning into zero.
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
  // Control names are decoded here as in the other records, but "[SE01]" is filled in only by
  // HeaderFieldText.
  if (attribute == 'F')
    return FitFieldValue(DecodeControlNames(row.FixString), row.Length, row.FixString, options_);
  return {};
}

}  // namespace vyr
