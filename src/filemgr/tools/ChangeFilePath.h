// Changing the stored folders of data files in the tables that keep a folder
// and a name per row, when data files moved or their folders changed case;
// optionally copying files that are missing under the new folder from the
// old one.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

struct FolderChangeOptions {
  // Rewrites the old folder (and every folder below it) to the new one.
  bool ChangePath = true;
  std::string OldFolder, NewFolder;
  // Case changes: of the stored folders, of the file names.
  bool ChangeCase = false;
  bool PathCase = false, PathUpper = true;
  bool NameCase = false, NameUpper = true;
  bool CopyMissing = false;
  // Told the running number and the total of the rows worked on, while
  // rows are rewritten and while missing files are copied.
  std::function<void(int number, int total)> Progress;
};

// A table holding a folder and a name per row, in a database (an alias or a
// folder; empty: the main database).
struct FolderChangeTable {
  std::string Database, Table, FolderColumn, NameColumn;
};

struct FolderChangeResult {
  std::string Table;
  int Rows = 0;    // rows whose folder or name changed
  int Copied = 0;  // data files copied into the new folders
  bool Failed = false;
  std::string Error;
};

// Whether a stored folder lies in the old folder or below it. Folders compare
// as stored, case kept; a stored folder whose part that matches the old
// folder only ignoring case does not exist on disk counts as the same folder
// (it was written with other capitals). Both end with the delimiter.
bool StoredFolderUnder(const std::string& stored, const std::string& oldFolder);

// Rewrites one table in one transaction: a failure leaves it as it was and
// is reported with its error. Folders and names are compared exactly in the
// statements, so no wildcard of a folder reaches other rows.
FolderChangeResult ChangeTableFolders(const FolderChangeTable& table, const FolderChangeOptions& options);

// The query-file tables of the main database: with per-year query files every
// FileBak_<year>, else FileBak (when it exists).
std::vector<std::string> QueryFileTables();

// The distinct stored folders of the table, in order (the old-folder list).
std::vector<std::string> StoredFolders(const std::string& table);

}  // namespace vyr
