// Deleting registered data files from disk together with their registry rows.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataSet;

// After the user confirms, deletes the registry row of each selected row of
// rows (the current row when none is selected) and, when the row could be
// deleted, its data file. The access log records every row tried.
// editorsMode: the file open in the editors is deleted only after a second
// question. Returns the rows deleted.
int DeleteRegisteredFiles(DataSet& rows, const std::vector<std::string>& selected, bool editorsMode);

}  // namespace vyr
