// A user's own new table: the field rows typed into the new-table form, the
// checks they pass, and the table they become in either mode.
#pragma once

#include <string>
#include <vector>

#include "platform/db/FieldDefs.h"

namespace vyr {

// The work table of the form's field grid (DBStruct, in the work folder).
TableDef NewTableWorkDefinition();

struct NewFieldRow {
  std::string FieldName;
  std::string Type;  // one letter: A N I M D T L
  int Size = 0;
  bool Key = false;
};

// The type letter of a typed text: a letter in either case or its caption
// ("字串" ...); "" for anything else.
std::string NewFieldTypeFromText(const std::string& text);
// The caption of a letter ("不明" for an unknown one), through LocalizeWording.
std::string NewFieldTypeCaption(const std::string& letter);
// The size a field keeps after its type was typed: A keeps it, M at least 1,
// the others none.
int NewFieldSizeForType(const std::string& letter, int size);
// "是" (through LocalizeWording), "T" or "TRUE" in any case set the key.
bool NewFieldKeyFromText(const std::string& text);

// The first fault of the rows in order, as the message the form shows, and
// the row it lies in; "" when they make a table. Field names are ASCII only
// and of the characters a column name may hold.
std::string CheckNewTableRows(const std::vector<NewFieldRow>& rows, int& faultRow);

// The table's definition: one field per row; the primary key is the leading
// rows marked as key, up to the first row that is not.
TableDef NewTableDefinition(const std::string& tableName, const std::vector<NewFieldRow>& rows);

// Where a typed name puts the new table. Local mode: the folder part (the
// database folder when there is none) and the file name, which must end in
// ".DB" (added when it has no extension); the shared mode: the file name
// without folder and extension, in the main database.
struct NewTableTarget {
  std::string DatabaseName;  // "" for the main database, else the folder
  std::string Table;         // without ".DB"
  std::string CreatedName;   // what the hub registers: folder and file in the local mode, else the table
  bool Exists = false;
};
// The table name the server mode makes of a typed name: no folder (either
// delimiter) and no extension.
std::string ServerTableNameOf(const std::string& typed);
// False with the message shown (error, OK) when the name cannot be used.
bool ResolveNewTableName(const std::string& typed, NewTableTarget& target);
// Creates the table, replacing one of that name; false with
// "資料庫沒有建立成功 !" shown on failure.
bool CreateNewTable(const NewTableTarget& target, const std::vector<NewFieldRow>& rows);

}  // namespace vyr
