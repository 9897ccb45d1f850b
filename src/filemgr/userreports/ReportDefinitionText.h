// The text a user report's definition travels in between installations:
// "::Type::FileMgr", "::ReportName::" and the name, the report's columns
// between "::StartTitle::" and "::EndTitle::", and each item between
// "::StartDetail::" and "::EndDetail::", one "    Column : value" line each.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// The lines of the report's definition; empty when there is no such report.
std::vector<std::string> ExportUserReportLines(const std::string& reportName);

struct ReportImportResult {
  bool Imported = false;
  // The reports the text brought (each replacing one of the same name).
  std::vector<std::string> Reports;
  // Items that could not be stored (a SEQ given twice ...), left out.
  int ItemsLeftOut = 0;
  // Why nothing was imported; empty when it was, or when the text is no
  // report definition at all (no "::Type::FileMgr" line).
  std::string Error;
};

// Reads a definition text into FileRepM and FileRepX. The whole import is one
// transaction: an error (a name longer than 14, a column the tables lack, a
// database failure) keeps every report as it was before.
ReportImportResult ImportUserReportLines(const std::vector<std::string>& lines);

}  // namespace vyr
