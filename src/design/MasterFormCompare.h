// Comparing the master-form tables of two work folders row by row into the
// lines of Compare.LOG, and reading another master-form file for that.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// The difference lines of the tables of folder1 ("Table1") against those of
// folder2 ("Table2"), table by table, headed by the two names. Keys are
// compared by their column types in the order the rows are read, so form 5
// comes before form 10.
std::vector<std::string> CompareMasterFormFolders(const std::string& folder1, const std::string& name1,
                                                  const std::string& folder2, const std::string& name2);

// Compares the loaded master form (WorkMainPath, named by MasterFormFile) with
// the file, read into WorkSourcePath and emptied
// again; the format dates and the four-place switch stay as they were. The
// lines go to Compare.LOG in the user's settings folder; the file's path, or
// empty when it was not written.
std::string CompareWithMasterFormFile(const std::string& otherFile, std::vector<std::string>& lines);

}  // namespace vyr
