// The condition of a registry report as up to twelve rows (field, one or two
// operators with their values, joined by and/or), the SQL of the report's
// query built from them with every value bound, the rows read back from a
// query's condition lines, and the rows kept with a user-defined report.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/FieldDefs.h"
#include "platform/db/Variant.h"

namespace vyr {

class Query;

// The operators of a row, by their item index in the operator combos.
enum ReportFilterOp {
  kFilterOpNone = 0,
  kFilterOpAtLeast = 1,   // 大於等於
  kFilterOpAtMost = 2,    // 小於等於
  kFilterOpGreater = 3,   // 大於
  kFilterOpLess = 4,      // 小於
  kFilterOpEqual = 5,     // 等於
  kFilterOpNotEqual = 6,  // 不等於
  kFilterOpOneOf = 7,     // 其中之一 (first operator only)
};
inline constexpr int kReportFilterRowCount = 12;

// A field a row may name: D dates, I integers, F floating-point numbers, A
// everything else (texts, small integers, times, booleans).
struct ReportFilterField {
  std::string Name;
  char Kind = 'A';
  std::string Caption;
};
char ReportFilterKind(FieldKind kind);

struct ReportFilterRow {
  std::string Field;  // empty: the row holds no condition
  bool Or = false;    // joined to the rows before it with "or" (never row 1)
  int OpA = kFilterOpNone;
  std::string ValueA;
  int OpB = kFilterOpNone;
  std::string ValueB;
};

struct ReportFilter {
  bool IncludeClosed = true;  // 包含已結案的檔案
  std::vector<ReportFilterRow> Rows;
};

// The fields of the registry table (no memo, not Times) with their captions,
// then, with custom fields, those of FileXRep that the registry does not
// have (no memo, not LastTime). At most 100.
// The caption of a custom report column: "E<n>" gives the header entry's name
// and "I<n>" the item field's name from the open master form, after the
// column name padded to seven characters; other prefixes the padded name
// alone; a number the form does not hold the bare name.
std::string CustomReportFieldCaption(const std::string& name);
std::vector<ReportFilterField> ListReportFilterFields(const std::string& registryTable, bool customFields);
const ReportFilterField* FindReportFilterField(const std::vector<ReportFilterField>& fields,
                                               const std::string& name);

// Whether value reads as the field kind wants it (empty and, for dates,
// "TODAY" always pass); the list of 其中之一 item by item. With showMessage
// the refusal is reported as the form reports it.
bool ReportFilterValueReads(char kind, const std::string& value, bool list, bool showMessage);
// The first row with a value that does not read (and whether it is the
// second value); -1 when every value reads. The message is shown.
std::pair<int, bool> CheckReportFilterValues(const ReportFilter& filter,
                                             const std::vector<ReportFilterField>& fields);

// The report's query: lines of SQL and the values of their parameters.
struct ReportQueryText {
  std::vector<std::string> Lines;
  std::vector<std::pair<std::string, Variant>> Params;
  std::string Sql() const;
};

// "Select * From" the table, the closed-files line, then one line per row
// that gives a condition. A user who may not see other operators' rows is
// held to the own (or the team's) rows whatever the rows say.
ReportQueryText BuildReportFilterQuery(const ReportFilter& filter,
                                       const std::vector<ReportFilterField>& fields,
                                       const std::string& table);
void ApplyReportQueryText(const ReportQueryText& text, Query& query);

// Reads condition lines (the first line, the select, is skipped) into rows:
// the shapes this program writes with bound values, and the older texts
// with the values written into the SQL. A parameter's value comes from
// paramValue (a date shows as its display text). Lines that name no listed
// field, the selected-rows line and the order line give no row.
ReportFilter DecodeReportFilterLines(const std::vector<std::string>& lines,
                                     const std::function<Variant(const std::string&)>& paramValue,
                                     const std::vector<ReportFilterField>& fields);
ReportFilter DecodeReportFilterQuery(Query& query, const std::vector<ReportFilterField>& fields);

// A query's SQL text split at its line ends.
std::vector<std::string> QueryLines(const std::string& sql);
std::string JoinQueryLines(const std::vector<std::string>& lines);

// The saved filter of a user-defined report, section DataSQL of its settings
// text: one key "SQLnn" per line of the report's query (nn its index from
// 00), then "Params(name)" per parameter with its value as shown (a date as
// its display text). The rows an earlier version of this program saved in
// their place are read as well.
struct SavedReportFilter {
  bool Present = false;
  ReportFilter Filter;
};
SavedReportFilter ReadSavedReportFilter(const std::string& settingsText,
                                        const std::vector<ReportFilterField>& fields);
// The settings text with section DataSQL written from the query the filter
// gives over table, or erased when filter is null.
std::string WriteSavedReportFilter(const std::string& settingsText, const ReportFilter* filter,
                                   const std::vector<ReportFilterField>& fields, const std::string& table);

}  // namespace vyr
