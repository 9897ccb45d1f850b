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

}  // namespace vyr
