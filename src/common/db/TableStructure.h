// Table structures taken from the legacy Paradox tables the code-table
// refresh brings: a table of the main database created or widened after one,
// and the size of one field changed in place.
#pragma once

#include <optional>
#include <string>

#include "platform/db/FieldDefs.h"
#include "platform/legacy/LegacyTable.h"

namespace vyr {

class Table;

// The column a Paradox field becomes: alpha a text of its size, short and
// long integers, logical a Boolean, number and currency a float, date, time,
// timestamp, bytes of its size and memo. False for the types that get no
// column (BCD, auto-increment, blob, formatted memo, OLE, graphic).
bool ParadoxFieldColumn(const LegacyField& field, FieldDef& column);

// Creates the table of the main database from the Paradox table of that name
// in sourceFolder: its columns by the map above, its primary key from the
// Paradox key. An existing table, or a definition the database refuses, is
// left alone. False only when the Paradox table cannot be opened or read.
bool CreateMySQLTableFromParadox(const std::string& sourceFolder, const std::string& tableName);

// Brings the table of the main database up to the Paradox table of that name
// in sourceFolder before the refresh copies its rows: a text field narrower
// than the source is widened; a missing field is added in the shared mode,
// while in the local mode the result is false (the caller replaces the whole
// table). changed tells whether the structure changed. Failing changes are
// ignored and leave the table as it was.
bool AlignTableStructure(const std::string& sourceFolder, const std::string& tableName, bool& changed);

// The parts of a field that RestructureField replaces; what is left empty
// stays as it is.
struct FieldChange {
  std::optional<FieldKind> Kind;
  int Size = 0;
};

// Changes the size of the field named fieldName (exact spelling) of a table,
// keeping its name, kind, data and the table's keys. The table is opened
// exclusively for it; DbError when it cannot be, or when there is no such
// field.
void AlterTableFieldSize(const std::string& databaseName, const std::string& tableName,
                         const std::string& fieldName, int newSize);

// Changes one field of a table opened exclusively (DbError "Table must be
// opened to restructure" / "Table must be opened exclusively to restructure"
// otherwise); the table is closed afterwards.
void RestructureField(Table& table, const std::string& fieldName, const FieldChange& change);

}  // namespace vyr
