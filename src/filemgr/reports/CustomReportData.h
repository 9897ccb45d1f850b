// The report data of user-defined reports with custom fields (FileXRep): the
// registry rows of a report copied there, their custom columns filled from
// the data files and computed by the report's formulas, stale rows removed,
// and the report's query redirected to it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

class DataSet;
class Query;

// The formulas of section [Formular] of a report's settings text: the text
// after the first "=" of each line up to the next line that begins with "[".
std::vector<std::string> ReportFormulas(const std::string& settings);

// One formula on the current row (in edit or insert state):
// "[Target]=expression" or "IF [Col] op value THEN ... ELSE ...". With
// reread off, a formula that reads its own target is skipped (it would count
// again what the last reading counted). Results nearer 0 than 1e-10 are 0.
void ApplyReportFormula(DataSet& row, const std::string& formula, bool reread);
void ApplyReportFormulas(DataSet& row, const std::vector<std::string>& formulas, bool reread);

// The waiting panel of the chooser: Show gets the line to show (and lets the
// window process its messages); Stopped answers whether the user pressed
// Stop. Both may be empty.
struct ReportProgress {
  std::function<void(const std::string& text)> Show;
  std::function<bool()> Stopped;
};

// Gives FileXRep the column Times with the registry's counts when it lacks
// it; false when the column is still missing.
bool EnsureFileXRepTimes();

// Brings FileXRep up to date for the rows of query (its conditions on other
// than registry columns left out): each row copied, its data file read again
// when it changed since the last reading (or always with reread), the
// formulas computed; then rows the report's condition selects but the
// registry no longer lists are removed.
void RefreshFileXRepFromQuery(Query& query, const std::vector<std::string>& formulas, bool reread,
                              const ReportProgress& progress);

struct PreparedReportData {
  bool CustomFields = false;
  std::string SortField;
  bool SortAscending = true;
};
// For a user-defined report with custom fields: refreshes FileXRep and
// redirects the query from the registry to it.
PreparedReportData PrepareCustomReportData(const std::string& reportName, Query& query, bool reread,
                                           const ReportProgress& progress);

}  // namespace vyr
