// Report records filled from a data file's header and bodies.
#pragma once

#include <string>

namespace vyr {

class DataSet;

// Fills the fields of the current row of record from the data file unpacked
// in dataFolder; entriesOnly leaves the body fields. Fields it cannot fill
// keep their value; LastTime gets the current date and time. The caller posts.
void FillRecordFromDBD(DataSet& record, const std::string& dataFolder, bool entriesOnly);

}  // namespace vyr
