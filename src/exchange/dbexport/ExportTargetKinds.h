// The kinds of outside targets a database export format writes into, and the
// file endings of the file-based ones.
#pragma once

#include <string>

namespace vyr {

// The stored codes of a format's target kind (DBType).
enum class ExportTargetKind { Paradox = 0, Dbase = 1, MariaDb = 2, Csv = 3, MSSQL = 4 };

// True for targets that are files in a folder (Paradox, dBase, CSV).
bool IsFileTargetKind(ExportTargetKind kind);

// The file ending a file target takes when its name has none (".DB",
// ".DBF", ".CSV"); empty for database tables.
std::string TargetFileEnding(ExportTargetKind kind);

// The path with the kind's ending appended when the file-name part has no
// ending of its own.
std::string WithTargetFileEnding(const std::string& path, ExportTargetKind kind);

}  // namespace vyr
