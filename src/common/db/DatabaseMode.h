// The database mode of the program, taken at start-up from the engine of the
// main alias, and the row counts of tables and queries in either mode.
#pragma once

#include <string>

#include "platform/db/DataSet.h"

namespace vyr {

// The alias of the separate EDI reader program: when it is missing, the
// reader runs in mode 0 without a word.
inline constexpr const char* kEdiReaderAlias = "VYREDI2";

// The driver name an alias's engine stands for: "STANDARD" for the local
// tables, "MariaDB" for the shared server.
std::string AliasDriverName(const std::string& aliasName, bool& found);

// The mode a driver name gives (2 local, 1 shared, 0 for the EDI reader's
// alias of an unknown driver); an unknown driver of another alias is warned
// about and runs in mode 2.
int DatabaseModeOfDriver(const std::string& aliasName, const std::string& driverName);

// Sets and returns Global.DatabaseMode from the alias's engine. A missing
// alias is warned about and gives mode 2 (mode 0, silently, for the EDI
// reader's alias).
int DetectDatabaseMode(const std::string& aliasName);

// Rows of a table of a database (an alias or folder; "" for the main
// database); 0 when the table cannot be counted.
int TableRecordCount(const std::string& databaseName, const std::string& tableName);

// Rows of a query: counted as it stands when open (its position kept),
// otherwise opened, counted and closed again.
int QueryRecordCount(DataSet& query);

}  // namespace vyr
