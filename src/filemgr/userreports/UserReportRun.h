// One print of a user report: the report built from its FileRepM row, its
// FileRepX items and its settings text over the chooser's query, then run
// twice by the report engine (a paginating pass that counts the pages and
// collects the text export, and the pass shown), and the text export saved.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/FieldDefs.h"
#include "platform/db/Query.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportDocument.h"

namespace vyr {

class DataSetRowSource;

// Whether a "DB.<table>.<key>.<column>" mask may read: the table and both
// columns are catalogued, and neither holds a password or key.
bool IsReadableLookup(const std::string& table, const std::string& keyColumn,
                      const std::string& resultColumn);

struct UserReportRequest {
  std::string ReportName;
  // The chooser's query: its database, text (a select line, a Where line and
  // " and" lines, perhaps an order line) and parameter values.
  std::string DatabaseName;
  std::string Sql;
  std::vector<Param> Params;
  // The query reads FileXRep, filled for the report.
  bool CustomFields = false;
  bool Export = false;
  std::string ExportFile;
};

class UserReportRun {
 public:
  explicit UserReportRun(UserReportRequest request);
  ~UserReportRun();
  UserReportRun(const UserReportRun&) = delete;
  UserReportRun& operator=(const UserReportRun&) = delete;

  // Builds the query and the report; true when it has rows to print. A
  // definition error is shown (OK, or Ignore for the rest of this build); no
  // rows give "沒有資料可以列印 !".
  bool Build();

  // The paginating pass, then the pass to show with the page count known.
  ReportDocument Run(TextMeasurer& measurer, TDateTime now = 0);

  // Writes the export lines (CR LF) when save is set and an export was made;
  // false with the reason in error when the file cannot be written.
  bool SaveExportList(bool save, std::string& error);

  const Report& Definition() const { return report_; }
  const std::string& QuerySql() const { return query_.SQL(); }
  Query& Rows() { return query_; }
  const std::vector<std::string>& ExportLines() const { return exportLines_; }
  int TotalPages() const { return totalPages_; }

 private:
  struct DataItem;
  void DefinitionError(const std::string& text);
  bool CheckColumn(const std::string& caption, const std::string& column, std::string& quoted);
  bool PrepareQuery(Query& reportRow, Query& items);
  void BuildPage(Query& reportRow);
  void BuildBandItems();
  void PlaceNewHeadings(int titleFrameHeight);
  void BuildItems(Query& items);
  // Moves an item's heading and, when it has no place of its own, its value
  // where the layout editor would first place a heading not placed yet.
  void PlaceAsNew(ReportComponent& component, Query& item, bool heading) const;
  void AddDataItem(Query& item, const std::string& column);
  void PlaceFromReportRow(ReportComponent& component, Query& reportRow, const std::string& prefix);
  void HookEvents();
  void FormatDataItem(const DataItem& item, std::string& text);
  std::string LookUp(const std::string& table, const std::string& keyColumn, const std::string& resultColumn,
                     const std::string& value);
  // Says once per run that the "DB." mask may not be read.
  void RefuseLookupMask(const std::string& mask);
  ReportBand* BandOfKind(char kind);

  UserReportRequest request_;
  Query query_;
  std::unique_ptr<DataSetRowSource> rows_;
  Report report_;
  std::string settings_;
  std::string tableName_;
  std::vector<FieldDef> columns_;
  bool silenced_ = false;
  bool exporting_ = false;
  std::vector<std::string> exportLines_;
  std::string exportLine_;
  std::size_t exportWidth_ = 0;
  int totalPages_ = 0;
  int pagesStarted_ = 0;
  int printedRows_ = 0;
  int serial_ = 0;
  bool serialContinuous_ = false;
  std::string serialGroup_;
  std::string breakColumn_;
  bool hideCount_ = false;
  std::string footerCountText_;
  ReportBand* header_ = nullptr;
  ReportBand* detail_ = nullptr;
  ReportBand* summary_ = nullptr;
  ReportBand* footer_ = nullptr;
  ReportComponent* serialLabel_ = nullptr;
  std::vector<std::pair<ReportComponent*, std::string>> memos_;
  // Auto-sized values aligned right or centred that have no stored width,
  // with the text the layout editor sizes them by (the field's name).
  std::vector<std::pair<ReportComponent*, std::string>> unsizedValues_;
  std::map<std::string, std::string> lookups_;
  std::set<std::string> refusedMasks_;
  // Headings not placed yet (no TitleLeft) by SEQ: their left and top.
  std::map<int, std::pair<int, int>> newHeadings_;
};

}  // namespace vyr
