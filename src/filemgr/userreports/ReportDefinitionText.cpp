/*
 * Writes a report's FileRepM row and its FileRepX rows as marker and column lines, and reads such
 * lines back into the same tables. Export takes whatever columns the tables have and import finds
 * them by name, so no column list is kept here. ImportUserReportLines checks the type line and
 * then runs DefinitionReader inside one transaction. The reader goes line by line and remembers
 * the current report name, the row being filled and whether that row is an item. The name line
 * must therefore come before the blocks that belong to it.
 */
#include "filemgr/userreports/ReportDefinitionText.h"

#include <memory>

#include "common/db/TableRoutines.h"
#include "common/files/TextFiles.h"
#include "filemgr/userreports/UserReportModel.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

constexpr std::string_view kIndent = "    ";

// Booleans are written as fixed words. A null gives an empty value, which the reader skips,
// leaving the default of the new row in place.
std::string ColumnLineValue(Field& field) {
  if (field.DataType() == FieldKind::Boolean)
    return field.IsNull() ? "" : field.AsBoolean() ? "True" : "False";
  return field.AsString();
}

void AppendColumnLines(DataSet& row, std::vector<std::string>& lines) {
  for (int i = 0; i < row.FieldCount(); ++i) {
    Field& field = row.Fields(i);
    // The name travels in its own marker line, and OpenRow sets it on each row.
    if (field.FieldName() == "ReportName") continue;
    const std::string line = std::string(kIndent) + field.FieldName() + " : ";
    if (field.DataType() == FieldKind::Memo) {
      // A memo becomes one line for each of its text lines, with the column name repeated; the
      // reader joins them again.
      for (const std::string& part : SplitTextLines(field.AsString())) lines.push_back(line + part);
      continue;
    }
    lines.push_back(line + ColumnLineValue(field));
    // The break field's display column, which older installations read back.
    if (field.FieldName() == "BreakDataField")
      lines.push_back(std::string(kIndent) + "BreakDataFieldX : " + field.AsString());
  }
}

// The marker must be passed in upper case. Only the head of the line is converted, so a name after
// the marker keeps its case in the line itself. The line is not trimmed, so an indented marker
// does not match.
bool StartsWithUpper(const std::string& line, std::string_view marker) {
  return line.size() >= marker.size() &&
         Big5UpperCase(std::string_view(line).substr(0, marker.size())) == marker;
}

// A column line: false when the line has no " : ".
bool SplitColumnLine(const std::string& line, std::string& column, std::string& value) {
  // Splits at the first separator only: "    Title : a : b" gives the column "Title" and the value
  // "a : b".
  const std::size_t colon = Big5Find(line, " : ");
  if (colon == std::string::npos) return false;
  column = Trim(std::string_view(line).substr(0, colon));
  value = Trim(std::string_view(line).substr(colon + 3));
  return true;
}

// Has to run inside a transaction of the caller, because it deletes the old report before the new
// one has been read completely.
class DefinitionReader {
 public:
  explicit DefinitionReader(Database& db) : db_(db) {}

  // Throws DbError for what the database refuses; gives false with the
  // message set for a refused text.
  bool Read(const std::vector<std::string>& lines, ReportImportResult& result) {
    std::string name;
    std::unique_ptr<Query> open;
    bool item = false;
    for (const std::string& line : lines) {
      const std::string upper = Big5UpperCase(Trim(line));
      if (StartsWithUpper(line, "::REPORTNAME::")) {
        // The 14 is the length of the marker; the limit for the name is kReportNameWidth. That
        // limit is compared with the size in bytes, so a double-byte character counts as two.
        name = Trim(std::string_view(line).substr(14));
        if (name.size() > kReportNameWidth) {
          result.Error = "報表名稱 ["_b5 + name + "] 長度超過 14 個字母 !"_b5;
          return false;
        }
      } else if (upper == "::STARTTITLE::") {
        // The title block replaces a report instead of merging into it: the old row and all its
        // items go before the new row is appended. Detail blocks delete nothing and add to what
        // the title block started.
        DeleteReport(name);
        open = OpenRow("FileRepM", name);
        SetNewReportDefaults(*open);
        item = false;
        result.Reports.push_back(name);
      } else if (upper == "::STARTDETAIL::") {
        open = OpenRow("FileRepX", name);
        SetNewItemDefaults(*open);
        item = true;
      } else if ((upper == "::ENDTITLE::" || upper == "::ENDDETAIL::") && open) {
        Post(*open, item, result);
        open.reset();
      } else if (open) {
        std::string column, value;
        // Lines without a separator and empty values leave the row's defaults alone.
        // BreakDataFieldX is the extra display line that export writes, not a column to fill.
        if (!SplitColumnLine(line, column, value) || value.empty() || column == "BreakDataFieldX") continue;
        Field& field = open->FieldByName(column);
        // Lines of the same memo are appended: "a" and then "b" give "a", a line break and "b".
        // Other kinds take the last value given.
        if (field.DataType() == FieldKind::Memo && !field.IsNull())
          field.SetAsString(field.AsString() + "\r\n" + value);
        else
          field.SetAsString(value);
      }
    }
    // A text cut off inside a block would leave the report deleted.
    if (open) {
      result.Error = "報表定義檔不完整 !"_b5;
      return false;
    }
    return true;
  }

 private:
  void DeleteReport(const std::string& name) {
    Query query(db_.Name());
    for (const char* table : {"FileRepX", "FileRepM"}) {
      query.SetSQL(std::string("Delete From `") + table + "` Where (`ReportName` = :Name)");
      query.ParamByName("Name").SetAsString(name);
      query.ExecSQL();
    }
  }

  // Appends a row that exists only in the query until Post is called; destroying the query before
  // that does not store it.
  std::unique_ptr<Query> OpenRow(const char* table, const std::string& name) {
    auto query = std::make_unique<Query>(db_.Name());
    query->SetRequestLive(true);
    query->SetSQL(std::string("Select * From `") + table + "` Where (`ReportName` = :Name)");
    query->ParamByName("Name").SetAsString(name);
    query->Open();
    query->Append();
    query->FieldByName("ReportName").SetAsString(name);
    return query;
  }

  // An item that cannot be stored is left out; the report row must be.
  static void Post(Query& row, bool item, ReportImportResult& result) {
    if (!item) {
      row.Post();
      return;
    }
    try {
      row.Post();
    } catch (const DbError& error) {
      // Only a duplicate key or a missing required value costs just the one item. Other errors are
      // passed on and end the whole import. Cancel discards the pending row before the reader
      // continues.
      if (error.Kind() != DbErrorKind::KeyViolation && error.Kind() != DbErrorKind::RequiredMissing) throw;
      row.Cancel();
      ++result.ItemsLeftOut;
    }
  }

  Database& db_;
};

}  // namespace

// Items are taken without a limit on SEQ, so rows from 10000 upwards, which ReadReportItems leaves
// out, are exported as well.
std::vector<std::string> ExportUserReportLines(const std::string& reportName) {
  std::vector<std::string> lines;
  Query report(MainDatabaseName());
  report.SetSQL("Select * From `FileRepM` Where (`ReportName` = :Name)");
  report.ParamByName("Name").SetAsString(reportName);
  report.Open();
  if (report.IsEmpty()) return lines;
  lines.push_back("::Type::FileMgr");
  lines.push_back("::ReportName::" + reportName);
  lines.push_back("::StartTitle::");
  AppendColumnLines(report, lines);
  lines.push_back("::EndTitle::");
  Query items(MainDatabaseName());
  items.SetSQL("Select * From `FileRepX` Where (`ReportName` = :Name) Order By `SEQ`");
  items.ParamByName("Name").SetAsString(reportName);
  items.Open();
  for (items.First(); !items.Eof(); items.Next()) {
    lines.emplace_back();
    lines.push_back("::StartDetail::");
    AppendColumnLines(items, lines);
    lines.push_back("::EndDetail::");
  }
  return lines;
}

ReportImportResult ImportUserReportLines(const std::vector<std::string>& lines) {
  ReportImportResult result;
  std::size_t typeLine = 0;
  while (typeLine < lines.size() && !StartsWithUpper(lines[typeLine], "::TYPE::")) ++typeLine;
  // Returns with Imported false and an empty Error, by which the caller can tell a text of another
  // sort from a refused definition.
  if (typeLine == lines.size()) return result;
  if (Big5UpperCase(Trim(std::string_view(lines[typeLine]).substr(8))) != "FILEMGR") {
    result.Error = "這不是檔案管理報表的定義檔 !"_b5;
    return result;
  }
  try {
    std::shared_ptr<Database> db = FindDatabase(MainDatabaseName());
    bool read = false;
    db->RunInTransaction([&] {
      DefinitionReader reader(*db);
      read = reader.Read(lines, result);
      // A refused text is turned into an exception because a normal return would commit what was
      // already deleted and stored. The message in result.Error is set by then, so the handler
      // keeps it.
      if (!read) throw DbError(DbErrorKind::General, DbErrorCode::General, result.Error);
    });
    result.Imported = true;
  } catch (const DbError& error) {
    if (result.Error.empty()) result.Error = error.what();
    // Both were filled while reading, but the rollback has undone those reports, so they must not
    // be reported as imported.
    result.Reports.clear();
    result.ItemsLeftOut = 0;
  }
  return result;
}

}  // namespace vyr
