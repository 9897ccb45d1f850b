// The SQLite ODBC driver as the system's driver manager knows it: the tests
// of the ODBC engine reach it by the name "odbcinst -q -d" lists, so that
// the driver manager, its configuration and the driver are the real ones.
#pragma once

#include <filesystem>
#include <string>

namespace vyr::test {

// The registered name of the SQLite 3 ODBC driver; empty when odbcinst is
// not on PATH or lists no such driver. scratch is a folder for the listing.
std::string SqliteOdbcDriverName(const std::filesystem::path& scratch);

// Registers alias as the SQLite file at path behind that driver; false when
// the system has no such driver.
bool RegisterSqliteOdbcDatabase(const std::string& alias, const std::filesystem::path& file);

inline constexpr const char* kNoSqliteOdbcDriver =
    "odbcinst -q -d names no SQLite 3 ODBC driver (package libsqliteodbc)";

}  // namespace vyr::test
