/*
 * Edits the chooser's query text line by line, proposes export file names and keeps the
 * user-defined reports in the main database. The query helpers rely on a layout: the order line
 * comes last and the "Where" opens the second line. A caller that changes a query for a while
 * takes a snapshot first and restores it afterwards. Excel settings travel as text: ReadUserReport
 * loads it, the ToExcel functions convert it to and from a struct, and StoreUserReportSettings
 * writes it back. The functions on the report tables catch DbError themselves and return what they
 * have so far.
 */
#include "filemgr/reports/ReportChooser.h"

#include <memory>

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "common/db/DatabaseErrors.h"
#include "common/db/SqlTexts.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "filemgr/reports/ReportFilter.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

constexpr const char* kExcelSection = "ToExcel";

// Compares just the first five characters, ignoring leading blanks and case, so "  order by x"
// counts as an order line.
bool StartsWithOrder(const std::string& line) {
  const std::string head = Big5UpperCase(TrimLeft(line)).substr(0, 5);
  return head == "ORDER";
}

// A value of the section as the program reads it: cut at its first ";".
std::string ExcelValue(const IniFile& ini, const std::string& key) {
  // With "Sheet1 ; note" stored, the result is "Sheet1": the blanks left before the cut are
  // trimmed as well.
  std::string value = ini.ReadValue(kExcelSection, key);
  const std::size_t semicolon = Big5Find(value, ";");
  if (semicolon != std::string::npos) value.resize(semicolon);
  return Trim(value);
}

// ReadReportExcelSettings compares these words without regard to case; change them in both places
// together.
const char* ExcelSwitchText(bool on) { return on ? "Yes" : "No"; }

}  // namespace

std::string ReportOrderLine(const std::string& sortColumn, int kind, const ReportSortDirections& directions) {
  if (kind == 3) return "Order By `FileName`";
  const TableDef* registry = TableCatalogue().Find("FileMgr");
  // The column name goes into the SQL text itself and cannot be a parameter, so it must be a valid
  // identifier and a field of the catalogued registry. Anything else, an empty name included,
  // sorts by Customer.
  const std::string column =
      registry && IsValidIdentifier(sortColumn) && registry->FindField(sortColumn) ? sortColumn : "Customer";
  std::string line = "Order By " + BackquoteFieldList(column);
  // Many rows can share one date, so AppNo orders the rows within it. CreateDate descending gives
  // "Order By `CreateDate` desc, `AppNo`"; the "desc" covers the date alone and AppNo still
  // ascends.
  if (SameName(column, "CreateDate"))
    line += directions.CreateDateDescending ? " desc, `AppNo`" : ", `AppNo`";
  if (SameName(column, "AppDate")) line += directions.AppDateDescending ? " desc, `AppNo`" : ", `AppNo`";
  if (SameName(column, "AppNo") && directions.AppNoDescending) line += " desc";
  return line;
}

void SetReportOrder(Query& query, const std::string& orderLine) {
  std::vector<std::string> lines = QueryLines(query.SQL());
  // Only the last line is tested. Dropping it before the append keeps repeated calls from stacking
  // up order lines.
  if (!lines.empty() && StartsWithOrder(lines.back())) lines.pop_back();
  lines.push_back(orderLine);
  query.SetSQL(JoinQueryLines(lines));
}

bool DropSelectedRowsLine(Query& query) {
  std::vector<std::string> lines = QueryLines(query.SQL());
  // Starts at the second line, since the first holds the select itself. Only the first match is
  // removed.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // Backquotes are removed so that both spellings of FileName match. The Big5 routine is needed
    // because the backquote's byte can also be the second byte of a Chinese character.
    const std::string text = Big5ReplaceAll(lines[i], "`", "");
    if (text.find("(FileName in (") == std::string::npos) continue;
    // The first condition line carries the "Where".
    if (i == 1 && i + 1 < lines.size() && TrimLeft(lines[i]).rfind("Where", 0) == 0) {
      // The next condition takes over the "Where" by losing its first word: "And (`Customer` =
      // :C)" becomes "Where (`Customer` = :C)". If an order line follows instead, there is no
      // other condition and the "Where" goes away with the erased line.
      const std::string next = TrimLeft(lines[i + 1]);
      const std::size_t word = next.find(' ');
      if (!StartsWithOrder(next) && word != std::string::npos) lines[i + 1] = "Where" + next.substr(word);
    }
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    query.SetSQL(JoinQueryLines(lines));
    return true;
  }
  return false;
}

QuerySnapshot TakeQuerySnapshot(Query& query) { return {query.SQL(), query.Params()}; }

void RestoreQuerySnapshot(Query& query, const QuerySnapshot& snapshot) {
  // The text goes first because the loop below walks the parameters that belong to the restored
  // SQL. They are matched by name, not by position, and one without a kept value stays cleared.
  query.SetSQL(snapshot.Sql);
  for (Param& param : query.Params()) {
    param.Clear();
    for (const Param& kept : snapshot.Params)
      if (SameName(kept.Name(), param.Name())) param.SetValue(kept.Value());
  }
}

std::string ProposeReportExportFile(const std::string& exportFolder, int kind,
                                    const std::string& reportName) {
  // An empty export folder leaves a bare file name without a path.
  std::string stem = exportFolder.empty() ? std::string() : AddPathBackslash(exportFolder);
  if (kind == kReportKindTobacco || kind == kReportKindUser) {
    // The backslash is also a possible second byte of a Big5 character, so a plain byte
    // replacement could damage a Chinese report name.
    std::string name = Trim(reportName);
    if (name.empty()) name = "User";
    // A report's name becomes part of a file name in the export folder.
    name = Big5ReplaceAll(Big5ReplaceAll(name, "/", "_"), "\\", "_");
    stem += "VYR" + name;
  } else {
    // Kind 3 gives "VYRFR04", kind 8 "VYRFR09" and the workbook export, kind -1, "VYRFR00".
    stem += "VYRFR" + std::string(kind + 1 < 10 ? "0" : "") + std::to_string(kind + 1);
  }
  stem += "_" + FormatDateTimeGeneral("yyyymmdd", Today());
  for (int n = 1; n <= 99; ++n) {
    const std::string path = stem + (n < 10 ? "0" : "") + std::to_string(n) + ".TXT";
    if (!LocalFileExists(path)) return path;
  }
  // With all 99 numbers taken the path returned names an existing file.
  return stem + "99.TXT";
}

namespace {

void CreateReportDefinitionTables(Database& db) {
  for (const char* table : {"FileRepM", "FileRepX"})
    if (!db.TableExists(table)) db.CreateTable(*TableCatalogue().Find(table));
}

// The four grid columns a FileRepX of an older program lacks; true when
// they were added.
bool AddFileRepXGridColumns(Database& db) {
  // Both catalogue lookups are dereferenced unchecked: FileRepX and the four column names below
  // must stay in the catalogue.
  const TableDef& catalogued = *TableCatalogue().Find("FileRepX");
  const TableInfo& info = db.Describe("FileRepX");
  std::vector<FieldDef> missing;
  for (const char* column : {"TitleRow", "TitleColumn", "DataRow", "DataColumn"})
    if (info.FieldIndex(column) < 0) missing.push_back(*catalogued.FindField(column));
  // A table that already has all four columns is not altered, which makes the call repeatable on
  // each opening.
  if (missing.empty()) return false;
  db.AddColumns("FileRepX", missing);
  db.ForgetSchema();
  return true;
}

// The copy of the local database kept for the data rescue, when there is
// one: it carries the same report tables.
std::shared_ptr<Database> RepairCopy() {
  // Null stands for "no copy to maintain": another database mode, no database path, no Repair
  // folder, or a folder that cannot be opened as a database.
  if (Global.DatabaseMode != 2 || Global.DatabasePath.empty()) return nullptr;
  const std::string folder = AddPathBackslash(Global.DatabasePath) + "Repair" + kPathDelim;
  if (!FolderExists(folder)) return nullptr;
  try {
    return FindDatabase(folder);
  } catch (const DbError&) {
    return nullptr;
  }
}

}  // namespace

void EnsureReportDefinitionTables() {
  std::shared_ptr<Database> repair = RepairCopy();
  bool added = false;
  try {
    std::shared_ptr<Database> db = FindDatabase(MainDatabaseName());
    CreateReportDefinitionTables(*db);
    // Stays false when anything above or in this call throws, and the copy below then gets no new
    // columns.
    added = AddFileRepXGridColumns(*db);
  } catch (const DbError& error) {
    // The chooser opens all the same. On the shared database the user is
    // told why the user reports list nothing; the local tables stay quiet.
    if (Global.DatabaseMode == 1) ShowDBEngineError("TPrintFileMgrFrm.FormCreate", error);
  }
  // Runs even after the main database failed. The copy gains the grid columns only in the run that
  // added them to the main table, and its own errors are dropped.
  if (!repair) return;
  try {
    CreateReportDefinitionTables(*repair);
    if (added) AddFileRepXGridColumns(*repair);
  } catch (const DbError&) {
  }
}

std::vector<std::string> UserReportNames() {
  std::vector<std::string> names;
  try {
    Table reports("FileRepM", MainDatabaseName());
    reports.Open();
    // An error part way through keeps the names read so far; a missing table gives an empty list.
    for (reports.First(); !reports.Eof(); reports.Next())
      names.push_back(reports.FieldByName("ReportName").AsString());
  } catch (const DbError&) {
  }
  return names;
}

UserReportDefinition ReadUserReport(const std::string& reportName) {
  UserReportDefinition report;
  try {
    Query row(MainDatabaseName());
    row.SetSQL("Select * From `FileRepM` Where (`ReportName` = :Name)");
    row.ParamByName("Name").SetAsString(reportName);
    row.Open();
    // Found stays false here and when the query cannot be opened, with the struct's defaults in
    // the other fields.
    if (row.IsEmpty()) return report;
    report.Found = true;
    report.CustomFields = row.FieldByName("AutoSetPos").AsBoolean();
    report.Settings = row.FieldByName("SQL").AsString();
    report.SortField = Trim(row.FieldByName("SortField").AsString());
    // A null SortMode means ascending, the same as the struct's default.
    report.SortAscending = row.FieldByName("SortMode").IsNull() || row.FieldByName("SortMode").AsBoolean();
  } catch (const DbError&) {
  }
  return report;
}

bool StoreUserReportSettings(const std::string& reportName, const std::string& settings) {
  try {
    Query row(MainDatabaseName());
    // Must be set before Open, as the row is edited through the query's own result.
    row.SetRequestLive(true);
    row.SetSQL("Select * From `FileRepM` Where (`ReportName` = :Name)");
    row.ParamByName("Name").SetAsString(reportName);
    row.Open();
    if (row.IsEmpty()) return false;
    row.Edit();
    try {
      row.FieldByName("SQL").SetAsString(settings);
      row.Post();
    } catch (const DbError&) {
      // Abandons the pending edit before the query is destroyed.
      row.Cancel();
      return false;
    }
    return true;
  } catch (const DbError&) {
    return false;
  }
}

ReportExcelSettings ReadReportExcelSettings(const std::string& settings) {
  const IniFile ini = IniFile::FromText(settings);
  ReportExcelSettings excel;
  excel.TemplateFile = ExcelValue(ini, "ExcelTempFile");
  excel.SheetName = ExcelValue(ini, "ExcelSheetName");
  excel.OutputPattern = ExcelValue(ini, "OutExcelFile");
  excel.DataField = ExcelValue(ini, "ExcelDataField");
  excel.OutputFile = ExcelValue(ini, "ExcelOutFile");
  // ByField, FieldNames and OldMethod are on only for "YES", so a missing key means off.
  // NoTemplate is the reverse: only "NO" turns it off.
  excel.ByField = Big5SameText(ExcelValue(ini, "ExcelByField"), "YES");
  excel.NoTemplate = !Big5SameText(ExcelValue(ini, "ExcelUseTemp"), "NO");
  excel.FieldNames = Big5SameText(ExcelValue(ini, "ExcelOutHead"), "YES");
  excel.OldMethod = Big5SameText(ExcelValue(ini, "ExcelOldMethod"), "YES");
  return excel;
}

std::string WriteReportExcelSettings(const std::string& settings, const ReportExcelSettings& excel) {
  // Starts from the existing text so that the report's other settings survive; only the nine
  // ToExcel keys are written.
  IniFile ini = IniFile::FromText(settings);
  ini.WriteValue(kExcelSection, "ExcelTempFile", excel.TemplateFile);
  ini.WriteValue(kExcelSection, "ExcelSheetName", excel.SheetName);
  ini.WriteValue(kExcelSection, "OutExcelFile", excel.OutputPattern);
  ini.WriteValue(kExcelSection, "ExcelDataField", excel.DataField);
  ini.WriteValue(kExcelSection, "ExcelOutFile", excel.OutputFile);
  ini.WriteValue(kExcelSection, "ExcelByField", ExcelSwitchText(excel.ByField));
  ini.WriteValue(kExcelSection, "ExcelUseTemp", ExcelSwitchText(excel.NoTemplate));
  ini.WriteValue(kExcelSection, "ExcelOutHead", ExcelSwitchText(excel.FieldNames));
  ini.WriteValue(kExcelSection, "ExcelOldMethod", ExcelSwitchText(excel.OldMethod));
  return ini.Text();
}

}  // namespace vyr
