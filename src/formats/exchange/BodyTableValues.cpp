/*
 * Reads a whole body table into memory as text, the field names once and then one string per
 * column for each record. Loaded rows keep the order of FieldNames, so a position found by
 * FieldIndex serves every row.
 */
#include "formats/exchange/BodyTableValues.h"

#include "common/datafile/BodyTypes.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"

namespace vyr::exchange {

int BodyTableValues::FieldIndex(const std::string& name) const {
  for (std::size_t i = 0; i < FieldNames.size(); ++i)
    if (FieldNames[i] == name) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> BodyTableValues::RowMarks() const {
  const int mark = FieldIndex("F1");
  std::vector<std::string> marks;
  marks.reserve(Rows.size());
  // Without an F1 column the marks are empty strings, still one per row, so that marks and Rows
  // share their indexes.
  for (const auto& row : Rows)
    marks.push_back(mark < 0 ? std::string() : Trim(row[static_cast<std::size_t>(mark)]));
  return marks;
}

bool LoadBodyTableValues(const std::string& folder, char bodyType, BodyTableValues& values) {
  values = {};
  const std::string tableName = BodyTypeTableName(std::string(1, bodyType));
  if (tableName.empty()) return false;
  try {
    Table table(tableName, folder);
    if (!table.Exists()) return false;
    table.SetOpenMode(OpenMode::ReadOnly);
    table.Open();
    for (int i = 0; i < table.FieldCount(); ++i) values.FieldNames.push_back(table.Fields(i).FieldName());
    for (table.First(); !table.Eof(); table.Next()) {
      std::vector<std::string> row;
      row.reserve(values.FieldNames.size());
      for (int i = 0; i < table.FieldCount(); ++i) row.push_back(table.Fields(i).AsString());
      values.Rows.push_back(std::move(row));
    }
    // True with no rows means an empty table; false means that none could be read.
    return true;
  } catch (const DbError&) {
    values = {};
    return false;
  }
}

// Compares as text: F1, F10 and F99 sort before FA because digits come before letters, while FA
// and FB do not pass.
bool IsExchangedField(const std::string& name) { return name < std::string("FA"); }

}  // namespace vyr::exchange
