// Reading table backup files back into the database: each file's table is
// built under a temporary name in the table's current structure, filled with
// the file's rows and then put in the place of the old table, which is kept
// until the new one has its name.
#pragma once

#include <string>
#include <vector>

#include "shell/backup/BackupTableFilter.h"

namespace vyr {

class Database;

enum class RestoreEnd {
  NoFiles,      // the folder is missing or holds no backup file
  Finished,     // every file was read
  Stopped,      // the user asked to stop between two files
  WrongSource,  // a file of the other database kind ended the restore
};

struct BackupRestoreResult {
  RestoreEnd End = RestoreEnd::Finished;
  std::vector<std::string> ErrorLines;  // for the error memo (and JsonImportDB.log)
  std::vector<std::string> RestoredTables;
};

// Reads the backup files of the folder that pass the filter ("*.json", or the
// filter text with the ".json" extension) into the database. The message for
// a file of the wrong database kind is shown here.
BackupRestoreResult RestoreFromBackupFiles(Database& db, const std::string& folder,
                                           const BackupTableFilter& filter,
                                           const BackupProgress& progress = {});

}  // namespace vyr
