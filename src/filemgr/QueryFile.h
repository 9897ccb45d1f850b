// Moving registry rows between FileMgr and the query file (the archive
// FileBak, or on the server with FileBakByYear one table per year), with or
// without their data files; and the test whether two files lie in one folder.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataSet;

// Copies every stored column of the source row that the target has into
// the target's row being edited; the display fields (…Str) are not columns
// and a value the target refuses is passed over.
void CopyRowFields(DataSet& source, DataSet& target);

// Makes the query table name (FileBak or a yearly one) when missing, with
// the columns of FileBak, or of FileMgr while FileBak is missing too; true
// when the table exists afterwards.
bool EnsureQueryFileTable(const std::string& name);

// EnsureQueryFileTable of "FileBak_" + year; years before 2000 give false.
bool EnsureFileBakYearTable(int year);

// True when both files exist and their folders are the same folder on disk
// (another name of it included).
bool IsSameFolderPlace(const std::string& path1, const std::string& path2);

struct QueryFileMoveResult {
  int Moved = 0, WrongYear = 0, MissingFile = 0, Failed = 0;
  std::string Report;  // the lines shown to the user
};

// Moves the selected rows of rows (its current row when none is selected)
// into target ("FileMgr" moves back from the query file in use). Move kind 2
// also moves each data file into targetFolder, asking before it replaces a
// file there; a row whose file could not be moved stays where it was. The
// report is shown (information) and returned; rows is read again.
QueryFileMoveResult MoveToQueryFile(DataSet& rows, const std::vector<std::string>& selected,
                                    const std::string& target, int kind, const std::string& targetFolder);

}  // namespace vyr
