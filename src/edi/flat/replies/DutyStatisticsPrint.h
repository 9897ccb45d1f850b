// The statistics list of the duty notices ("稅費繳納證統計表"): the notices of
// the duty list's filter, 25 rows a page on A4 landscape with empty rows
// filling the last page.
#pragma once

#include <string>
#include <vector>

#include "common/db/SqlConditionList.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/RowSource.h"

namespace vyr {

inline constexpr int kDutyStatisticsRowsPerPage = 25;

struct DutyStatisticsRow {
  std::string BrokerBox, DutyPayName, AppNo, DutyBan, DutyNo, ImportDate, EndDate, TaxTot, IssueReasonText;
};

// The notices of the database ("" the main one) by the duty list's
// conditions, in its order; chineseNames takes the taxpayer's name from
// TWCO by the business number where it has one. False with the reason when
// the notices cannot be read.
bool ReadDutyStatistics(const std::string& database, const SqlConditionList& conditions, bool chineseNames,
                        std::vector<DutyStatisticsRow>& rows, std::string* error = nullptr);

// The printed rows with their running numbers, filled with empty rows to
// whole pages.
RowListSource DutyStatisticsRows(const std::vector<DutyStatisticsRow>& rows);

// The list under the company's name: 25 rows a page, a line 3 dots thick
// under each row and 4 under the last of a page.
Report BuildDutyStatisticsReport(const std::string& companyName);

}  // namespace vyr
