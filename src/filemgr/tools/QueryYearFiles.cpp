/*
 * Lists the yearly FileBak_ tables and fills them from FileBak. The split first compares the
 * structures of FileMgr and FileBak and stops on a difference, then picks the date column, finds
 * the first and last year, and copies year by year. Rows are only inserted into the yearly tables;
 * FileBak keeps its own. The name list and the proposal work apart from the split and serve the
 * choice of a table.
 */
#include "filemgr/tools/QueryYearFiles.h"

#include <algorithm>
#include <optional>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/TableRoutines.h"
#include "filemgr/QueryFile.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/interaction/BusyCursor.h"
#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// The date column that decides a row's year, when FileBak has it.
std::string SplitDateColumn(Database& db) {
  std::string column = Global.Settings.Text("FileBakDate");
  if (column.empty()) column = "CreateDate";
  // The name is pasted into SQL text, where no parameter can stand for a column, so it must be a
  // valid identifier and exist in FileBak. An empty result ends the split before anything is
  // copied.
  if (!IsValidIdentifier(column) || db.Describe("FileBak").FieldIndex(column) < 0) return {};
  return column;
}

// The year of the first date the statement finds, 0 when none.
int YearOfFirstDate(const std::string& column, const std::string& condition, TDateTime bound,
                    const std::string& order) {
  Query q(MainDatabaseName());
  q.SetSQL("Select `" + column + "` From `FileBak`");
  q.AddSQL("Where (`" + column + "` " + condition + " :iDate)");
  // With Limit 1, the sort direction decides which date is found: an empty order gives the
  // earliest match, " desc" the latest.
  q.AddSQL("Order by `" + column + "`" + order);
  q.AddSQL("Limit 1");
  q.ParamByName("iDate").SetAsDate(bound);
  q.Open();
  if (q.IsEmpty() || q.Fields(0).IsNull()) return 0;
  return DecodeDate(q.Fields(0).AsDateTime()).Year;
}

}  // namespace

std::vector<std::string> QueryYearTableNames(bool forMove) {
  std::vector<std::string> names;
  try {
    for (const std::string& table : FindDatabase(MainDatabaseName())->TableNames("FileBak_*")) {
      const std::size_t bar = table.find('_');
      // The prefix is rewritten to one spelling, so filebak_2023 and FileBak_2023 become a single
      // entry.
      const std::string name = bar == std::string::npos ? table : "FileBak_" + table.substr(bar + 1);
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
  } catch (const DbError&) {
  }
  // A move may go to this year's table before it exists, so its name is offered even when the
  // database does not list it.
  if (forMove) {
    const std::string current = "FileBak_" + std::to_string(DecodeDate(Today()).Year);
    if (std::find(names.begin(), names.end(), current) == names.end()) names.push_back(current);
  }
  std::sort(names.begin(), names.end());
  // Plain FileBak is the fallback when no yearly table was found or the listing failed; with
  // forMove the list is never empty here.
  if (names.empty()) names.push_back("FileBak");
  return names;
}

std::string ChooserProposal(const std::vector<std::string>& names, const std::string& current) {
  if (names.empty()) return {};
  // For a sorted list the last name is the latest year: FileBak_2022 and FileBak_2023 give
  // FileBak_2023.
  return std::find(names.begin(), names.end(), current) != names.end() ? current : names.back();
}

std::string FileBakStructureReport() {
  auto db = FindDatabase(MainDatabaseName());
  const TableInfo registry = db->Describe("FileMgr");
  const TableInfo archive = db->Describe("FileBak");
  std::string report;
  for (const FieldDef& field : registry.Fields) {
    const int at = archive.FieldIndex(field.Name);
    std::string line;
    // The missing column is tested first because a negative index must not reach archive.Fields.
    // Each field reports only its first difference, and columns found only in FileBak are not
    // reported.
    if (at < 0)
      line = "FileBak 內沒有 "_b5 + field.Name + " 欄位"_b5;
    else if (archive.Fields[static_cast<std::size_t>(at)].Kind != field.Kind)
      line = "FileMgr 和 FileBak 內的 "_b5 + field.Name + " 資料型態不同"_b5;
    else if (archive.Fields[static_cast<std::size_t>(at)].Size != field.Size)
      line = "FileMgr 和 FileBak 內的 "_b5 + field.Name + " 資料長度不同"_b5;
    if (!line.empty()) report += (report.empty() ? "" : "\r\n") + line;
  }
  return report;
}

FileBakSplitResult SplitFileBakIntoYears() {
  FileBakSplitResult result;
  std::string column;
  std::vector<std::string> columns;
  try {
    const std::string report = FileBakStructureReport();
    if (!report.empty()) {
      ShowMessageBox(report, mtError, mbOK);
      return result;
    }
    auto db = FindDatabase(MainDatabaseName());
    column = SplitDateColumn(*db);
    if (column.empty()) return result;
    for (const FieldDef& field : db->Describe("FileBak").Fields) columns.push_back("`" + field.Name + "`");
    const int thisYear = DecodeDate(Today()).Year;
    result.FirstYear = YearOfFirstDate(column, ">=", EncodeDate(2000, 1, 1), "");
    // Dates after this year are left out: in 2024 the bound is 1 January 2025, so a row dated 2031
    // does not stretch the range.
    result.LastYear = YearOfFirstDate(column, "<", EncodeDate(thisYear + 1, 1, 1), " desc");
    if (result.LastYear == 0) result.LastYear = thisYear;
  } catch (const DbError&) {
    return result;
  }
  // No date from 2000 on gives FirstYear 0. When every date lies ahead, say FirstYear 2026 in
  // 2025, LastYear falls back to 2025 and the range is empty.
  if (result.FirstYear == 0 || result.LastYear < result.FirstYear) return result;
  std::optional<BusyCursor> busy(std::in_place);
  std::string list;
  // The same column list, in FileBak's order, serves both Insert and Select, so values match by
  // name even if a yearly table orders its columns differently.
  for (const std::string& name : columns) list += (list.empty() ? "" : ", ") + name;
  for (int year = result.FirstYear; year <= result.LastYear; ++year) {
    const std::string table = "FileBak_" + std::to_string(year);
    if (!EnsureFileBakYearTable(year)) continue;
    try {
      // A row the yearly table holds already (by its key) is left out, so
      // that a second split adds nothing.
      Query copy(MainDatabaseName());
      copy.SetSQL("Insert Into `" + table + "` (" + list + ")");
      copy.AddSQL("Select " + list + " From `FileBak` s");
      copy.AddSQL("Where (s.`" + column + "` >= :iFrom) and (s.`" + column + "` < :iTo)");
      copy.AddSQL(" and not exists (Select 1 From `" + table + "` t Where t.`FilePath` = s.`FilePath`");
      copy.AddSQL(" and t.`FileName` = s.`FileName` and t.`OPName` = s.`OPName`)");
      copy.ParamByName("iFrom").SetAsDate(EncodeDate(year, 1, 1));
      // The first day of the next year: a date with a time of day on the last
      // day still belongs to its year.
      copy.ParamByName("iTo").SetAsDate(EncodeDate(year + 1, 1, 1));
      copy.ExecSQL();
      result.Copied += static_cast<int>(copy.RowsAffected());
    } catch (const DbError&) {
      // One year that cannot be copied does not stop the others.
    }
  }
  // Ran tells that the loop went through the range, even if single years were skipped; Copied
  // counts only the rows inserted.
  result.Ran = true;
  busy.reset();
  ShowMessageBox("處理了 "_b5 + std::to_string(result.FirstYear) + " 年至 "_b5 +
                     std::to_string(result.LastYear) + " 年的資料。"_b5,
                 mtInformation, mbOK);
  return result;
}

}  // namespace vyr
