// The customs code tables of the main database (VYR01 ... VYR127): the code
// lists that the declaration's coded fields are checked against and looked up
// in, each a code with its Chinese and English names and, where the customs
// list needs them, a kind column and a few columns of its own.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class Catalogue;
class Database;

void RegisterCustomsCodeTables(Catalogue& catalogue);

// The names of the customs code tables, in catalogue order.
std::vector<std::string> CustomsCodeTableNames();
bool IsCustomsCodeTable(const std::string& table);

// Creates the customs code tables the database lacks (a database made before
// they were catalogued). Throws DbError.
void CreateMissingCustomsCodeTables(Database& db);

// Why a code cannot be checked against the table of the main database: a
// note naming a missing or empty table and how to fill it; empty when the
// table has rows (a code it lacks is then bad data) or when the table is no
// customs code table.
std::string UnfilledCodeTableNote(const std::string& table);

}  // namespace vyr
