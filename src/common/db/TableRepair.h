// Checking and repairing the tables of a local database folder, and asking
// whether a table exists there.
#pragma once

#include <string>

namespace vyr {

// The names the repair keeps for its by-products: the verify report and the
// copy of the database before the rebuild.
inline constexpr const char* kVerifyReportName = "VerifyXX.DB";
inline constexpr const char* kRebuildBackupName = "BackupXX.DB";

// Verifies the database file that holds the table (a folder and the table's
// name, ".DB" ending allowed) and, when it is damaged, rebuilds it into a
// fresh file that then takes its place; the damaged file stays as
// "BackupXX.DB" and the problems found are listed in "VerifyXX.DB" (one line
// each) in the folder. True when the table is sound afterwards: sound at
// once, or rebuilt and verified sound. False when the table or its file is
// missing, or the damage could not be repaired.
bool VerifyAndRebuildTable(const std::string& tablePath);

// VerifyAndRebuildTable of the folder's Entry table.
bool VerifyEntryTable(const std::string& folder);

// Whether the table exists in the database of that folder (or alias); false
// on any error.
bool TableExistsIn(const std::string& tableName, const std::string& databaseFolder);

}  // namespace vyr
