// What the registry-report chooser decides without a window: the report
// kinds, the ordering line of a report's query, the export file proposed,
// the user-defined reports and their settings text, and the report tables
// made or brought up to date when the chooser opens.
#pragma once

#include <string>
#include <vector>

#include "filemgr/reports/ReportHooks.h"
#include "platform/db/Query.h"

namespace vyr {

// The report kinds: the list reports 0 to 5, the daily reports 6 and 7, the
// monthly statistics 8, the imported-tobacco items 98, the user-defined
// reports 99 and the export to a workbook -1.
inline constexpr int kReportKindTobacco = 98;
inline constexpr int kReportKindUser = 99;
inline constexpr int kReportKindExcel = -1;

// The sort direction chosen for each sort column that has its panel.
struct ReportSortDirections {
  bool CreateDateDescending = false;
  bool AppDateDescending = false;
  bool AppNoDescending = false;
};

// "Order By" the sort column (a registry column; else Customer) with its
// direction; kind 3 is always by file name.
std::string ReportOrderLine(const std::string& sortColumn, int kind, const ReportSortDirections& directions);
// Replaces the query's last line when it is an order line, else appends.
void SetReportOrder(Query& query, const std::string& orderLine);
// Removes the file manager's selected-rows line; true when there was one.
bool DropSelectedRowsLine(Query& query);

// A query's text and parameter values, to put back later.
struct QuerySnapshot {
  std::string Sql;
  std::vector<Param> Params;
};
QuerySnapshot TakeQuerySnapshot(Query& query);
void RestoreQuerySnapshot(Query& query, const QuerySnapshot& snapshot);

// The export file proposed for a kind: the export folder, "VYRFR" with the
// kind plus one (or "VYR" with the report's name for kinds 98 and 99), "_",
// today, and the first number from 01 whose file does not exist (99 when
// none is free), ".TXT".
std::string ProposeReportExportFile(const std::string& exportFolder, int kind, const std::string& reportName);

// Creates FileRepM and FileRepX when missing and gives an older FileRepX its
// grid-position columns. Failures leave the tables as they are.
void EnsureReportDefinitionTables();

// The user-defined reports in table order.
std::vector<std::string> UserReportNames();
struct UserReportDefinition {
  bool Found = false;
  bool CustomFields = false;  // AutoSetPos
  std::string Settings;       // the SQL column: a text in INI form
  std::string SortField;
  bool SortAscending = true;
};
UserReportDefinition ReadUserReport(const std::string& reportName);
// Stores the report's settings text; false when there is no such report or
// the row cannot be posted.
bool StoreUserReportSettings(const std::string& reportName, const std::string& settings);

// Section ToExcel of a report's settings text. A missing no-template switch
// counts as on.
ReportExcelSettings ReadReportExcelSettings(const std::string& settings);
std::string WriteReportExcelSettings(const std::string& settings, const ReportExcelSettings& excel);

}  // namespace vyr
