// A user report's layout as the layout editor loads and saves it: the page
// parameters of its FileRepM row, its settings text, and the labels and
// lines built from the row, the settings items and the FileRepX items. A
// save writes everything in one transaction; the Excel-position check that
// follows completes, lists or clears the items' export cells.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "filemgr/userreports/ReportLayout.h"

namespace vyr {

// The page and band parameters of the FileRepM row (margins in mm, heights
// and pen widths in dots), by column name.
struct ReportPageParams {
  std::string PaperSize = "A4";
  bool Portrait = true;
  std::map<std::string, int> Numbers;
  std::map<std::string, bool> Flags;
  int Number(const std::string& column) const;
  bool Flag(const std::string& column) const;
};

// The numeric and yes/no columns of the page parameters.
const std::vector<std::string>& ReportPageNumberColumns();
const std::vector<std::string>& ReportPageFlagColumns();

struct ReportLayoutDocument {
  std::string ReportName;
  ReportPageParams Params;
  std::string Settings;
  // The report reads FileXRep with its user columns (AutoSetPos).
  bool CustomFields = false;
  ReportLayout Layout;
};

// The page of the parameters and settings text: paper, orientation,
// margins and the four bands (summary and footer 0 unless printed).
ReportPageGeometry ReportLayoutGeometry(const ReportPageParams& params, const std::string& settings);

// Builds the layout from the stored report; false when the report is gone.
// Throws DbError when the database fails.
bool LoadReportLayout(const std::string& reportName, ReportLayoutDocument& document);

// Writes the settings items' places, texts and fonts, and the page items'
// export cells, into the settings text in memory.
void WriteBackSettingsItems(ReportLayoutDocument& document);

// Writes the page parameters, the settings text, every label and every line
// (lines removed from the page lose their rows) row by row; with
// settingsItems the settings items are written back first. A line row that
// cannot be posted is dropped; any other error stops the save with DbError,
// the rows written before it staying. Clears Modified.
void SaveReportLayout(ReportLayoutDocument& document, bool settingsItems = true);

// A drawn line added to or deleted from the layout reaches FileRepX at once,
// before any save.
// Writes the page parameters and the settings text alone into the report's
// FileRepM row; its labels and lines are left as stored.
void SaveReportPageSettings(const ReportLayoutDocument& document);
void WriteLayoutLine(const ReportLayoutDocument& document, const ReportLayoutLine& line);
void DeleteLayoutLines(const std::string& reportName, const std::vector<int>& seqs);

struct ExportPositionCheck {
  bool SomeSet = false;
  bool SomeMissing = false;
  // The items without a full cell, one line each, for the list the user may
  // ask for.
  std::vector<std::string> Incomplete;
  bool Ask() const { return SomeSet && SomeMissing; }
};

// Completes the items whose heading or value alone has a cell (the value
// one row below its heading) and reports which cells are still missing.
ExportPositionCheck CheckExportPositions(ReportLayoutDocument& document);
// Sets every export cell of the report to 0, in the settings text and in
// the items, and stores both.
void ClearExportPositions(ReportLayoutDocument& document);

// The description the property dialog shows for a page or settings item.
std::string LayoutItemDescription(const ReportLayoutLabel& label);

}  // namespace vyr
