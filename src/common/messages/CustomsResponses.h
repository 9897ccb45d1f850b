// The customs status of a declaration as the EDI sender programs record it:
// their response-document table Main/RSPNDOCS.DBF below each company EDI
// folder, read-only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/system/Clock.h"

namespace vyr {

// The company EDI folders in list order (LoadCompanyEdiPaths fills them).
std::vector<std::string> CompanyEdiFolders();

// The newest response to the declaration (sea freight: kinds 5116S and
// 5204S; air freight: 5116 and 5204; neither edition: every kind) in the
// first company EDI folder that has one: its CTM_STS and its DTM_DATE
// (yymmdd of the 2000s) as a date. False when no folder answered.
bool ReadCustomsResponseStatus(const std::string& declNo, std::string& status, TDateTime& statusDate);

// The first company EDI folder's "Main/" folder that holds RSPNDOCS.DBF.
bool FindResponseDocsFolder(std::string& folder);

}  // namespace vyr
