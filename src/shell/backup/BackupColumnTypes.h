// The column type texts a table backup file writes for each field kind (the
// local form's column list and table statement, the shared server's
// statement and column list), and the field read back from a type text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/db/FieldDefs.h"

namespace vyr {

// "VarChar(20)", "SmallInt", "TimeStamp", "Text" …: the column list of a
// local-database backup.
std::string LocalColumnTypeName(const FieldDef& field);
// "Char(20)", "Number", "Blob(1)" …: the local table statement.
std::string LocalStatementTypeName(const FieldDef& field);
// "varchar(20)", "int", "text" …: the shared server's column list.
std::string ServerColumnTypeName(const FieldDef& field);
// The server column type with its collation: the shared server's statement.
std::string ServerStatementTypeName(const FieldDef& field, bool keyColumn);

// The field a type text of any of the forms above stands for (in any letter
// case); none for a type this program does not keep.
std::optional<FieldDef> FieldFromTypeName(const std::string& name, std::string_view typeName);

}  // namespace vyr
