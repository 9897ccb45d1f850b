// Finding a data file's row in a dataset over the file registry despite
// differences in capitals, in the path form of its folder, or (for a file
// that was moved) in its folder.
#pragma once

#include <string>

#include "platform/db/DataSet.h"

namespace vyr {

// Moves to the data file's row; true when found. Tried in turn: the exact
// folder and name, both ignoring case, the folder as a share of this
// computer, the mapped drive's network form, the name alone when the
// registry holds only one row of it, and with fullScan a walk of the rows.
bool LocateFileMgrRow(DataSet& rows, const std::string& folder, const std::string& name, bool fullScan);

// Moves to the operator's row of the data file; true when found.
bool LocateFileMgrRowOfUser(DataSet& rows, const std::string& folder, const std::string& name,
                            const std::string& op);

}  // namespace vyr
