// The fixed registry reports shown in the preview window, as the report
// chooser prints them.
#pragma once

#include "filemgr/reports/ReportHooks.h"

namespace vyr {

// Reads the report's rows, previews its pages and saves its text lines when
// asked; false when there were no rows.
bool PrintFixedFileMgrReport(const FileMgrReportRequest& request);

}  // namespace vyr
