// The printout of a flat EDI layout ("EDI 信息列印"): one line per layout
// row with its start position in the record, A4 portrait.
#pragma once

#include <string>
#include <vector>

#include "edi/flat/EDILayout.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/RowSource.h"

namespace vyr {

Report BuildLayoutPrintReport(const std::string& code, const std::string& name, bool flatMode);
// The rows of the printout; the start position restarts at 1 with each record.
RowListSource LayoutPrintRows(const std::vector<EDIAppRec>& rows, bool flatMode);

}  // namespace vyr
