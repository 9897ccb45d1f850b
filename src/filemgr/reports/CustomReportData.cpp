/*
 * Keeps FileXRep in step with the registry rows a report's query selects and points that query at
 * the copy. PrepareCustomReportData reads the report definition, has RefreshFileXRepFromQuery
 * update the copy, then rewrites the table name in the query. The refresh must come first, because
 * it reads the registry through the query's original text. It handles one row at a time: copy the
 * columns, refill the custom ones from the data file if needed, apply the formulas in order, post.
 * FilePath, FileName and OPName together identify a row throughout.
 */
#include "filemgr/reports/CustomReportData.h"

#include <cmath>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/WorkFolders.h"
#include "common/db/SqlTexts.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/files/FileTests.h"
#include "common/formulas/ConditionEvaluator.h"
#include "common/formulas/MathExpression.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "filemgr/FieldCaptions.h"
#include "filemgr/reports/ReportChooser.h"
#include "filemgr/reports/ReportFilter.h"
#include "formats/datasave/DataSaveServices.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

constexpr double kFormulaZero = 1e-10;

// The text between the first "[" and the first "]" after it, trimmed.
std::string BracketName(const std::string& text) {
  const std::size_t open = text.find('[');
  if (open == std::string::npos) return {};
  const std::size_t close = text.find(']', open);
  if (close == std::string::npos) return {};
  return Trim(std::string_view(text).substr(open + 1, close - open - 1));
}

std::string FormulaUnquoted(const std::string& text) {
  // Only a matching pair is removed: 'ABC' gives ABC, while a quote on one side alone stays. The
  // length test keeps a lone quote character from counting as both ends.
  if (text.size() >= 2 && (text.front() == '\'' || text.front() == '"') && text.back() == text.front())
    return text.substr(1, text.size() - 2);
  return text;
}

// The THEN or ELSE part an IF formula takes on the row; empty when the
// condition decides nothing.
std::string DecideIf(DataSet& row, const std::string& condition, const std::string& thenPart,
                     const std::string& elsePart) {
  // The two-character operators are tried first; otherwise "[Qty] >= 5" would be cut at ">" and
  // leave "= 5" as the value.
  static const char* const ops[] = {">=", "<=", "<>", "==", "!=", ">", "<", "="};
  std::string op;
  std::size_t at = std::string::npos;
  for (const char* candidate : ops) {
    at = Big5Find(condition, candidate);
    if (at != std::string::npos) {
      op = candidate;
      break;
    }
  }
  if (op.empty()) return {};
  const std::string column = BracketName(Trim(condition.substr(0, at)));
  const std::string right = Trim(condition.substr(at + op.size()));
  Field* field = column.empty() ? nullptr : row.FindField(column);
  if (!field) return {};
  // A quoted right side makes "=" a text comparison, so [SeaAir] = 'S' compares strings. Unquoted
  // it compares numbers, as "<>" does in either case.
  if (op == "=" && (right.find('\'') != std::string::npos || right.find('"') != std::string::npos)) op = "==";
  try {
    if (op == "==" || op == "!=") {
      const bool equal = field->AsString() == FormulaUnquoted(right);
      return equal == (op == "==") ? thenPart : elsePart;
    }
    double value = 0;
    if (!TryTextToFloat(right, value)) return {};
    const double x = field->AsFloat();
    bool holds = false;
    if (op == ">=") holds = x >= value;
    if (op == "<=") holds = x <= value;
    if (op == "<>") holds = x != value;
    if (op == ">") holds = x > value;
    if (op == "<") holds = x < value;
    if (op == "=") holds = x == value;
    return holds ? thenPart : elsePart;
  } catch (const DbError&) {
    return {};
  }
}

std::string FormulaValueText(DataSet& row, const std::string& name) {
  Field* field = row.FindField(name);
  // Missing, blank and unreadable columns all count as "0", so the expression around them can
  // still be evaluated.
  if (!field) return "0";
  try {
    const std::string text = Trim(field->AsString());
    return text.empty() ? "0" : text;
  } catch (const DbError&) {
    return "0";
  }
}

// The column a condition line of the registry's filter tests: the word after
// its first "(" (a second "(" and backquotes dropped).
std::string ConditionColumn(const std::string& line) {
  // For "and ((`Times` > 3)" the text after the first "(" becomes "(Times > 3)", is cut at the
  // blank to "(Times" and loses its bracket, giving "Times".
  const std::size_t open = line.find('(');
  if (open == std::string::npos) return {};
  std::string rest = Trim(Big5ReplaceAll(line.substr(open + 1), "`", ""));
  const std::size_t blank = rest.find(' ');
  if (blank != std::string::npos) rest.resize(blank);
  if (!rest.empty() && rest[0] == '(') rest.erase(0, 1);
  return rest;
}

bool StartsWithWord(const std::string& line, const char* word) {
  const std::string head = Big5UpperCase(TrimLeft(line));
  return head.rfind(word, 0) == 0;
}

// After lines were dropped, the first condition line opens with "Where" and
// no other does.
void MendWhere(std::vector<std::string>& lines) {
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string text = TrimLeft(lines[i]);
    if (StartsWithWord(text, "ORDER")) continue;
    const bool where = StartsWithWord(text, "WHERE");
    if (i == 1 && !where) {
      const std::size_t word = text.find(' ');
      lines[i] = "Where" + (word == std::string::npos ? " " + text : text.substr(word));
    } else if (i > 1 && where) {
      lines[i] = "  and" + text.substr(5);
    }
  }
}

// The registry's table name written in the text, replaced once.
std::string RedirectToReportData(const std::string& sql) {
  for (const char* name : {"`FileMgr`", "FileMgr"}) {
    const std::size_t at = sql.find(name);
    if (at == std::string::npos) continue;
    const bool quoted = name[0] == '`';
    return sql.substr(0, at) + (quoted ? "`FileXRep`" : "FileXRep") +
           sql.substr(at + std::string(name).size());
  }
  return sql;
}

void CopyQueryParams(Query& from, Query& into) {
  // The loop goes by the target's parameters, since conditions may have been dropped from its
  // text. Values whose parameter is gone are passed over, and a parameter without a namesake keeps
  // what it has.
  for (Param& param : into.Params())
    for (const Param& source : from.Params())
      if (SameName(source.Name(), param.Name())) param.SetValue(source.Value());
}

int ColumnSize(DataSet& data, const char* name) {
  Field* field = data.FindField(name);
  return field ? field->Size() : -1;
}

// Reads the data file into the secondary work folder and fills the row's
// custom columns from it.
void ReadDataFileIntoRow(DataSet& row, const std::string& path) {
  // The folder is prepared before the reading and again after it. The data file is read only if
  // the work tables could be made, and without an installed FillRecordFromDBD the row stays
  // unchanged.
  const std::string work = Global.WorkSourcePath;
  PrepareWorkFolder(work);
  if (MakeWorkTables(work, false, false) && ReadDBDToFolder(path, work, false, false)) {
    const auto& fill = InstalledDataSaveServices().FillRecordFromDBD;
    if (fill) fill(row, work, false);
  }
  PrepareWorkFolder(work);
}

void ShowProgress(const ReportProgress& progress, const std::string& text) {
  if (progress.Show) progress.Show(text);
}
bool Stopped(const ReportProgress& progress) { return progress.Stopped && progress.Stopped(); }

void BindKey(Query& query, const std::string& path, const std::string& name, const std::string& op) {
  query.ParamByName("kFP").SetAsString(path);
  query.ParamByName("kFN").SetAsString(name);
  query.ParamByName("kOP").SetAsString(op);
}

void DeleteReportRow(const std::string& path, const std::string& name, const std::string& op) {
  Query remove(MainDatabaseName());
  remove.SetSQL(
      "Delete From `FileXRep` Where (`FilePath` = :kFP) and (`FileName` = :kFN) and (`OPName` = :kOP)");
  BindKey(remove, path, name, op);
  remove.ExecSQL();
}

void ReportOpenFailure(const DbError& error, const std::string& sql) {
  ShowMessageBox("開啟資料庫時發生錯誤 !\r\n"_b5 + error.what() + "\r\n\r\n" + sql, mtError, mbOK);
}

// Copies the query's row into the report row and refreshes its custom part.
void FillReportRow(DataSet& data, DataSet& report, const std::vector<std::string>& formulas, bool reread) {
  for (int i = 0; i < data.FieldCount(); ++i) {
    Field& source = data.Fields(i);
    Field* into = report.FindField(source.FieldName());
    if (!into) continue;
    try {
      into->SetValue(source.Value());
    } catch (const DbError&) {
      // A column of another type or width stays as it was.
    }
  }
  const std::string path = DBDFilePathOf(AddPathBackslash(data.FieldByName("FilePath").AsString()),
                                         data.FieldByName("FileName").AsString());
  // A row whose data file is gone keeps the registry values just copied; its custom columns are
  // neither refilled nor computed.
  if (!LocalFileExists(path)) return;
  try {
    Field* last = report.FindField("LastTime");
    // An empty LastTime counts as 0, so the file is taken as newer and gets read. Equal times lead
    // to a reading too.
    const double lastTime = last && !last->IsNull() ? last->AsDateTime() : 0;
    if (reread || FileChangeTime(path) >= lastTime) {
      ReadDataFileIntoRow(report, path);
      // The custom columns have just been refilled, so formulas that read their own target may
      // run; the other branch leaves those out.
      ApplyReportFormulas(report, formulas, true);
    } else {
      ApplyReportFormulas(report, formulas, false);
    }
  } catch (const DbError&) {
    // What cannot be read keeps what the last reading stored.
  }
}

}  // namespace

std::vector<std::string> ReportFormulas(const std::string& settings) {
  std::vector<std::string> formulas;
  bool inside = false;
  // A line such as "F1=[Total]=[Qty]*2" yields "[Total]=[Qty]*2", as only the text up to the first
  // "=" goes. Lines without "=" are skipped.
  for (const std::string& line : QueryLines(settings)) {
    const std::string text = Trim(line);
    if (!inside) {
      inside = Big5SameText(text, "[Formular]");
      continue;
    }
    // A formula line needs its key and "=" in front: written directly as "[Total]=...", it would
    // end the section here.
    if (!text.empty() && text[0] == '[') break;
    const std::size_t equal = line.find('=');
    if (equal != std::string::npos) formulas.push_back(Trim(line.substr(equal + 1)));
  }
  return formulas;
}

void ApplyReportFormula(DataSet& row, const std::string& formula, bool reread) {
  std::string text = Trim(formula);
  std::string condition, thenPart, elsePart;
  std::string head = Big5UpperCase(text);
  if (!head.empty() && (head[0] == '@' || head[0] == '$')) head.erase(0, 1);
  // A leading "@" or "$" is dropped only for this test. A blank or "[" must follow IF, so that a
  // word merely starting with these letters is not taken for a condition.
  if (head.rfind("IF", 0) == 0 && head.size() > 2 && (head[2] == ' ' || head[2] == '[')) {
    if (!SplitIfThenElse(text, condition, thenPart, elsePart)) return;
    // From here the chosen part is handled like a plain formula; an empty one has no "=" and ends
    // at the next test.
    text = Trim(DecideIf(row, condition, thenPart, elsePart));
  }
  const std::size_t equal = text.find('=');
  if (equal == std::string::npos) return;
  const std::string target = BracketName(text.substr(0, equal));
  if (target.empty()) return;
  std::string expression = text.substr(equal + 1);
  // Each bracketed name is replaced by its value. With Qty 2 and Price 3, "[Qty] * [Price]"
  // becomes "2* [Price]" and then "2*3".
  for (std::size_t open = expression.find('['); open != std::string::npos; open = expression.find('[')) {
    const std::size_t close = expression.find(']', open);
    if (close == std::string::npos) break;
    const std::string name = Trim(expression.substr(open + 1, close - open - 1));
    // Repeated on every refresh, "[Total]=[Total]+[Qty]" with Qty 2 would take a stored 5 to 7 and
    // then 9. Returning here leaves the stored value alone.
    if (!reread && Big5SameText(name, target)) return;
    expression =
        Trim(expression.substr(0, open)) + FormulaValueText(row, name) + Trim(expression.substr(close + 1));
  }
  double result = EvaluateMathExpression(expression);
  // Report columns hold no negative amounts: what falls below the smallest
  // amount a report shows, a negative result included, is stored as 0.
  if (result < kFormulaZero) result = 0;
  try {
    if (Field* field = row.FindField(target)) field->SetAsFloat(result);
  } catch (const DbError&) {
  }
}

// The order of the list matters: a formula can read a column that an earlier one has just set.
void ApplyReportFormulas(DataSet& row, const std::vector<std::string>& formulas, bool reread) {
  for (const std::string& formula : formulas) ApplyReportFormula(row, formula, reread);
}

bool EnsureFileXRepTimes() {
  std::shared_ptr<Database> db = FindDatabase(MainDatabaseName());
  try {
    // An existing column ends the work here, so the registry's counts are carried over only when
    // the column is newly added.
    if (db->Describe("FileXRep").FieldIndex("Times") >= 0) return true;
    db->AddColumns("FileXRep", {FieldDef{"Times", FieldKind::Integer, 0, false}});
    db->ForgetSchema();
  } catch (const DbError&) {
    return false;
  }
  try {
    Query report(MainDatabaseName());
    report.SetRequestLive(true);
    report.SetSQL("Select * From `FileXRep`");
    report.Open();
    Query registry(MainDatabaseName());
    registry.SetSQL(
        "Select `Times` From `FileMgr` Where (`FilePath` = :kFP) and (`FileName` = :kFN) and "
        "(`OPName` = :kOP)");
    for (report.First(); !report.Eof(); report.Next()) {
      registry.Close();
      BindKey(registry, report.FieldByName("FilePath").AsString(), report.FieldByName("FileName").AsString(),
              report.FieldByName("OPName").AsString());
      registry.Open();
      if (registry.IsEmpty() || registry.FieldByName("Times").AsInteger() <= 0) continue;
      report.Edit();
      // A row that cannot be posted is cancelled so the loop can move on. The function still
      // answers true, because the column itself exists.
      try {
        report.FieldByName("Times").SetAsInteger(registry.FieldByName("Times").AsInteger());
        report.Post();
      } catch (const DbError&) {
        report.Cancel();
      }
    }
  } catch (const DbError&) {
  }
  return true;
}

void RefreshFileXRepFromQuery(Query& query, const std::vector<std::string>& formulas, bool reread,
                              const ReportProgress& progress) {
  // The report data copies only the registry's own columns: conditions on
  // anything else (the declaration registry's columns of the file manager's
  // EDI conditions) are left out of the reading.
  std::vector<std::string> lines = QueryLines(query.SQL());
  for (std::size_t i = lines.size(); i-- > 1;) {
    if (StartsWithWord(lines[i], "ORDER") || lines[i].find('(') == std::string::npos) continue;
    const std::string column = ConditionColumn(lines[i]);
    // A column whose name contains "Times" is let through even without a caption; the others need
    // one to count as registry columns.
    if (column.find("Times") == std::string::npos && !FindFileMgrFieldCaption(column))
      lines.erase(lines.begin() + i);
  }
  MendWhere(lines);
  Query data(query.DatabaseName());
  data.SetSQL(JoinQueryLines(lines));
  CopyQueryParams(query, data);
  try {
    data.Open();
  } catch (const DbError& error) {
    ReportOpenFailure(error, data.SQL());
    return;
  }
  Query report(MainDatabaseName());
  report.SetRequestLive(true);
  report.SetSQL(
      "Select * From `FileXRep` Where (`FilePath` = :kFP) and (`FileName` = :kFN) and (`OPName` = :kOP)");
  {
    // This query is opened only to learn the width of Customer in FileXRep. Differing widths bring
    // up a warning, and the copying goes on.
    Query probe(MainDatabaseName());
    probe.SetSQL("Select * From `FileXRep` Where (`FilePath` = '')");
    probe.Open();
    const int reportSize = ColumnSize(probe, "Customer"), registrySize = ColumnSize(data, "Customer");
    if (reportSize >= 0 && registrySize >= 0 && reportSize != registrySize)
      ShowMessageBox("警告 !!\r\n\r\nFileMgr 的 Customer 長度是 "_b5 + std::to_string(registrySize) +
                         "\r\nFileXRep 的 Customer 長度是 "_b5 + std::to_string(reportSize) +
                         "\r\n請將其改成一致，不然可能有些資料無法印出。"_b5,
                     mtWarning, mbOK);
  }
  int counter = 0;
  // Local tables count their rows at once; the shared server's count would
  // cost a second pass, so its label shows the counter alone.
  const std::string ofRows =
      Global.DatabaseMode == 1 ? std::string() : "/" + std::to_string(data.RecordCount());
  for (data.First(); !data.Eof() && !Stopped(progress); data.Next()) {
    const std::string path = data.FieldByName("FilePath").AsString();
    const std::string name = data.FieldByName("FileName").AsString();
    const std::string op = data.FieldByName("OPName").AsString();
    ShowProgress(progress,
                 LocalizeWording("讀取 ("_b5) + std::to_string(++counter) + ofRows + ") " + path + name);
    // The first attempt edits the row found under the key or appends a new one. If posting fails,
    // the row is cancelled and deleted, so the second attempt finds none and appends. After a
    // second failure the loop goes on with the next row.
    for (int attempt = 0; attempt < 2; ++attempt) {
      report.Close();
      BindKey(report, path, name, op);
      report.Open();
      if (report.IsEmpty())
        report.Append();
      else
        report.Edit();
      FillReportRow(data, report, formulas, reread);
      try {
        report.Post();
        break;
      } catch (const DbError&) {
        report.Cancel();
        // A row that cannot be written over is written anew once.
        if (attempt == 0) {
          try {
            DeleteReportRow(path, name, op);
          } catch (const DbError&) {
          }
        }
      }
    }
  }
  // Rows posted before a stop stay in FileXRep, but the removal of stale rows below is left out.
  if (Stopped(progress)) return;

  // Rows the report's own condition selects in the report data but the
  // registry no longer lists.
  Query check(MainDatabaseName());
  // The query itself was not changed, so the conditions left out of data are still tested here.
  check.SetSQL(RedirectToReportData(query.SQL()));
  CopyQueryParams(query, check);
  // Both counts start equal: if the check query cannot be opened they stay at -1, and the function
  // ends at the comparison below without deleting anything.
  int checkCount = -1, dataCount = -1;
  try {
    check.Open();
    checkCount = check.RecordCount();
    dataCount = data.RecordCount();
  } catch (const DbError&) {
    if (query.SQL().find("SeaAir") != std::string::npos) {
      Query probe(MainDatabaseName());
      probe.SetSQL("Select * From `FileXRep` Where (`FilePath` = '')");
      try {
        probe.Open();
        if (!probe.FindField("SeaAir"))
          ShowMessageBox("資料庫 FileXRep 缺少 SeaAir 欄位 !"_b5, mtWarning, mbOK);
      } catch (const DbError&) {
      }
    }
  }
  if (checkCount == dataCount) return;
  int n = 0;
  for (check.First(); !check.Eof() && !Stopped(progress); check.Next()) {
    const std::string path = check.FieldByName("FilePath").AsString();
    const std::string name = check.FieldByName("FileName").AsString();
    const std::string op = check.FieldByName("OPName").AsString();
    ShowProgress(progress, LocalizeWording("檢查 ("_b5) + std::to_string(++n) + "/" +
                               std::to_string(checkCount) + ") " + path + name);
    // data still holds the registry rows of the copying pass. A row found there by its three key
    // columns stays; otherwise it is deleted.
    if (data.Locate("FilePath;FileName;OPName", {Variant(path), Variant(name), Variant(op)})) continue;
    DeleteReportRow(path, name, op);
  }
}

PreparedReportData PrepareCustomReportData(const std::string& reportName, Query& query, bool reread,
                                           const ReportProgress& progress) {
  PreparedReportData prepared;
  const UserReportDefinition report = ReadUserReport(reportName);
  if (!report.Found) return prepared;
  prepared.SortField = report.SortField;
  prepared.SortAscending = report.SortAscending;
  try {
    prepared.CustomFields = report.CustomFields && FindDatabase(MainDatabaseName())->TableExists("FileXRep");
  } catch (const DbError&) {
    prepared.CustomFields = false;
  }
  if (!prepared.CustomFields) return prepared;
  RefreshFileXRepFromQuery(query, ReportFormulas(report.Settings), reread, progress);
  if (query.SQL().find("FileMgr") != std::string::npos) {
    // The report's conditions may test Times, so FileXRep needs the column before the query is
    // redirected to it.
    EnsureFileXRepTimes();
    const QuerySnapshot kept = TakeQuerySnapshot(query);
    RestoreQuerySnapshot(query, {RedirectToReportData(kept.Sql), kept.Params});
  }
  return prepared;
}

}  // namespace vyr
