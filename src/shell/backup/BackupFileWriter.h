// Saving the database's tables as backup files: one JSON text per table, one
// item per line, carrying the table's definition, its indexes and its rows.
#pragma once

#include <string>
#include <vector>

#include "shell/backup/BackupTableFilter.h"

namespace vyr {

class Database;

struct BackupExportResult {
  int Listed = 0;                         // tables of the database
  int Processed = 0;                      // tables written (or whose rows failed)
  std::vector<std::string> FailedTables;  // rows unreadable, or not to be opened
  std::string Summary;                    // the closing message, already shown
};

// Exports the tables of the local database (folder tables) or of the shared
// server into the backup folder, "<table>.json" each, and shows the summary.
BackupExportResult ExportParadoxTables(Database& db, const std::string& folder,
                                       const BackupTableFilter& filter, const BackupProgress& progress = {});
BackupExportResult ExportMySQLTables(Database& db, const std::string& folder, const BackupTableFilter& filter,
                                     const BackupProgress& progress = {});

// The program's version time the files carry.
inline constexpr const char* kBackupVersionTime = "2026/12/13 12:00";

}  // namespace vyr
