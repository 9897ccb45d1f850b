// Copying registered data files: numbered copies of one file, registered as
// rows of their own, and copies of the chosen files into a folder.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataSet;

// The names of count numbered copies of name: name + "-" and the last one
// (below 10 copies) or two digits of k + 1, for k = 1 ... count. Empty when
// count is not 1 to 99 or the names would pass 30 characters.
std::vector<std::string> NumberedCopyNames(const std::string& name, int count);

// Makes count numbered copies of the current row's data file beside it,
// asking before any existing copy is replaced, and registers every copy made
// with the row's values (new date, no closing, release or sending). A copy
// that fails stops the run and is reported; the copies made before it are
// registered all the same. Returns the copies made.
int MultiCopyDataFile(DataSet& rows, int count);

// Copies the data files of the selected rows into folder under their own
// names, asking before a file there is replaced; the files that could not be
// copied are reported. The folder is kept as DirForCopyFile. Returns the
// files copied.
int CopySelectedFilesToFolder(DataSet& rows, const std::vector<std::string>& selected,
                              const std::string& folder);

// Asks how many numbered copies to make (1 to 99; other answers ask again
// when the user wants to go on); 0 when cancelled.
int AskMultiCopyCount();

// The Copy command on the current row's data file: the target (or another
// source) chosen in a dialog, the file copied, its registry row written
// from the source row with the values of a new declaration (a copy of
// another source gets 未定 and the current type), and its header changed by
// the master form's copy rules (FI61 entries and the creation stamps; the
// advanced copy also empties the CopyClear entries and body columns and
// runs the CopyDo formulas). Returns true when the copy's row was written;
// folder and name then give the copy's place.
bool FileToolCopyFile2Methods(DataSet& rows, bool advanced, std::string& folder, std::string& name);

// The master form's copy rules applied to the data file at path: with
// advanced the CopyClear entries and body columns are emptied (with the
// FI61 entries), in any case the CopyDo formulas run. The registry row the
// dataset stands on loses the values of the emptied entries. True when the
// file changed.
bool FileToolClearFieldAfterCopy(DataSet& row, const std::string& path, bool advanced);

// Gives the owner back the right to write the current row's data file
// (the read-only attribute cleared). False, reported, when it cannot.
bool ClearDBDReadOnly(DataSet& row);

// The receive folder of the GTM partner's account (GTMIDPSW); empty when
// there is no such account or folder.
std::string GTMReceiveFolder();

// A file received from the GTM partner kept under a folder and name the
// user chooses (proposed: the header's EZ97, else the file's name); the
// received file then moves into BAK/ of its folder. The chosen path; empty
// when cancelled or when the copy failed (said).
std::string SaveDataFileCopyAs(const std::string& path);

// Turns exchange files (kind 2 VYRXML, 3 VYRText) into data files of the
// same name with ".DBD", made writable. True when every file was turned;
// every file is tried.
bool ConvertExchangeFilesToDBD(int kind, const std::vector<std::string>& files);

}  // namespace vyr
