// The checks a row of a database export format passes before it is stored,
// in the format editors and when a text form is read: the field name and
// the length of a text field, judged by the format's target kind.
#pragma once

#include <string>

namespace vyr {

struct ExportFormatRowCheck {
  bool Keep = true;
  // Why the row is refused; empty for a row dropped without a word (one
  // without a field name) and for a row kept.
  std::string Message;
};

// items: a row of an item format (JRWBody), whose text kinds also take "a"
// and "-". dbType: the target kind (0 Paradox, 1 dBase, 2 MySQL, 3 CSV,
// 4 MSSQL; any other: none chosen), whose names must be plain ASCII except
// for CSV and MSSQL.
ExportFormatRowCheck CheckExportFormatRow(bool items, int dbType, const std::string& fieldName,
                                          const std::string& fieldType, int fieldLength);

}  // namespace vyr
