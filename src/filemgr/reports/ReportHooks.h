// The report forms the registry-report chooser hands its query to, the
// user-report settings window, installed by the front end. Not installed:
// the chooser's print and settings buttons stay disabled.
#pragma once

#include <functional>
#include <string>

#include "common/HookSet.h"
#include "platform/system/Clock.h"

namespace vyr {

class Query;

// What a report form gets: the kind (0 to 8, 98, 99), the rows, the day of
// the daily reports (6, 7) or the first day of the month (8), the export of
// the report's lines to a text file, the producing-country switch of the B4
// report (5) and, for a user-defined report (99), its name and whether it
// runs over the custom report data.
struct FileMgrReportRequest {
  int Kind = 0;
  Query* Rows = nullptr;
  TDateTime Date = 0;
  bool Export = false;
  std::string ExportFile;
  bool PrintCountry = false;
  std::string ReportName;
  bool CustomFields = false;
};

// The export settings of the query-to-workbook dialog: the template, the
// sheet, the output-file pattern, the data field for file names, the output
// file, and the four switches.
struct ReportExcelSettings {
  std::string TemplateFile, SheetName, OutputPattern, DataField, OutputFile;
  bool ByField = false, NoTemplate = false, FieldNames = false, OldMethod = false;
};

struct FileMgrReportHooks {
  // A fixed report over the request: true when it had rows and was shown.
  std::function<bool(const FileMgrReportRequest& request)> PrintFixedReport;
  // A user-defined report: true when it had rows and was shown.
  std::function<bool(const FileMgrReportRequest& request)> PrintUserReport;
  // The user-report settings window opened on a report: the report it ended on.
  std::function<std::string(const std::string& reportName)> EditReportSettings;
};

template <>
HookSet<FileMgrReportHooks>& HooksOf<FileMgrReportHooks>();
const FileMgrReportHooks& InstalledFileMgrReportHooks();

}  // namespace vyr
