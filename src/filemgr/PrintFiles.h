// Printing the data files of chosen registry rows without opening them one
// by one: a file that is not the open one is read into the work folder
// Source and stands in as the current data file while the dialog runs.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataSet;

// Prints the data files of the selected rows (bookmarks of rows, in the
// order chosen; none: the current row). Of several rows those whose file is
// missing are left out; one left gets the print-forms dialog, several the
// batch-print dialog (files read-only for another user left out). Nothing
// happens without a current file name. On return selected holds the rows
// that stay chosen. The open data file, its slot, its options and the work
// folder are as before, also when a file cannot be read.
void PrintSelectedDataFiles(DataSet& rows, std::vector<std::string>& selected);

// Outputs the data file of each selected row (none: the current row), in
// the order chosen, by the form lines of its batch-print list that apply to
// the loaded master form; missing files are passed over, a file without
// such lines or that cannot be read is said, and a stopped output ends the
// run. One row that is the open data file prints from its work folder. The
// open data file and its slot are as before afterwards. Returns the files
// output.
int BatchPrintSelectedFiles(DataSet& rows, std::vector<std::string>& selected);

// Empties the work folder Source and reads the data file at path into it;
// false when the tables cannot be made or the file cannot be read.
bool LoadDBDIntoSecondaryFolder(const std::string& path);

}  // namespace vyr
