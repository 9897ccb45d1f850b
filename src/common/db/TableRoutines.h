// Small routines over the tables of a database: primary keys, opening with a
// message, existence, the folder of an alias, and mending texts whose last
// Chinese character lost its second byte.
#pragma once

#include <string>
#include <vector>

#include "platform/db/Table.h"

namespace vyr {

// The main database (DatabasePath): the program's alias, in either mode.
std::string MainDatabaseName();

// The names of the primary-key fields of the table (at most 10) and their
// count; 0 when the table has no key or cannot be read. database: an alias
// or a folder.
int PrimaryKeyFields(const std::string& database, const std::string& table, std::vector<std::string>& names);
// PrimaryKeyFields; a table without a key gives the two default names.
void GetPrimaryKeyOrDefault(const std::string& database, const std::string& table,
                            const std::vector<std::string>& defaults, int& count,
                            std::vector<std::string>& names);

// Opens the table; on failure shows "開啟資料庫 [<name>] 發生錯誤 !" with the
// reason (warning) and returns false.
bool TryOpenTable(Table& table);

// Whether the main database has the table; false on any error.
bool DbTableExists(const std::string& name);

// For every row of the table of the main database whose field text, taken
// without the code 8F AF and without blanks, ends in a broken Chinese
// character: the field is set to that text less the broken byte.
void RepairBig5FieldTail(const std::string& tableName, const std::string& fieldName);

// The folder of a database alias (its folder database), or the name itself
// when it is no alias or an alias on the server; with a trailing delimiter.
std::string AliasFolder(const std::string& name);

}  // namespace vyr
