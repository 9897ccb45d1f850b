// The rows of the fixed registry reports: which report a chooser kind
// prints, the registry rows it lists (the chooser's query, or its own query
// on FileMgr for the daily and monthly reports, or the imported-tobacco work
// table), every value as it prints, and the fixed-width text line of each
// printed row.
#pragma once

#include <string>
#include <vector>

#include "filemgr/reports/ReportHooks.h"
#include "platform/system/Clock.h"

namespace vyr {

class DataSet;

// A printed column: the value's name in FixedReportData::Rows, its caption,
// the 1-based column of its text in the export line (0: not exported) and
// where it prints, in characters from the left edge of the listing.
struct FixedReportColumn {
  std::string Field;
  std::string Caption;
  int ExportColumn = 0;
  int PrintColumn = 0;
};

struct FixedReportData {
  int Number = 0;  // 1 ... 9, 98
  std::vector<FixedReportColumn> Columns;
  // Printed texts by column, per detail row; report 98 is filled with empty
  // rows to whole pages.
  std::vector<std::vector<std::string>> Rows;
  // Rows that came from the database (before the filling of report 98).
  int RowCount = 0;
  // The fixed-width text line of each row, trailing blanks removed.
  std::vector<std::string> ExportLines;
  // Report 3, 4: the day; report 7: the first and the last day.
  TDateTime FromDate = 0, EndDate = 0;
  // Report 6 printing the producing country in place of the operator.
  bool OriginMode = false;
};

inline constexpr int kTobaccoLinesPerPage = 20;

// The fixed report a chooser kind prints (0 ... 8, 98), 0 for none.
int FixedReportNumber(int kind);
// The report form's name (TPrintFileMgrReport6Frm), its report component's
// name (FileRep6QuickRep), its caption and its title.
std::string FixedReportFormName(int number);
std::string FixedReportComponentName(int number);
std::string FixedReportCaption(int number);
std::string FixedReportTitle(int number);

// Reads the rows of the request's report. Report 6 in origin mode first
// fills the missing producing countries (asking when there are more than
// ten). The query given by the chooser is read and closed.
FixedReportData ReadFixedReport(const FileMgrReportRequest& request);

// Report 6: the rows of the open query whose Origin is empty get the
// producing country of their data file's first numbered item, written into
// FileMgr. With more than ten such rows the user is asked first; false when
// the user declines. The query is reopened afterwards.
bool FillMissingOrigins(DataSet& rows);

// Report 8's columns of a registry row.
struct Report8Texts {
  std::string Code, Number, Quantity, AppNo;
};
Report8Texts Report8Columns(const std::string& fileName, long long totalQty, const std::string& unit,
                            const std::string& note, const std::string& appNo);

// Report 98's money and quantity texts: thousands separators, no decimals,
// and nothing for a value that prints as "0".
std::string TobaccoAmountText(double value);

// Writes the export lines (CR LF, the program's code page); false with a
// message shown when the file cannot be written. No lines, no file.
bool SaveFixedReportLines(const FixedReportData& data, const std::string& fileName);

}  // namespace vyr
