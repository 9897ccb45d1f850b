// Moving registered data files: into a folder that keeps its own registry
// (a FileMgr table in the folder's database), and into year or year-month
// sub-folders of their folder, with the registry and the reply tables
// following each file.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

class DataSet;

// Makes the folder's own registry (FileMgr in its database, from the
// catalogue) when missing; false when it cannot be made.
bool EnsureFolderRegistry(const std::string& folder);

// The target folder of a move as typed (trimmed, with its delimiter), after
// the checks: nothing chosen or no folder is said and gives ""; a missing
// folder is made when the user agrees. The folder is kept as MoveFileDir.
std::string CheckMoveTargetFolder(const std::string& typed, bool anyChosen);

// Whether folder holds a registry to browse; a folder without one, or a
// missing folder, is said (warning). A folder with one is kept as
// MoveFileDir.
bool CheckBrowsedFolder(const std::string& folder);

// The folder whose files are to be registered, after the checks (empty or
// missing folders are said); kept as MoveFileDir.
bool CheckRegisteredFolder(const std::string& folder);

// The folder chosen for moving data files with their rows into or out of
// the query file: made when missing while the user agrees (each refusal
// gives ""), upper-cased with UppercaseFileName, and kept as
// FileBakDefaultPath.
std::string CheckQueryMoveFolder(const std::string& typed);

struct FolderMoveResult {
  int Moved = 0;  // files moved with their registry rows
  int Kept = 0;   // files and rows left where they were
  // Files moved (and registered in the folder) whose main-registry row could
  // not be removed: it still names the old folder. Counted in Moved.
  std::vector<std::string> RowsLeft;
};

// Moves the data files of the chosen rows (bookmarks of the listing, taken
// in listing order) into folder, and their rows from the main registry (the
// query-file table while that is shown) into the folder's registry. A file
// already in the folder is replaced only when the user agrees. A row is
// removed from the main registry only after it was written into the
// folder's; when that fails, the file goes back to its folder and the file
// it replaced back into the target.
FolderMoveResult MoveFilesToFolderRegistry(DataSet& rows, const std::vector<std::string>& chosen,
                                           const std::string& folder);

// The lines that tell the user what a move into a folder registry left
// undone; empty when every chosen file went with its row.
std::string FolderMoveReport(const FolderMoveResult& result);

// Registers every data file of folder that the registry of database (an
// alias or a folder) lacks, under the login operator; returns the rows
// added.
int RegisterFolderFiles(const std::string& folder, const std::string& database);

// Points the rows of a reply or report table (EDIBase, X000Base, FileXRep)
// at a data file's new folder; a table that is missing is passed over.
void UpdateMovedFilePath(const std::string& table, const std::string& oldFolder, const std::string& name,
                         const std::string& newFolder);

// The folder proposed for sorting: the first row's folder, or its parent
// when the folder is itself a year or year-month folder.
std::string ProposeYearMonthFolder(DataSet& rows);

struct YearMonthMoveResult {
  int Moved = 0;
  // Rows without the date that names their folder, left where they were.
  std::vector<std::string> Undated;
  // The open data file, left where its next save writes it.
  std::vector<std::string> InUse;
  // Rows whose move was refused or failed, or whose new folder could not be
  // recorded (their file was moved back, and a file it had replaced put
  // back in the new folder).
  int Failed = 0;
};

// Moves the data file of every listed row whose folder is target (compared
// without regard to case) into a sub-folder named by the year (or year and
// month) of its declaration date (byAppDate) or order date; the row, the
// reply bases and the report data follow. progress gets the rows done and
// answers true to stop.
YearMonthMoveResult MoveToYearMonthFolders(DataSet& rows, const std::string& target, bool byAppDate,
                                           bool byMonth, const std::function<bool(int done)>& progress);

// The lines that tell the user what a sort left undone; empty when all went.
std::string YearMonthMoveReport(const YearMonthMoveResult& result);

// The steps of a move whose registry row follows its file: the file moved
// (the replaced one kept aside), then the row written.
enum class MoveStep { FileMoved, RowWritten };
// Called at each step (none by default): tests stop a move there, as a kill
// would, to see what the next start makes of it.
void SetMoveStepProbe(std::function<void(MoveStep)> probe);

}  // namespace vyr
