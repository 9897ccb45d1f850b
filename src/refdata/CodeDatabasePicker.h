// The code-database picker's rules: which rows it shows and whether they may
// be changed, the captions of the table registered in DBIndex, the row it
// opens on, and what it hands back for the chosen row.
#pragma once

#include <string>
#include <vector>

#include "refdata/BoundFilter.h"

namespace vyr {

class DataSet;

// Goods tables: the upper-cased name contains "GOODS".
bool IsGoodsTableName(const std::string& tableName);
// Without the right CanDBase or being a supervisor the rows are read-only,
// on both engines; goods tables stay editable.
bool CodePickerReadOnly(bool goodsTable);

// Rows whose filterField equals filterValue, and, for a table with rows per
// VAN id and a user who is no supervisor, only the rows of vanId. The values
// are bound.
BoundFilter CodePickerFilterOf(const std::string& filterField, const std::string& filterValue,
                               bool rowsPerVanId, const std::string& vanId);

// The row of DBIndex that registers the table: FilePath as the table, with
// ".DB", after the database name, or as "[database]table" (case ignored).
struct RegisteredTable {
  bool Found = false;
  std::string Description;
  std::vector<std::string> CaptionLines;
};
RegisteredTable FindRegisteredTable(const std::string& databaseName, const std::string& tableName);
// The column titles of the fields by the caption lines (a field without one
// keeps its name).
std::vector<std::string> FieldTitles(const std::vector<std::string>& captionLines,
                                     const std::vector<std::string>& fieldNames);

// "database 的 table (共 n 筆)": no word between a folder ending in a
// delimiter and the table; no count for an empty table.
std::string CodePickerLabel(const std::string& databaseName, const std::string& tableName, int rowCount);

struct CodePickerStart {
  std::string ReturnField, ReturnValue;
  std::string SecondKeyField, SecondKeyValue;
  std::string LocateField1, LocateField2;
  std::string LocateValue1, LocateValue2;
  bool AppendNew = false;
  int UpdateMode = 0;
  bool GoodsTable = false;
};
// Moves the rows to where the picker opens; a row that cannot be found
// leaves the cursor where it is. With AppendNew a new row holds the value.
void PositionCodePicker(DataSet& rows, const CodePickerStart& start);

struct CodePickerChoice {
  std::string ReturnValue;
  std::string ChosenContent;  // DXAddDOC's Content
  std::vector<std::string> KeyNames, KeyValues;
  std::string Message;  // the warning when the table lacks the return field
};
// What OK hands back for the current row.
CodePickerChoice ChooseCodePickerRow(DataSet& rows, const std::string& databaseName,
                                     const std::string& tableName, const CodePickerStart& start);

}  // namespace vyr
