// The source of the file manager's advanced data copy: the data file of the
// registry row, copied from into the open data file.
#pragma once

#include <string>

namespace vyr {

class DataSet;

// The full name of the row's data file. Empty, after a warning, when no
// data file is open, the row names no file or its file is missing.
std::string AdvanceCopySourceOfRow(DataSet& rows);

}  // namespace vyr
