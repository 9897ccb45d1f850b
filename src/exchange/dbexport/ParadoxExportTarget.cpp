// The Paradox target of a database export. The table is read whole through
// the legacy reader, edited in memory and written anew through pxlib; memos
// keep one byte in the row and the whole text in the table's memo file.
#include <algorithm>
#include <cstdlib>

#include "common/files/FileHelpers.h"
#include "exchange/dbexport/ExportTarget.h"
#include "platform/legacy/ParadoxWriter.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;

namespace {

constexpr int kParadoxMaxAlpha = 255;
// A memo field keeps one byte of its text in the row besides its 10-byte pointer.
constexpr int kParadoxMemoInRow = 11;

// Gives false for a type letter it does not know, and Create then leaves that field out of the new
// table. Length is set only for Alpha and Memo columns.
bool ParadoxColumnOf(const ExportFormatField& field, ParadoxColumn& column) {
  column.Name = field.FieldName;
  const std::string& type = field.FieldType;
  if (IsTextFieldType(type)) {
    column.Type = ParadoxFieldType::Alpha;
    // A format length of 0 becomes 1 and one of 300 becomes 255.
    column.Length = std::clamp(field.FieldLength, 1, kParadoxMaxAlpha);
  } else if (type == "I") {
    column.Type = ParadoxFieldType::Long;
  } else if (type == "N" || type == "#" || type == "0") {
    column.Type = ParadoxFieldType::Number;
  } else if (type == "D") {
    column.Type = ParadoxFieldType::Date;
  } else if (type == "T") {
    column.Type = ParadoxFieldType::Time;
  } else if (type == "@") {
    column.Type = ParadoxFieldType::Timestamp;
  } else if (type == "M") {
    column.Type = ParadoxFieldType::Memo;
    column.Length = kParadoxMemoInRow;
  } else {
    return false;
  }
  return true;
}

// The value as the column keeps it: Alpha text cut before a character that
// would not fit; false for text that is no number in a numeric column.
bool ParadoxValueFor(const ExportRecordField& field, const ParadoxColumn& column, bool asKey,
                     LegacyValue& value) {
  // The reset value is the null result; for a null field that is no key it is returned as it
  // stands.
  value = {};
  const bool textColumn = column.Type == ParadoxFieldType::Alpha;
  if (field.Value.Null) {
    // A key compares as blank text or 0, as the old engine located it.
    if (asKey && !textColumn) value = {false, {}, 0};
    return true;
  }
  value.Null = false;
  if (column.Type == ParadoxFieldType::Memo) {
    value.Text = ExportValueText(field);
    value.Null = value.Text.empty();
    return true;
  }
  if (textColumn) {
    // Row values and key values are cut alike here. A 12-byte text in a column of 10 is shortened
    // both when stored and when searched for, so a later key still finds its row.
    value.Text = FitExportText(ExportValueText(field), static_cast<std::size_t>(column.Length));
    value.Null = value.Text.empty();
    return true;
  }
  const bool textValue = field.Kind == ExportValueKind::Text || field.Kind == ExportValueKind::Memo;
  // Values that are not text, dates included, already carry their number and need no parsing.
  if (!textValue) {
    value.Number = field.Value.Number;
    return true;
  }
  if (field.Value.Text.empty()) {
    // Blank text in a non-text column becomes null as data. As a key it stays a plain 0, which
    // SameLegacyValue matches with both a stored 0 and a null.
    value.Null = !asKey;
    return true;
  }
  // Text is never parsed into a date or time, so it is refused for those columns.
  if (column.Type != ParadoxFieldType::Long && column.Type != ParadoxFieldType::Number) return false;
  char* end = nullptr;
  value.Number = std::strtod(field.Value.Text.c_str(), &end);
  // The whole text must be a number: "12.5" passes, while "12kg" stops at the k and is refused.
  return end != nullptr && *end == '\0';
}

// Texts compare byte for byte. A null number counts as 0, so a key of 0 also finds a row whose
// field was left null.
bool SameLegacyValue(const LegacyValue& a, const LegacyValue& b, bool text) {
  if (text) return a.Text == b.Text;  // null and empty text are one here
  if (a.Null || b.Null) return (a.Null ? 0.0 : a.Number) == (b.Null ? 0.0 : b.Number);
  return a.Number == b.Number;
}

// Open must succeed before DeleteByKey and Post, which change only rows_. The changes reach the
// file in Close alone; there is no destructor that writes, so a target dropped without Close loses
// them.
class ParadoxExportTarget : public ExportTarget {
 public:
  ParadoxExportTarget(std::string path, std::vector<ExportFormatField> fields)
      : path_(std::move(path)), fields_(std::move(fields)) {}

  // An existing table keeps its own columns and key, whatever the format says; the format's fields
  // serve only to create a missing one. With clearFirst the rows are just not loaded, and the file
  // itself stays untouched until Close.
  bool Open(bool clearFirst) override {
    columns_.clear();
    rows_.clear();
    if (!LocalFileExists(path_)) return Create();
    std::string error;
    std::unique_ptr<LegacyTable> table = OpenLegacyTable(path_, error);
    if (!table) return Fail(error);
    for (const LegacyField& field : table->Fields()) {
      // The table is written anew: a field whose kind cannot be written back
      // would lose its data, so such a table is left as it is.
      if (!ParadoxFieldRewritable(field.ParadoxType))
        return Fail("開啟資料表 ["_b5 + path_ + "] 失敗 !"_b5 + "\r\n" + "欄位 ["_b5 + field.Name +
                    "] 的資料型態無法匯出 !"_b5);
      // One column goes in for each table field, in the table's order, because rows_ is indexed
      // with the same column numbers.
      columns_.push_back(ParadoxColumnOfLegacyField(field));
    }
    keyFields_ = table->KeyFieldCount();
    if (!clearFirst && !table->ForEachRow([&](const LegacyRow& row) {
          rows_.push_back(row.Values());
          return true;
        }))
      return Fail(table->LastError());
    // Set last, so that on a new target whose Open failed halfway Close writes nothing over the
    // existing file.
    open_ = true;
    return true;
  }

  bool DeleteByKey(const ExportRecord& record, int leadingFields) override {
    std::vector<std::pair<int, LegacyValue>> key;
    if (!Cells(record, leadingFields, true, key)) return false;
    std::erase_if(rows_, [&](const std::vector<LegacyValue>& row) { return RowMatches(row, key); });
    return true;
  }

  // Replaces the first row that matches the key, or appends one. Both conversions come before any
  // change to rows_, so a key that does not fit leaves the table as it was. In a replaced row,
  // columns the record does not supply keep their old values.
  bool Post(const ExportRecord& record, int keyFields) override {
    std::vector<std::pair<int, LegacyValue>> cells;
    std::vector<std::pair<int, LegacyValue>> key;
    if (!Cells(record, static_cast<int>(record.Fields().size()), false, cells)) return false;
    if (!Cells(record, keyFields, true, key)) return false;
    std::vector<LegacyValue>* row = nullptr;
    // RowMatches accepts every row for an empty key, so without this test a record without a key
    // would overwrite the first row.
    if (!key.empty()) {
      for (std::vector<LegacyValue>& candidate : rows_) {
        if (RowMatches(candidate, key)) {
          row = &candidate;
          break;
        }
      }
    }
    // A new row starts with a null value for each column, so columns unknown to the record stay
    // null.
    if (row == nullptr) row = &rows_.emplace_back(columns_.size());
    for (const auto& [column, value] : cells) (*row)[static_cast<std::size_t>(column)] = value;
    return true;
  }

  // The flag is cleared before the write, so a second Close does nothing, even after a failed one.
  bool Close() override {
    if (!open_) return true;
    open_ = false;
    std::string error;
    if (!WriteParadoxTableFile(path_, columns_, keyFields_, rows_, error))
      return Fail("JRWData:建立資料庫時發生錯誤 !"_b5 + "\r\n\r\n" + error);
    return true;
  }

 private:
  // Name errors are collected over all the fields and told together; with even one of them no file
  // is written.
  bool Create() {
    std::string errors;
    for (const ExportFormatField& field : fields_) {
      if (std::string error = CheckTableFieldName(field.FieldName); !error.empty()) {
        errors += (errors.empty() ? "" : "\r\n") + error;
        continue;
      }
      ParadoxColumn column;
      if (ParadoxColumnOf(field, column)) columns_.push_back(column);
    }
    if (!errors.empty()) return Fail(errors);
    keyFields_ = LeadingKeyCount(fields_);
    std::string error;
    // The empty table is written at once, so a path that cannot be written is told in Open and not
    // after all records have been posted.
    if (!WriteParadoxTableFile(path_, columns_, keyFields_, {}, error))
      return Fail("JRWData:建立資料庫時發生錯誤 !"_b5 + "\r\n\r\n" + error);
    open_ = true;
    return true;
  }

  int ColumnIndex(const std::string& name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
      if (Big5SameText(columns_[i].Name, name)) return static_cast<int>(i);
    return -1;
  }

  // Pairs each value with its column number in columns_. The count is taken over the record's
  // fields before the lookup: with a count of 3 and the second field not in the table, two cells
  // come out.
  bool Cells(const ExportRecord& record, int count, bool asKey,
             std::vector<std::pair<int, LegacyValue>>& cells) {
    cells.clear();
    const std::vector<ExportRecordField>& fields = record.Fields();
    for (int i = 0; i < count && i < static_cast<int>(fields.size()); ++i) {
      const int column = ColumnIndex(fields[i].Name);
      if (column < 0) continue;
      LegacyValue value;
      // A value the field cannot take is left out; the rest of the record is written.
      if (!ParadoxValueFor(fields[i], columns_[static_cast<std::size_t>(column)], asKey, value)) {
        // Dropping one key value would let the key match more rows than meant, so here the whole
        // operation stops.
        if (asKey) return Fail("欄位 ["_b5 + fields[i].Name + "] 的資料無法放入資料表 !"_b5);
        continue;
      }
      cells.emplace_back(column, std::move(value));
    }
    return true;
  }

  bool RowMatches(const std::vector<LegacyValue>& row,
                  const std::vector<std::pair<int, LegacyValue>>& key) const {
    for (const auto& [column, value] : key) {
      const bool text = columns_[static_cast<std::size_t>(column)].Type == ParadoxFieldType::Alpha;
      if (!SameLegacyValue(row[static_cast<std::size_t>(column)], value, text)) return false;
    }
    return true;
  }

  std::string path_;
  std::vector<ExportFormatField> fields_;
  std::vector<ParadoxColumn> columns_;
  // Each row holds exactly one value per entry of columns_, in the same order.
  std::vector<std::vector<LegacyValue>> rows_;
  // The number of leading columns that form the table's key, passed on unchanged when the table is
  // written.
  int keyFields_ = 0;
  bool open_ = false;
};

}  // namespace

// Must be asked before ParadoxColumnOfLegacyField, whose default case would turn the kinds refused
// here into Alpha. A kind missing from both switches counts as rewritable and becomes text.
bool ParadoxFieldRewritable(ParadoxFieldType type) {
  switch (type) {
    case ParadoxFieldType::Blob:
    case ParadoxFieldType::OLE:
    case ParadoxFieldType::Graphic:
    case ParadoxFieldType::Bytes:
    case ParadoxFieldType::Logical: return false;
    default: return true;
  }
}

// Narrower kinds are folded into the few that are written back: Short and AutoInc become Long,
// Currency and BCD become Number. An existing table thus changes these column types the first time
// it is closed.
ParadoxColumn ParadoxColumnOfLegacyField(const LegacyField& field) {
  ParadoxColumn column;
  column.Name = field.Name;
  switch (field.ParadoxType) {
    case ParadoxFieldType::Short:
    case ParadoxFieldType::Long:
    case ParadoxFieldType::AutoInc: column.Type = ParadoxFieldType::Long; break;
    case ParadoxFieldType::Number:
    case ParadoxFieldType::Currency:
    case ParadoxFieldType::BCD: column.Type = ParadoxFieldType::Number; break;
    case ParadoxFieldType::Date:
    case ParadoxFieldType::Time:
    case ParadoxFieldType::Timestamp: column.Type = field.ParadoxType; break;
    case ParadoxFieldType::Memo:
    case ParadoxFieldType::FmtMemo:
      column.Type = ParadoxFieldType::Memo;
      // A memo field of size 0 is raised to 11, while one of 20 keeps its 20.
      column.Length = std::max(field.Size, kParadoxMemoInRow);
      break;
    default:
      column.Type = ParadoxFieldType::Alpha;
      column.Length = std::clamp(field.Size, 1, kParadoxMaxAlpha);
  }
  return column;
}

std::unique_ptr<ExportTarget> MakeParadoxExportTarget(const std::string& path,
                                                      const std::vector<ExportFormatField>& fields) {
  return std::make_unique<ParadoxExportTarget>(WithTargetFileEnding(path, ExportTargetKind::Paradox), fields);
}

}  // namespace vyr
