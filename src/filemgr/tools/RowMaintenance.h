// Registry row maintenance: the rows whose data file is gone, removed from
// the registry on request.
#pragma once

#include <vector>

#include "common/registry/RowTools.h"

namespace vyr {

class DataSet;

// The listed rows whose data file does not exist. A file on the customer's
// FTP host cannot be looked at from here, so its row is never counted as
// missing.
std::vector<FileMgrRowKey> RowsWithoutDataFile(DataSet& rows);

// Deletes the listed rows whose data file does not exist, with the listing's
// own delete handling detached; the listing ends on its first row. Returns
// the rows deleted.
int PurgeRowsWithoutDataFile(DataSet& rows);

}  // namespace vyr
