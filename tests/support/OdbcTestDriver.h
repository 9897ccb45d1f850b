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

}  // namespace vyr::test
