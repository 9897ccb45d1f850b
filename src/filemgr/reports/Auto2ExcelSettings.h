// How a query result goes to Excel, as the automatic export settings dialog
// edits it, the checks of its run mode and the export request it makes.
#pragma once

#include <string>
#include <vector>

#include "filemgr/reports/DBToExcelExport.h"

namespace vyr {

struct Auto2ExcelSettings {
  std::string TemplateFile;
  std::string SheetName;
  // A name pattern the output workbook is made from (run mode).
  std::string FileSpec;
  // The column(s) whose values name the workbooks: "Column[.fmt][+Column[.fmt]]".
  std::string DataField;
  // The workbook, or in per-value mode its folder or name pattern.
  std::string OutputFile;
  bool ByField = false;     // one workbook per value of DataField
  bool NoTemplate = false;  // a plain sheet instead of the template
  bool OutHead = false;     // column names in the first row (plain sheet)
  bool OldMethod = false;
  bool DeleteAfter = false;  // the caller deletes the exported table afterwards
};

// The output workbook a name pattern gives: its folder, its name expanded
// as export file names are, numbered among the folder's files; empty when
// the pattern has no file name.
std::string ExpandAuto2ExcelPattern(const std::string& pattern);

// What keeps run mode from exporting (the message to show), empty when the
// entries are complete.
std::string CheckAuto2ExcelSettings(const Auto2ExcelSettings& settings);

// The export request of run mode for the query (database, SQL text and its
// parameters) and the settings; the rows are named "FileXRep".
void FillAuto2ExcelRequest(const Auto2ExcelSettings& settings, const std::string& database,
                           const std::string& sql, const std::vector<Param>& params,
                           DBToExcelExport& request);

}  // namespace vyr
