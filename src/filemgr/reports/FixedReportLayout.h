// The printed form of the fixed registry reports: paper, page header, column
// captions and detail lines of each report, built on the report engine, and
// the run that previews a report and then saves its text lines.
#pragma once

#include <functional>
#include <string>

#include "filemgr/reports/FixedReportRows.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/RowSource.h"
#include "platform/report/TextMeasurer.h"

namespace vyr {

// The report of the rows read, prepared like the report form (title, stored
// layouts of RepSpec). With a measurer each column is given the width its
// caption and its widest value need in the report's font, beginning no
// sooner than its place in the listing; what does not fit across the page
// is set smaller. Without one every half-width character takes one column
// of the listing.
Report BuildFixedReport(const FixedReportData& data, TextMeasurer* measurer = nullptr);
// The rows as the report reads them: one column per printed column.
RowListSource FixedReportSource(const FixedReportData& data);

// Reads the request's rows and, when there are any, shows the pages
// (preview) and then saves the text lines when the request asks for them.
// False without rows; the daily reports say so themselves.
bool RunFixedReport(const FileMgrReportRequest& request, TextMeasurer& measurer,
                    const std::function<void(ReportDocument)>& preview);

}  // namespace vyr
