// Deleting registered data files from disk together with their registry rows.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataSet;

// After the user confirms, deletes the data file of each selected row of
// rows (the current row when none is selected), then its registry row. A
// file that cannot be deleted keeps its row and is reported; the access log
// records each file deleted. editorsMode: the file open in the editors is
// deleted only after a second question. Returns the files deleted.
int DeleteRegisteredFiles(DataSet& rows, const std::vector<std::string>& selected, bool editorsMode);

}  // namespace vyr
