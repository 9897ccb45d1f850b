// Runs a report over its rows and computes its pages. Drawing the pages is a
// separate step (render/), so the same run serves the preview, the printer,
// PDF, pictures and the text export.
#pragma once

#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/RowSource.h"
#include "platform/report/TextMeasurer.h"

namespace vyr {

struct ReportRunOptions {
  // The date and time printed by date items; 0 takes the clock's.
  TDateTime Now = 0;
  // The page count printed by page-count items (known from an earlier pass).
  int TotalPages = 0;
  int Pass = 1;
};

// One pass over the rows (rows may be nullptr: a report without data). The
// print events of the report, its bands and components run as the pages fill.
ReportDocument RunReportPass(Report& report, ReportRowSource* rows, TextMeasurer& measurer,
                             const ReportRunOptions& options = {});

// The report ready for preview: one pass, and a second one with the page
// count filled in when a component prints the page count.
ReportDocument PrepareReport(Report& report, ReportRowSource* rows, TextMeasurer& measurer,
                             TDateTime now = 0);

}  // namespace vyr
