// The two printouts of a kind's field map: the short form (names, where the
// value lies, its type and lengths, the first two variants) and the
// detailed form (both names, the format and all five variants).
#pragma once

#include <string>
#include <vector>

#include "edi/etrade/FieldMap.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/RowSource.h"

namespace vyr {

// The report of one form, titled "列印傳送欄位資料", A4 portrait.
Report BuildFieldMapReport(bool brief);

// The rows the report prints, one per field-map row in the order given:
// empty numbers print blank, the logic-check mark is "T" or "F" (the short
// form adds "M" for a required field), the type is the short name of its
// code in the short form and the code itself in the detailed one.
RowListSource FieldMapReportRows(const std::vector<FieldMapRow>& rows, bool brief);

}  // namespace vyr
