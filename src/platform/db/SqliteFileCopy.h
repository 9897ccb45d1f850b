// Copying a local database file while the program may have it open: through
// SQLite's online backup, which reads a consistent state including the part
// still in the write-ahead log, rather than byte by byte.
#pragma once

#include <string>

namespace vyr {

// Whether the file begins with the header of a SQLite database.
bool IsSqliteDatabaseFile(const std::string& path);

// Copies the database file (Big5 paths) through the online backup into a
// temporary file beside the target, which takes the target's name only when
// the copy is complete; the target's stale journal files are removed. False
// with the reason in error when the copy failed; the old target then stays.
bool CopySqliteDatabaseFile(const std::string& source, const std::string& target, std::string& error);

}  // namespace vyr
