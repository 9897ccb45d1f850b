// One row of a database export format (table JRWForm for a header format,
// JRWBody for an item format) as the editors and the text forms write it.
#pragma once

#include <optional>
#include <string>

namespace vyr {

class DataSet;

struct DbExportFormatRow {
  std::optional<int> SEQ;
  std::string DataType = "E", DataFrom, Condition;
  int Line = 0, StartPos = 0, DataLen = 0;
  std::string ShowName, FieldName, FieldType = "A";
  int FieldLength = 0;
  bool Key = false;
  std::string Note;
  std::string DelKey = "F";  // item formats
  int Precision = 0;         // item formats; 0 leaves the column as it is
};

// Puts the row's values and the code into the current record of target
// (in edit or insert); item rows also take DelKey and Precision.
void FillExportFormatRow(DataSet& target, bool items, const std::string& code, const DbExportFormatRow& row);

}  // namespace vyr
