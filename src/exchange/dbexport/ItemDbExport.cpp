/*
 * Turns the body rows of each data file into records, either one per row or one per item, where an
 * item is a range of rows found from the mark column and optionally the quantity column. Both
 * engines walk the table, give their own meaning to the row types and fall back on shared code for
 * the rest. They meet in one build step that fills the record, checks mandatory fields, carries
 * values over from earlier records and then posts or refuses it. Marks, quantities and carried
 * values are set up anew for each file before either engine starts.
 */
#include "exchange/dbexport/ItemDbExport.h"

#include <algorithm>

#include "common/Global.h"
#include "common/text/CodeTexts.h"
#include "common/text/QuantityTexts.h"
#include "exchange/dbexport/ExportSystemData.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

struct BodySource {
  std::string Table;
  std::string MarkColumn;
  std::string QuantityColumn;
};

// The flags are tested in a fixed order, so the first one set decides: with both DBPAKG and DBBody
// set, the Packing table is used. Item is the choice when none is set.
BodySource SelectBodySource(const TExportDBaseBody& format) {
  if (format.DBPAKG) return {"Packing", Global.Roles.BodyField("PK00"), Global.Roles.BodyField("PK03")};
  if (format.DBeTrade) return {"eTrade", "F1", Global.Roles.BodyField("IV01")};
  if (format.DBBody) return {"Body", "F1", Global.Roles.BodyField("IV01")};
  return {"Item", Global.Roles.BodyField("IV00"), Global.Roles.BodyField("IV01")};
}

// True for a mark such as "1" or "12"; the letter marks "B", "S" and "T", a blank mark and "0" do
// not count as numbered.
bool IsNumberedBodyMark(const std::string& mark) {
  const std::optional<long long> number = ReadExportWholeNumber(mark);
  return number && *number > 0;
}

// Goes through the number, so " 12 " becomes "F12"; a DataFrom that is no whole number gives an
// empty name, which ItemRowCell answers with an empty text.
std::string ColumnOfRow(const ExportSourceRow& row) {
  const std::optional<long long> number = ReadExportWholeNumber(row.DataFrom);
  return number ? "F" + std::to_string(*number) : std::string();
}

// Dates and times count as numeric too, since a record field of these kinds is judged by its null
// flag or number and not by its text.
bool IsNumericKind(ExportValueKind kind) {
  return kind == ExportValueKind::Integer || kind == ExportValueKind::Float ||
         kind == ExportValueKind::Date || kind == ExportValueKind::Time || kind == ExportValueKind::DateTime;
}

// For "u" and "U" the number is passed on as split, without the sign and percent handling that the
// other types get.
void SplitItemNumber(const std::string& source, char type, ExportRowValues& values) {
  std::string prefix, unit;
  double number = 0;
  SplitNumberText(source, prefix, number, unit, true);
  if (type == 'U') {
    values.Text = unit;
    values.Number = number;
    return;
  }
  if (type == 'u') {
    values.Text = prefix;
    values.Number = number;
    return;
  }
  values.Number = Trim(prefix) == "-" && number > 0 ? -number : number;
  // Only type "%" scales, and only when the unit really is a percent sign: 5 with the unit "%"
  // becomes 0.05, while a plain 5 stays 5.
  if (type == '%' && Trim(unit) == "%") values.Number /= 100;
  std::string text = source;
  if (!prefix.empty()) text = Big5ReplaceAll(text, prefix, "");
  if (!unit.empty()) text = Big5ReplaceAll(text, unit, "");
  values.Text = Trim(text);
}

// One run of an item format over its data files: the row cache's flags,
// the carried values and the record test shared by both engines.
class ItemRun {
 public:
  ItemRun(const TExportDBaseBody& format, DbExportSession& session)
      : format_(format), session_(session), source_(SelectBodySource(format)) {}

  // Sets up all state that belongs to one file. The stored pointers refer to the caller's objects,
  // so file and source must live until this call returns.
  void ExportFile(const DbExportFileRow& file, int serial, const ExportSourceFile& source) {
    file_ = &file;
    sourceFile_ = &source;
    serial_ = serial;
    table_ = &source.Body(source_.Table);
    marks_.clear();
    quantities_.clear();
    // Both lists get one trimmed entry per body row, so an index into them is also the row number
    // in the table.
    for (int row = 0; row < table_->RowCount(); ++row) {
      marks_.push_back(Trim(table_->Cell(row, source_.MarkColumn)));
      quantities_.push_back(Trim(table_->Cell(row, source_.QuantityColumn)));
    }
    // One empty slot per format row; starting afresh keeps a "[COPY]" value of one file out of the
    // next.
    carried_.assign(session_.Rows().size(), ExportValue{});
    first_ = true;
    if (format_.DBData == 0)
      ExportByRow();
    else
      ExportByItem();
  }

 private:
  // ----- one record per body row
  void ExportByRow() {
    int counter = 0, itemNo = 0, line = 0, itemFirst = 0;
    for (int row = 0; row < table_->RowCount(); ++row) {
      const std::string& mark = marks_[static_cast<std::size_t>(row)];
      // A row left out here advances neither the counter nor the line number, so the records that
      // remain are numbered without gaps by this test.
      if ((mark == "B" && !format_.DBBMark) || (mark == "T" && !format_.DBTotal) ||
          (mark == "S" && !format_.DBSTotal) || (!format_.DBSpace && table_->RowIsBlank(row)))
        continue;
      ++counter;
      if (IsNumberedBodyMark(mark)) {
        itemNo = static_cast<int>(*ReadExportWholeNumber(mark));
        itemFirst = row;
        line = 1;
      } else if (itemNo > 0) {
        ++line;
      }
      current_ = row;
      itemFirst_ = itemFirst;
      BuildAndWrite(line, [&](const ExportSourceRow& format, ExportRowValues& values) {
        return RowEngineValues(format, values, counter, itemNo, line);
      });
    }
  }

  std::string CurrentRowCell(const ExportSourceRow& row) const {
    return table_->Cell(current_, ColumnOfRow(row));
  }

  // Reads line n of the item that starts at row first; n of 1 or less means the first row itself.
  // For first 4 and n 3 the target is row 6, and rows 5 and 6 must both exist with a blank F1.
  // Otherwise the line belongs to another item or lies past the table, and the text is empty.
  std::string ItemRowCell(const ExportSourceRow& row, int first, int n) const {
    const std::string column = ColumnOfRow(row);
    if (column.empty()) return {};
    const int target = n <= 0 ? first : first + n - 1;
    for (int between = first + 1; n > 1 && between <= target; ++between)
      if (between >= table_->RowCount() || !Trim(table_->Cell(between, "F1")).empty()) return {};
    return table_->Cell(target, column);
  }

  bool CurrentIsNumbered() const { return IsNumberedBodyMark(table_->Cell(current_, "F1")); }

  // False when the "-N" marker skips the whole record.
  bool RowEngineValues(const ExportSourceRow& row, ExportRowValues& values, int counter, int itemNo,
                       int line) {
    const char type = row.Type();
    switch (type) {
      case 'I':
      case 'i':
      case 'C':
      case 'c':
        // Without a line number the row reads the body row being exported; with one it reads that
        // line of the current item, whichever of its rows is being exported.
        if (row.Line <= 0) {
          values.Text = CurrentRowCell(row);
        } else if (Big5Find(row.Note, "-N") != std::string::npos) {
          const int target = current_ + row.Line - 1;
          if (target >= table_->RowCount() || !Trim(table_->Cell(target, "F1")).empty()) return false;
          values.Text = ItemRowCell(row, itemFirst_, current_ - itemFirst_ + row.Line);
        } else {
          values.Text = ItemRowCell(row, itemFirst_, row.Line);
        }
        return true;
      // Types "4" and "e" give a value only on the numbered row of an item; on its other rows the
      // field's value stays empty, though the record is still built.
      case '4':
        if (CurrentIsNumbered())
          values.Text = row.Line <= 0 ? CurrentRowCell(row) : ItemRowCell(row, itemFirst_, row.Line);
        return true;
      case 'e':
        if (CurrentIsNumbered()) HeaderValues(row, 'E', values);
        return true;
      case 'D': values.Text = StripCodePunctuation(CurrentRowCell(row)); return true;
      case '#': return true;
      // Here "b" counts the exported rows of the file, "B" is the number in the item's mark and
      // "L" the line within the item. The item engine gives the same three letters other meanings.
      case 'b': return Serial(row, counter, values);
      case 'B': return Serial(row, itemNo, values);
      case 'L': return Serial(row, line, values);
      case 'N':
      case '%':
      case 'U':
      case 'u': SplitItemNumber(NumberSource(row, CurrentRowCell(row)), type, values); return true;
      default: return SharedValues(row, values);
    }
  }

  // ----- one record per item
  void ExportByItem() {
    int counter = 0;
    int from = 0;
    while (from < table_->RowCount()) {
      // With DBByWhat at 0 only marks divide the items; otherwise a filled quantity on an unmarked
      // row can start one as well.
      const std::optional<ItemRowRange> range = format_.DBByWhat == 0
                                                    ? NextItemRange(marks_, from)
                                                    : NextItemRangeByQuantity(marks_, quantities_, from);
      if (!range) break;
      ++counter;
      range_ = *range;
      current_ = range_.ItemRow;
      // Counts from the block's start, so "B" rows ahead of the item row are included.
      const int blockRows = range_.EndRow - range_.BlockStart + 1;
      BuildAndWrite(counter, [&](const ExportSourceRow& format, ExportRowValues& values) {
        return ItemEngineValues(format, values, counter, blockRows);
      });
      // EndRow is never before the item row, so each pass moves forward and the loop ends.
      from = range_.EndRow + 1;
    }
  }

  std::string ItemLineCell(const ExportSourceRow& row, char type) const {
    const int start = type == 'i' ? range_.BlockStart : range_.ItemRow;
    const int n = std::max(row.Line, 1);
    if (range_.EndRow - start + 1 < n) return {};
    const std::string column = "F" + std::to_string(ReadExportWholeNumber(row.DataFrom).value_or(0));
    const int target = start + n - 1;
    const std::string value = table_->Cell(target, column);
    // For "#" a cell starting with "@" is passed over in favour of the row below, as long as that
    // row is still in the range.
    if (type == '#' && Trim(value).rfind('@', 0) == 0)
      return target + 1 <= range_.EndRow ? table_->Cell(target + 1, column) : std::string();
    return value;
  }

  // For memo targets: takes all lines from the asked one to the end of the range. CR LF stands
  // between lines and not after the last, and blank cells keep their place as empty lines.
  std::string ItemLinesText(const ExportSourceRow& row) const {
    const int start = row.Type() == 'i' ? range_.BlockStart : range_.ItemRow;
    const int n = std::max(row.Line, 1);
    if (range_.EndRow - start + 1 < n) return {};
    const std::string column = "F" + std::to_string(ReadExportWholeNumber(row.DataFrom).value_or(0));
    std::string text;
    for (int at = start + n - 1; at <= range_.EndRow; ++at)
      text += (at > start + n - 1 ? "\r\n" : "") + table_->Cell(at, column);
    return text;
  }

  std::string JoinItemColumn(const ExportSourceRow& row, bool withBlank) const {
    const long long column = ReadExportWholeNumber(row.DataFrom).value_or(0);
    if (column <= 0) return {};
    std::string joined;
    for (int at = row.Line <= 1 ? range_.BlockStart : range_.ItemRow + row.Line - 1; at <= range_.EndRow;
         ++at) {
      const std::string& mark = marks_[static_cast<std::size_t>(at)];
      if ((mark == "B" && !format_.DBBMark) || (mark == "T" && !format_.DBTotal) ||
          (mark == "S" && !format_.DBSTotal))
        continue;
      const std::string cell = Trim(table_->Cell(at, "F" + std::to_string(column)));
      // Blank cells add neither text nor separator: "A", blank, "B" joins to "A B" with the blank
      // and to "AB" without.
      if (cell.empty()) continue;
      joined += (withBlank && !joined.empty() ? " " : "") + cell;
    }
    return joined;
  }

  bool ItemEngineValues(const ExportSourceRow& row, ExportRowValues& values, int counter, int blockRows) {
    const char type = row.Type();
    switch (type) {
      case 'I':
      case 'i':
      case '4':
        values.Text = row.FieldType == "M" ? ItemLinesText(row) : ItemLineCell(row, type);
        return true;
      case 'C': values.Text = JoinItemColumn(row, true); return true;
      case 'c': values.Text = JoinItemColumn(row, false); return true;
      case 'e': HeaderValues(row, 'E', values); return true;
      case 'D': values.Text = StripCodePunctuation(ItemLineCell(row, type)); return true;
      case '#': {
        std::string prefix, unit;
        double number = 0;
        SplitNumberText(ItemLineCell(row, type), prefix, number, unit, true);
        // Only the number is set for this type; the text stays empty.
        values.Number = Trim(prefix) == "-" && number > 0 ? -number : number;
        return true;
      }
      // The block's first row counted from 1, so a block at row index 4 gives 5. "B" is the
      // running number of the item in the file and "L" the number of rows in its block.
      case 'b': return Serial(row, range_.BlockStart + 1, values);
      case 'B': return Serial(row, counter, values);
      case 'L': return Serial(row, blockRows, values);
      case 'N':
      case '%':
      case 'U':
      case 'u': SplitItemNumber(NumberSource(row, ItemLineCell(row, type)), type, values); return true;
      default: return SharedValues(row, values);
    }
  }

  // ----- shared by both engines
  void HeaderValues(const ExportSourceRow& row, char type, ExportRowValues& values) {
    ReadHeaderValueByFieldType(*sourceFile_, row, type, row.FieldType, first_, session_.Now(), values);
  }

  // The source text of the number types: a body column below 10000, a
  // header entry from 10000 on.
  std::string NumberSource(const ExportSourceRow& row, const std::string& bodyCell) {
    // DataFrom 12 keeps the body cell handed in, while 10030 reads that header entry. It is read
    // as plain text, with a blank data type, so that the caller can split it like a body cell.
    if (ReadExportWholeNumber(row.DataFrom).value_or(0) <= 9999) return bodyCell;
    ExportRowValues header;
    ReadHeaderValueByFieldType(*sourceFile_, row, ' ', "A", first_, session_.Now(), header);
    return header.Text;
  }

  bool Serial(const ExportSourceRow& row, int n, ExportRowValues& values) {
    const std::optional<std::string> text = SerialText(session_.FieldSize(row.FieldName), n);
    values.Integer = n;
    values.Number = n;
    if (text) {
      values.Text = *text;
      return true;
    }
    // The refusal is only noted here, and true is returned so that the remaining rows are still
    // worked through; the record is refused as a whole at the end of BuildAndWrite. For example,
    // 1234 does not fit a field of 3 characters.
    refusal_ = "序號 "_b5 + std::to_string(n) + " 超過欄位 ["_b5 + row.FieldName + "] 的長度 !"_b5;
    return true;
  }

  // Types handled by neither engine nor listed here leave the values empty. The result is true
  // throughout, so no row of these types drops a record.
  bool SharedValues(const ExportSourceRow& row, ExportRowValues& values) {
    switch (row.Type()) {
      case 'E':
      case 'A':
      case 'a':
      case 'P': HeaderValues(row, row.Type(), values); break;
      case '1':
      case '2':
      case '3':
      case 'M':
      case 'm':
      case 'T':
      case 't':
        DateTimeSourceValue(*sourceFile_, row, session_.FieldSize(row.FieldName), session_.Now(), values);
        break;
      case 'F':
        values.Text = OneLineNote(first_, row.Note,
                                  SystemDataValue({*sourceFile_, *file_, serial_}, row.DataFrom, row.Line));
        if (row.FieldType == "I") values.Integer = ReadExportWholeNumber(values.Text).value_or(0);
        break;
      case 'S': values.Text = OneLineNote(first_, row.Note, row.DataFrom); break;
      default: break;
    }
    return true;
  }

  // Builds one record by asking valuesOf for each format row and then decides its fate. A false
  // from valuesOf marks the record as skipped, but the loop still runs to its end. keyNumber goes
  // into the "P1Key" text: the line within the item for the row engine, the item count for the
  // item engine.
  template <typename ValuesOf>
  void BuildAndWrite(int keyNumber, ValuesOf valuesOf) {
    record_.Reset(session_.Csv());
    refusal_.clear();
    bool skipped = false;
    const std::vector<ExportSourceRow>& rows = session_.Rows();
    for (const ExportSourceRow& row : rows) {
      ExportRowValues values;
      if (!valuesOf(row, values)) skipped = true;
      if (Big5Find(row.Note, "P1Key") != std::string::npos)
        values.Text = BuildKeyNumber(*sourceFile_, row.Note, keyNumber);
      if (!PutExportValue(record_, row, values, file_->IEType, session_.Csv())) session_.NotPlaced();
    }
    // Falls after the first record built, whether or not that record is written.
    first_ = false;
    // The mandatory test comes before the carrying, so a carried value cannot stand in for an
    // empty "[M]" field, and a record dropped here leaves the carried values as they were.
    if (skipped || !MandatoryFilled()) return;
    CarryValues();
    if (!refusal_.empty())
      session_.Refuse(refusal_);
    else
      session_.Post(record_);
  }

  bool MandatoryFilled() const {
    for (const ExportSourceRow& row : session_.Rows()) {
      if (Big5Find(Big5UpperCase(row.Note), "[M]") == std::string::npos) continue;
      const ExportRecordField* field = record_.Find(row.FieldName);
      // A numeric field passes as soon as it is not null, so 0 counts as filled; a text field also
      // needs something other than blanks. A field the record does not hold fails.
      if (!field || field->Value.Null) return false;
      if (!IsNumericKind(field->Kind) && Trim(field->Value.Text).empty()) return false;
    }
    return true;
  }

  // Fills an empty "[COPY]" field with the last filled value of the same format row: "A", blank,
  // "B" is written as "A", "A", "B". Before the first filled value the slot is still empty, and
  // that empty value is put.
  void CarryValues() {
    const std::vector<ExportSourceRow>& rows = session_.Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (Big5Find(Big5UpperCase(rows[i].Note), "[COPY]") == std::string::npos) continue;
      const ExportRecordField* field = record_.Find(rows[i].FieldName);
      if (!field) continue;
      const bool numeric = IsNumericKind(field->Kind) && !session_.Csv();
      // Unlike the mandatory test, a number must be above 0 here, so 0 is replaced by the carried
      // value. CSV records hold text, so there the text decides for every kind.
      const bool filled =
          !field->Value.Null && (numeric ? field->Value.Number > 0 : !Trim(field->Value.Text).empty());
      if (filled)
        carried_[i] = field->Value;
      else
        record_.Put(field->Name, field->Kind, carried_[i]);
    }
  }

  const TExportDBaseBody& format_;
  DbExportSession& session_;
  BodySource source_;
  const DbExportFileRow* file_ = nullptr;
  const ExportSourceFile* sourceFile_ = nullptr;
  const ExportSourceTable* table_ = nullptr;
  int serial_ = 0;
  std::vector<std::string> marks_;
  std::vector<std::string> quantities_;
  // Indexed like the session's rows, so two rows that aim at the same field still carry
  // separately.
  std::vector<ExportValue> carried_;
  ExportRecord record_;
  // Cleared for each record; any text in it keeps the finished record from being posted.
  std::string refusal_;
  bool first_ = true;
  int current_ = 0;
  // Used by the row engine only: the row of the last numbered mark, 0 until one is met.
  int itemFirst_ = 0;
  ItemRowRange range_;
};

// The range ends on the row before the next filled mark of whatever kind, or on the last row of
// the table. A negative blockStart means that no block was opened, so the block starts at the item
// row.
std::optional<ItemRowRange> RangeEnd(const std::vector<std::string>& marks, int blockStart, int itemRow) {
  ItemRowRange range{blockStart < 0 ? itemRow : blockStart, itemRow, static_cast<int>(marks.size()) - 1};
  for (int row = itemRow + 1; row < static_cast<int>(marks.size()); ++row) {
    if (!marks[static_cast<std::size_t>(row)].empty()) {
      range.EndRow = row - 1;
      break;
    }
  }
  return range;
}

}  // namespace

// With the marks "B", "1", blank, "2", "T" a search from 0 gives block start 0, item row 1 and end
// row 2; from 3 all three are 3; from 4 there is nothing, as "T" ends the search. Callers continue
// at the end row plus 1.
std::optional<ItemRowRange> NextItemRange(const std::vector<std::string>& marks, int from) {
  const int count = static_cast<int>(marks.size());
  // Unmarked rows at the very top of the table belong to the first item's block; a "B" found after
  // them does not move its start.
  int blockStart = from == 0 && count > 0 && marks[0].empty() ? 0 : -1;
  for (int row = from; row < count; ++row) {
    const std::string& mark = marks[static_cast<std::size_t>(row)];
    if (mark == "T") return std::nullopt;
    if (mark.empty() || mark == "S") continue;
    if (mark == "B") {
      if (blockStart < 0) blockStart = row;
      continue;
    }
    return RangeEnd(marks, blockStart, row);
  }
  return std::nullopt;
}

// Differs from the search by marks in that a filled quantity on an unmarked row also starts an
// item, and so ends the one before it.
std::optional<ItemRowRange> NextItemRangeByQuantity(const std::vector<std::string>& marks,
                                                    const std::vector<std::string>& quantities, int from) {
  const int count = static_cast<int>(marks.size());
  int blockStart = from == 0 && count > 0 && marks[0].empty() ? 0 : -1;
  for (int row = from; row < count; ++row) {
    const std::string& mark = marks[static_cast<std::size_t>(row)];
    const std::string& quantity = quantities[static_cast<std::size_t>(row)];
    if (mark == "T") return std::nullopt;
    if (mark == "S") continue;
    if (mark == "B") {
      if (blockStart < 0) blockStart = row;
      continue;
    }
    if (quantity.empty() && mark.empty()) continue;
    ItemRowRange range{blockStart < 0 ? row : blockStart, row, count - 1};
    // A quantity starting with "@" lets the item take in one more filled quantity. With "@5",
    // "10", "20" and only the first row marked, the first item covers rows 0 and 1 and the next
    // starts at row 2; without the "@" each row would be an item.
    bool atRowTaken = quantity.empty() || quantity[0] != '@';
    for (int next = row + 1; next < count; ++next) {
      if (!marks[static_cast<std::size_t>(next)].empty()) {
        range.EndRow = next - 1;
        break;
      }
      if (quantities[static_cast<std::size_t>(next)].empty()) continue;
      if (!atRowTaken) {
        atRowTaken = true;
        continue;
      }
      range.EndRow = next - 1;
      break;
    }
    return range;
  }
  return std::nullopt;
}

DbExportReport ExportItemFormat(const TExportDBaseBody& format, const DbExportRunRequest& request) {
  DbExportReport report;
  if (request.Files.empty()) return report;
  const PausedDataFileLock lock;
  DbExportSession session(format, request, true, report);
  if (!session.Open()) return report;
  // One run object serves all files; ExportFile renews its per-file state.
  ItemRun run(format, session);
  int serial = 0;
  for (const DbExportFileRow& file : request.Files) {
    ++serial;
    const bool byRow = format.DBData == 0;
    if (!PassesAppTypeFilter(format.ByAppType, file, byRow)) {
      ++report.Skipped;
      continue;
    }
    ExportSourceFile source;
    if (!session.LoadFile(file, source)) continue;
    // Only the row engine applies the tariff filter, and it looks at the Item table even when the
    // rows come from another body table.
    if (byRow && !format.ByAppType.empty() && !MatchesTariffFilter(source.Body("Item"))) {
      ++report.Skipped;
      continue;
    }
    try {
      run.ExportFile(file, serial, source);
    } catch (const std::exception& failure) {
      session.Refuse(failure.what());
    }
    session.CountExported(file);
  }
  session.Close();
  return report;
}

}  // namespace vyr
