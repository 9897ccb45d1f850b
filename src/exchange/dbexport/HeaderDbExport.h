// The header engine of the database export: each data file of the run
// becomes one record of the format's target, or one per line of its
// "[多行]" entries.
#pragma once

#include "exchange/dbexport/DbExportRun.h"

namespace vyr {

DbExportReport ExportHeaderFormat(const TExportDBaseEntry& format, const DbExportRunRequest& request);

}  // namespace vyr
