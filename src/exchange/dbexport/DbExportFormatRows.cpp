/*
 * Reads, checks and writes the field rows of export formats, kept in one table for header formats
 * and another for item formats and identified by Code and SEQ. Rows are read into
 * DbExportFormatRow by query and written through Table with FillExportFormatRow, which posting and
 * copying share. Posting a row compares its key mark only with the row before it;
 * CheckDbExportKeyRows goes over a whole item format afterwards. Copying, renaming and that last
 * pass change several rows and so run in a transaction, while single-row changes do not.
 */
#include "exchange/dbexport/DbExportFormatRows.h"

#include "common/db/ExportFormatRowChecks.h"
#include "common/db/SeqNumbers.h"
#include "common/db/TableRoutines.h"
#include "exchange/dbexport/ExportFormatFields.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

DbExportFormatRow DbExportRowOf(DataSet& source, bool items) {
  DbExportFormatRow row;
  // A null SEQ leaves the optional empty instead of turning into 0, so callers can tell a missing
  // number from a real one.
  if (!source.FieldByName("SEQ").IsNull()) row.SEQ = static_cast<int>(source.FieldByName("SEQ").AsInteger());
  row.DataType = source.FieldByName("DataType").AsString();
  row.DataFrom = source.FieldByName("DataFrom").AsString();
  row.Condition = source.FieldByName("Condition").AsString();
  row.Line = static_cast<int>(source.FieldByName("Line").AsInteger());
  row.StartPos = static_cast<int>(source.FieldByName("StartPos").AsInteger());
  row.DataLen = static_cast<int>(source.FieldByName("DataLen").AsInteger());
  row.ShowName = source.FieldByName("ShowName").AsString();
  row.FieldName = source.FieldByName("FieldName").AsString();
  row.FieldType = source.FieldByName("FieldType").AsString();
  row.FieldLength = static_cast<int>(source.FieldByName("FieldLength").AsInteger());
  row.Key = ReadFormatFlag(source.FieldByName("Key").AsString());
  row.Note = source.FieldByName("Note").AsString();
  // These two columns are read for item formats only; header rows keep the struct's defaults.
  // Anything but "T" in DelKey, blank included, becomes "F", so later comparisons meet just two
  // values.
  if (items) {
    row.DelKey = Trim(source.FieldByName("DelKey").AsString()) == "T" ? "T" : "F";
    row.Precision = static_cast<int>(source.FieldByName("Precision").AsInteger());
  }
  return row;
}

// Values are bound as text, while table names must already stand in sql, since a parameter cannot
// name a table.
void ExecFormatStatement(const std::string& sql,
                         const std::vector<std::pair<std::string, std::string>>& params) {
  Query statement("");
  statement.SetSQL(sql);
  for (const auto& [name, value] : params) statement.ParamByName(name).SetAsString(value);
  statement.ExecSQL();
}

bool FormatHasRows(bool items, const std::string& code) {
  Query count("");
  count.SetSQL(std::string("Select Count(*) As `N` From `") + DbExportFormatTable(items) +
               "` Where `Code` = :Code");
  count.ParamByName("Code").SetAsString(code);
  count.Open();
  // Count(*) without grouping gives one row even when nothing matches, so no Eof test is needed.
  return count.FieldByName("N").AsInteger() > 0;
}

}  // namespace

const char* DbExportFormatTable(bool items) { return items ? "JRWBody" : "JRWForm"; }

std::vector<DbExportFormatRow> ReadDbExportFormatRows(bool items, const std::string& code) {
  Query rows("");
  rows.SetSQL(std::string("Select * From `") + DbExportFormatTable(items) +
              "` Where `Code` = :Code Order By `SEQ`");
  rows.ParamByName("Code").SetAsString(code);
  rows.Open();
  std::vector<DbExportFormatRow> result;
  while (!rows.Eof()) {
    result.push_back(DbExportRowOf(rows, items));
    rows.Next();
  }
  return result;
}

FormatRowPost PostDbExportFormatRow(bool items, const std::string& code, int dbType,
                                    const std::optional<int>& originalSeq, DbExportFormatRow& row,
                                    std::string& message) {
  message.clear();
  const ExportFormatRowCheck check =
      CheckExportFormatRow(items, dbType, row.FieldName, row.FieldType, row.FieldLength);
  // A row that fails the check ends in one of two ways: with a message it is refused and the user
  // can be told why, without one it is dropped silently. Nothing has been written in either case.
  if (!check.Keep) {
    message = check.Message;
    return check.Message.empty() ? FormatRowPost::Dropped : FormatRowPost::Refused;
  }
  // Must come before the key check, which dereferences SEQ.
  if (!row.SEQ) {
    message = "序號不可空白 !"_b5;
    return FormatRowPost::Refused;
  }
  // DelKey has a meaning only on a key row, so it is reset along with a missing key mark.
  if (items && !row.Key) row.DelKey = "F";
  // A key mark must follow a key row (or stand first).
  if (row.Key) {
    // Descending order puts the nearest lower SEQ first, and only that row is read. With rows 10
    // (key) and 20 (no key), a new key row 30 is compared with 20 and loses its mark.
    Query before("");
    before.SetSQL(std::string("Select `Key` From `") + DbExportFormatTable(items) +
                  "` Where `Code` = :Code And `SEQ` < :SEQ Order By `SEQ` Desc");
    before.ParamByName("Code").SetAsString(code);
    before.ParamByName("SEQ").SetAsInteger(*row.SEQ);
    before.Open();
    if (KeyMarkBreaksRun(!before.Eof(), !before.Eof() && ReadFormatFlag(before.FieldByName("Key").AsString()),
                         true)) {
      // The row is the caller's own, so the caller sees the mark cleared even though the post goes
      // on and may still fail.
      row.Key = false;
      row.DelKey = "F";
    }
  }
  Table table(DbExportFormatTable(items));
  try {
    table.Open();
    if (originalSeq) {
      // The search uses the number the row had before editing, so changing SEQ 20 to 25 alters row
      // 20 and does not add a second one. If that row has gone in the meantime, the edited values
      // are appended as a new row.
      if (!table.FindKey({Variant(code), Variant(*originalSeq)})) {
        table.Append();
      } else {
        table.Edit();
      }
    } else {
      table.Append();
    }
    FillExportFormatRow(table, items, code, row);
    table.Post();
  } catch (const DbError& error) {
    // Discards a record left half edited. In the Browse and Inactive states there is none to
    // cancel.
    if (table.State() != DataSetState::Browse && table.State() != DataSetState::Inactive) table.Cancel();
    // A taken number gets its own result, so the caller can tell it from other database errors,
    // which pass on their own text.
    if (error.Kind() == DbErrorKind::KeyViolation) {
      message = "這個序號的資料已經存在 !"_b5;
      return FormatRowPost::DuplicateSeq;
    }
    message = error.what();
    return FormatRowPost::Refused;
  }
  return FormatRowPost::Posted;
}

void DeleteDbExportFormatRow(bool items, const std::string& code, int seq) {
  Query statement("");
  statement.SetSQL(std::string("Delete From `") + DbExportFormatTable(items) +
                   "` Where `Code` = :Code And `SEQ` = :SEQ");
  statement.ParamByName("Code").SetAsString(code);
  statement.ParamByName("SEQ").SetAsInteger(seq);
  statement.ExecSQL();
}

// Works out a number for a row to be inserted at seq, or after the last row when seq is empty. A
// format without rows starts at 10; otherwise the last row's number completes the key, which works
// because the rows are read in SEQ order.
int ProposeDbExportFormatSeq(bool items, const std::string& code, const std::optional<int>& seq) {
  Table table(DbExportFormatTable(items));
  table.Open();
  FilterParams params{{"Code", Variant(code)}};
  std::vector<Variant> key{Variant(code), seq ? Variant(*seq) : Variant()};
  if (!seq) {
    // At the end: the proposal after the last row.
    const std::vector<DbExportFormatRow> rows = ReadDbExportFormatRows(items, code);
    if (rows.empty() || !rows.back().SEQ) return 10;
    key[1] = Variant(*rows.back().SEQ);
  }
  return GetInsertSeqAtKey(table, "Code = :Code", "Code;SEQ", key, params);
}

void DeleteDbExportFormatRows(bool items, const std::string& code) {
  ExecFormatStatement(std::string("Delete From `") + DbExportFormatTable(items) + "` Where `Code` = :Code",
                      {{"Code", code}});
}

bool CopyDbExportFormatRows(bool items, const std::string& from, const std::string& to) {
  // Never merges into an existing format. Copying a code that has rows onto itself is refused here
  // too, while a source without rows returns true with nothing written.
  if (FormatHasRows(items, to)) return false;
  const std::vector<DbExportFormatRow> rows = ReadDbExportFormatRows(items, from);
  // One transaction for the whole loop, so a failure partway does not leave the new code with only
  // some of its rows.
  FindDatabase(MainDatabaseName())->RunInTransaction([&] {
    Table table(DbExportFormatTable(items));
    table.Open();
    for (const DbExportFormatRow& row : rows) {
      table.Append();
      FillExportFormatRow(table, items, to, row);
      table.Post();
    }
  });
  return true;
}

bool RenameDbExportFormatRows(bool items, const std::string& from, const std::string& to) {
  // Must come before the next test, which would find the format's own rows and refuse an unchanged
  // code.
  if (from == to) return true;
  if (FormatHasRows(items, to)) return false;
  FindDatabase(MainDatabaseName())->RunInTransaction([&] {
    ExecFormatStatement(
        std::string("Update `") + DbExportFormatTable(items) + "` Set `Code` = :To Where `Code` = :From",
        {{"To", to}, {"From", from}});
  });
  return true;
}

bool CheckDbExportKeyRows(const std::string& code, std::string& warning) {
  std::vector<DbExportFormatRow> rows = ReadDbExportFormatRows(true, code);
  std::vector<ExportKeyRow> keys;
  // keys[i] describes rows[i], and the loop below depends on the mending keeping that order and
  // count.
  for (const DbExportFormatRow& row : rows) keys.push_back({row.Key, row.DelKey});
  // False means the marks needed no change and nothing is written; true means they were mended,
  // with warning filled for the caller to show.
  if (!MendKeyRunsAtExit(keys, warning)) return false;
  FindDatabase(MainDatabaseName())->RunInTransaction([&] {
    Table table("JRWBody");
    table.Open();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // Only rows whose marks changed are written. One without a number, or deleted since the
      // read, cannot be located and is passed over.
      if (keys[i].Key == rows[i].Key && keys[i].DelKey == rows[i].DelKey) continue;
      if (!rows[i].SEQ || !table.FindKey({Variant(code), Variant(*rows[i].SEQ)})) continue;
      table.Edit();
      table.FieldByName("Key").SetAsBoolean(keys[i].Key);
      table.FieldByName("DelKey").SetAsString(keys[i].DelKey);
      table.Post();
    }
  });
  return true;
}

}  // namespace vyr
