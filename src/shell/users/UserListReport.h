// The printed list of the accounts and their rights, "VYR系統帳號權限明細表":
// one line a row of VYRPSW in table order.
#pragma once

#include <string>

#include "platform/db/DataSet.h"
#include "platform/report/ReportDefinition.h"

namespace vyr {

// The report over the rows of VYRPSW (a DataSetRowSource of the table),
// headed by the company name. A right prints "v" when its stored text is
// "True" or "T".
Report BuildUserListReport(const std::string& companyName);

// True when the cursor has rows to print; otherwise shows "沒有資料可列印！"
// as a warning.
bool UserListHasRows(DataSet& users);

// The mark a right column prints for its stored text.
std::string RightMark(const std::string& stored);

}  // namespace vyr
