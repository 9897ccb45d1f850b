// The dBASE target of a database export. Whole numbers get a numeric column
// wide enough for 32 bits, and times are kept as written text, since dBASE IV
// has no time type; memos go to the memo file beside the table.
#include <algorithm>
#include <cstdlib>

#include "common/files/FileHelpers.h"
#include "exchange/dbexport/ExportTarget.h"
#include "platform/legacy/DbaseWriter.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// Lengths outside these bounds are clamped when a column is created: a text field of length 300
// gets 254, one of length 0 gets 1, and a number field of length 5 gets 12.
constexpr int kDbaseMaxText = 254;
constexpr int kDbaseMaxNumber = 20;
constexpr int kDbaseMinNumber = 12;
// "-2147483648" fits.
constexpr int kDbaseIntegerWidth = 11;

// False means the type has no dBASE column; Create then leaves the field out, and later writes
// pass over it because ColumnIndex finds nothing.
bool DbaseColumnOf(const ExportFormatField& field, DbaseColumn& column) {
  column.Name = Big5UpperCase(field.FieldName);
  const std::string& type = field.FieldType;
  if (IsTextFieldType(type)) {
    column.Type = 'C';
    column.Length = std::clamp(field.FieldLength, 1, kDbaseMaxText);
  } else if (type == "I") {
    column = {column.Name, 'N', kDbaseIntegerWidth, 0};
  } else if (type == "N" || type == "#" || type == "0") {
    // Without a positive count from the note the column gets 4 decimals, and a larger count stops
    // at 10: a note giving 2 keeps 2, one giving 12 becomes 10.
    const int decimals = NoteDecimals(field.Note);
    column = {column.Name, 'N', std::clamp(field.FieldLength, kDbaseMinNumber, kDbaseMaxNumber),
              decimals > 0 ? std::min(decimals, 10) : 4};
  } else if (type == "D") {
    column = {column.Name, 'D', 8, 0};
  } else if (type == "T") {
    // The width is that of "hh:nn:ss", the text ExportValueText makes of a time.
    column = {column.Name, 'C', 8, 0};
  } else if (type == "@") {
    // "yyyy/mm/dd hh:nn:ss" takes exactly 19 characters, so date and time are kept whole as text.
    column = {column.Name, 'C', 19, 0};
  } else if (type == "M") {
    column = {column.Name, 'M', 10, 0};
  } else {
    return false;
  }
  return true;
}

// The value as the column keeps it; false for a text that is no number in a
// numeric column or no date in a date column.
bool LegacyValueFor(const ExportRecordField& field, const DbaseColumn& column, LegacyValue& value) {
  // The column type decides, not the field type of the format, because an existing table may have
  // been laid out differently.
  const char columnType = column.Type;
  value = {};
  if (field.Value.Null) return true;
  const bool textValue = field.Kind == ExportValueKind::Text || field.Kind == ExportValueKind::Memo;
  value.Null = false;
  if (columnType == 'N' || columnType == 'D' || columnType == 'L') {
    if (!textValue) {
      value.Number = field.Value.Number;
      return true;
    }
    if (field.Value.Text.empty()) {
      // An empty text in a number, date or logical column is stored as a null instead of being
      // refused.
      value.Null = true;
      return true;
    }
    // A text is never parsed as a date or a logical value, so even "2020/01/31" is refused for a
    // date column.
    if (columnType != 'N') return false;
    char* end = nullptr;
    value.Number = std::strtod(field.Value.Text.c_str(), &end);
    // The whole text must be a number: "12.5" passes, while "12 kg" stops at the blank and is
    // refused.
    return end != nullptr && *end == '\0';
  }
  // Memo text goes on uncut because its column length of 10 does not limit the memo; text for
  // other columns is cut to the column's bytes first.
  value.Text = columnType == 'M'
                   ? ExportValueText(field)
                   : FitExportText(ExportValueText(field), static_cast<std::size_t>(column.Length));
  return true;
}

class DbaseExportTarget : public ExportTarget {
 public:
  DbaseExportTarget(std::string path, std::vector<ExportFormatField> fields, TDateTime today)
      : path_(std::move(path)), fields_(std::move(fields)), today_(today) {}

  // The table is held in memory from here until Close. A missing file is first created empty and
  // then loaded like an existing one, so the columns always come from the file. With clearFirst
  // the rows go from memory only; the file keeps them until Close saves.
  bool Open(bool clearFirst) override {
    std::string error;
    if (!LocalFileExists(path_) && !Create()) return false;
    if (!LoadDbaseTableData(path_, table_, error)) return Fail(error);
    if (clearFirst) table_.Rows.clear();
    open_ = true;
    return true;
  }

  // The key is built completely before a row is removed, so a value that cannot be encoded leaves
  // the table as it was.
  bool DeleteByKey(const ExportRecord& record, int leadingFields) override {
    std::vector<std::pair<int, std::string>> key;
    if (!KeyCells(record, leadingFields, key)) return false;
    std::erase_if(table_.Rows, [&](const std::string& row) { return RowMatches(row, key); });
    return true;
  }

  // A key that cannot be encoded is not located (the record is appended);
  // a value that does not fit its column leaves that field alone.
  bool Post(const ExportRecord& record, int keyFields) override {
    // With keyFields at 0 no row is looked for and each record is appended. Otherwise the first
    // matching row is overwritten, and further rows with the same key stay unchanged.
    std::string* row = nullptr;
    std::vector<std::pair<int, std::string>> key;
    if (keyFields > 0 && KeyCells(record, keyFields, key)) {
      for (std::string& candidate : table_.Rows) {
        if (RowMatches(candidate, key)) {
          row = &candidate;
          break;
        }
      }
    }
    // The pointer refers into table_.Rows, so no row may be added or removed between this line and
    // the last SetCell.
    if (row == nullptr) row = &table_.Rows.emplace_back(table_.BlankRow());
    // Only cells named by the record are set. Other columns keep their old content in a matched
    // row and stay blank in a new one.
    for (const ExportRecordField& field : record.Fields()) {
      const int column = table_.ColumnIndex(Big5UpperCase(field.Name));
      LegacyValue value;
      std::string cell, error;
      if (column >= 0 && LegacyValueFor(field, table_.Columns[static_cast<std::size_t>(column)], value) &&
          table_.EncodeCell(column, value, cell, error))
        table_.SetCell(*row, column, cell);
    }
    return true;
  }

  // The flag is dropped before saving, so a second call does nothing and a failed save is not
  // tried again. After an Open that failed there is nothing to write.
  bool Close() override {
    if (!open_) return true;
    open_ = false;
    std::string error;
    if (!SaveDbaseTableData(path_, table_, today_, error)) return Fail(error);
    return true;
  }

 private:
  // Names are checked for the complete format before anything is written, so one message lists
  // each bad name and no file is created with part of the columns.
  bool Create() {
    DbaseTableData table;
    std::string errors;
    for (const ExportFormatField& field : fields_) {
      DbaseColumn column;
      if (!DbaseColumnOf(field, column)) continue;
      if (std::string error = CheckDbaseFieldName(column.Name); !error.empty()) {
        errors += (errors.empty() ? "" : "\r\n") + error;
        continue;
      }
      table.Columns.push_back(column);
    }
    if (!errors.empty()) return Fail(errors);
    std::string error;
    if (!SaveDbaseTableData(path_, table, today_, error))
      return Fail("JRWData:建立資料庫時發生錯誤 !"_b5 + "\r\n\r\n" + error);
    return true;
  }

  // The cells of the record's first count fields that the table has, as
  // (column, bytes); false when a value does not fit its column.
  bool KeyCells(const ExportRecord& record, int count, std::vector<std::pair<int, std::string>>& cells) {
    // Cells are made by the same two steps Post uses for storing, so key and row can be compared
    // byte for byte. For a text column of 5, the key "ABCDEFG" is looked up as "ABCDE", just as it
    // was stored.
    cells.clear();
    const std::vector<ExportRecordField>& fields = record.Fields();
    for (int i = 0; i < count && i < static_cast<int>(fields.size()); ++i) {
      const int column = table_.ColumnIndex(Big5UpperCase(fields[i].Name));
      // A field the table lacks does not fail the key; the remaining fields alone decide the
      // match.
      if (column < 0) continue;
      LegacyValue value;
      std::string cell;
      std::string error;
      if (!LegacyValueFor(fields[i], table_.Columns[column], value))
        return Fail("欄位 ["_b5 + fields[i].Name + "] 的資料無法放入資料表 !"_b5);
      if (!table_.EncodeCell(column, value, cell, error))
        return Fail("欄位 ["_b5 + fields[i].Name + "] 的資料超過欄位長度 !"_b5 + " " + error);
      cells.emplace_back(column, std::move(cell));
    }
    return true;
  }

  // Each key cell must equal the row's cell exactly, so letter case counts here, unlike in the
  // column names.
  bool RowMatches(const std::string& row, const std::vector<std::pair<int, std::string>>& key) const {
    for (const auto& [column, cell] : key)
      if (table_.Cell(row, column) != cell) return false;
    return true;
  }

  // fields_ serves only to create a missing table, today_ is handed to each save, and table_ holds
  // the rows that Close writes.
  std::string path_;
  std::vector<ExportFormatField> fields_;
  TDateTime today_;
  DbaseTableData table_;
  bool open_ = false;
};

}  // namespace

// The ending is settled here once, so existence check, load and save all use the same path.
std::unique_ptr<ExportTarget> MakeDbaseExportTarget(const std::string& path,
                                                    const std::vector<ExportFormatField>& fields,
                                                    TDateTime today) {
  return std::make_unique<DbaseExportTarget>(WithTargetFileEnding(path, ExportTargetKind::Dbase), fields,
                                             today);
}

}  // namespace vyr
