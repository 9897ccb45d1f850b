/*
 * Replaces the rows of code tables in the main database with those of Paradox files from a folder.
 * RefreshCodeTable runs one Refresh object per table: Run checks the request and prepares the
 * target, Load fills a staging table through FillStaging, and Swap moves the rows over. A success
 * is then recorded with its date. The two Update functions choose the tables and their order and
 * pass one report through all of them.
 */
#include "common/updates/CodeTableRefresh.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/TableRoutines.h"
#include "common/db/TableStructure.h"
#include "common/declaration/GoodsTax.h"
#include "common/files/FileHelpers.h"
#include "common/files/ReadWriteLog.h"
#include "common/text/Wording.h"
#include "common/updates/CodeTableDates.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Table.h"
#include "platform/interaction/UiPort.h"
#include "platform/legacy/ParadoxTable.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

// Columns that CCCode must have in every database mode but 2 before Run loads it.
const char* const kSecondRateFields[] = {"SecondPriceDutyRate", "SecondQTYDutyRate",
                                         "FloatSecondPriceDutyRate", "FloatSecondQTYDutyRate"};
// Written in upper case because UpdateOtherCodeTables compares them with upper-cased file names.
const char* const kTariffTables[] = {"CCCODE", "CCCODE2D", "CCCNAME", "CCENAME", "OLDCNAME"};

void ShowStatus(const std::string& big5) {
  CurrentUiPort().Progress(0, 0, Big5ToUtf8(LocalizeWording(big5)));
}

// One source value into a target field; a Boolean arriving in a text column
// is written "T" or "F".
void CopyValue(const LegacyRow& row, std::size_t index, const LegacyField& source, Field& target) {
  const LegacyValue& value = row.Values()[index];
  // A null sets nothing, so the field stays as Append left it in the new row.
  if (value.Null) return;
  const FieldKind kind = target.DataType();
  if (source.Kind == LegacyFieldKind::Boolean) {
    if (IsTextKind(kind)) {
      target.SetAsString(value.Number != 0 ? "T" : "F");
    } else {
      target.SetAsBoolean(value.Number != 0);
    }
    return;
  }
  switch (source.Kind) {
    case LegacyFieldKind::Text:
    case LegacyFieldKind::Memo:
    case LegacyFieldKind::Bytes: target.SetAsString(value.Text); return;
    case LegacyFieldKind::Integer:
    case LegacyFieldKind::Number:
      if (IsIntegerKind(kind)) {
        // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3.
        target.SetAsInteger(std::llround(value.Number));
      } else if (IsFloatKind(kind)) {
        target.SetAsFloat(value.Number);
      } else {
        target.SetAsString(row.Text(source.Name));
      }
      return;
    // For the remaining kinds the source's number is itself the date value when the target is a
    // date column; any other target gets the row's text form.
    default:
      if (IsDateKind(kind)) {
        target.SetAsDateTime(value.Number);
      } else {
        target.SetAsString(row.Text(source.Name));
      }
      return;
  }
}

// One refresh of one table, meant for a single Run: the counters start at 0 and are never reset.
// Run sets db_ before it calls Load, and the counts reach the report only when the whole refresh
// has worked.
class Refresh {
 public:
  Refresh(std::string folder, std::string tableName, CodeRefreshReport* report)
      : folder_(AddPathBackslash(folder)), table_(BaseTableName(tableName)), report_(report) {}

  bool Run();

 private:
  // Returns false so that a caller can warn and give up in one statement.
  bool Fail(const std::string& detail) {
    ShowMessageBox("更新 ["_b5 + table_ + "] 時發生錯誤 !"_b5 + "\r\n" + detail, mtWarning, mbOK);
    return false;
  }
  bool Load(LegacyTable& source);
  void FillStaging(LegacyTable& source, const std::string& staging);
  void Swap(const std::string& staging);

  std::string folder_;
  std::string table_;
  CodeRefreshReport* report_;
  std::shared_ptr<Database> db_;
  int copied_ = 0;
  int skipped_ = 0;
};

// The checks that need no change to the database come first: the file must exist, must not lie in
// the database's own folder, and must open. Only then is the target aligned, extended or created.
bool Refresh::Run() {
  ShowStatus("... 正在更新 "_b5 + table_ + " ..."_b5);
  const std::string file = FindParadoxTableFile(folder_, table_);
  if (file.empty()) return Fail("新的資料表 ["_b5 + table_ + "] 不存在。"_b5);
  // Both paths get their closing separator and are compared in upper case, so neither a missing
  // separator nor letter case hides that source and target are the same place.
  if (Global.DatabaseMode == 2 &&
      Big5UpperCase(folder_) == Big5UpperCase(AddPathBackslash(Global.DatabasePath))) {
    return Fail(
        "不可以選用目前資料庫的位置。\r\n\r\n要更新的資料庫位置和目前正在\r\n使用的資料庫位置相同。"_b5);
  }
  std::string error;
  std::unique_ptr<LegacyTable> source = OpenParadoxTable(file, error);
  if (!source) return Fail(error);

  // Marks a table made by this run, the only kind that is deleted again when loading fails.
  bool created = false;
  try {
    db_ = FindDatabase(MainDatabaseName());
    const bool existed = db_->TableExists(table_);
    if (existed) {
      bool changed = false;
      AlignTableStructure(folder_, table_, changed);
      // The alignment may have changed the columns, and Describe below has to see them as they are
      // now.
      db_->ForgetSchema();
      // The target takes the fields it lacks (where the old program replaced
      // the whole table by the package's files), so its other columns and
      // rows stay until the new rows are in.
      std::vector<FieldDef> missing;
      const TableInfo& info = db_->Describe(table_);
      for (const LegacyField& field : source->Fields()) {
        FieldDef column;
        // A field that ParadoxFieldColumn cannot turn into a column is left out; FillStaging later
        // finds no target for it and skips its values.
        if (info.FieldIndex(field.Name) < 0 && ParadoxFieldColumn(field, column)) missing.push_back(column);
      }
      if (!missing.empty()) db_->AddColumns(table_, missing);
    }
    // This comes after the package's missing columns were added and before a table would be
    // created. As complete starts from existed, an absent CCCode is refused here in these modes
    // and never reaches the creation below.
    if (SameName(table_, "CCCode") && Global.DatabaseMode != 2) {
      bool complete = existed;
      if (existed) {
        const TableInfo& info = db_->Describe(table_);
        for (const char* field : kSecondRateFields) complete = complete && info.FieldIndex(field) >= 0;
      }
      if (!complete) {
        return Fail(
            "資料表 [CCCode] 少了幾個\r\n第二欄稅率的欄位，請聯絡\r\n本公司服務人員幫您排除問題。"_b5);
      }
    }
    if (!existed) {
      if (Global.DatabaseMode == 0) {
        return Fail("在資料庫找不到資料表 ["_b5 + table_ +
                    "] !\r\n(如果您不需用到此資料表，可以忽略此訊息)"_b5);
      }
      if (!CreateMySQLTableFromParadox(folder_, table_)) return false;
      db_->ForgetSchema();
      if (!db_->TableExists(table_)) return false;
      created = true;
    }
  } catch (const std::exception& e) {
    return Fail(e.what());
  }

  // Load has already shown its warning when it returns false, so nothing more is said here, even
  // if removing the new table fails too.
  if (Load(*source)) return true;
  if (created) {
    try {
      db_->DeleteTable(table_);
    } catch (const std::exception&) {
    }
  }
  return false;
}

// Works in three stages: build and fill the staging table, swap its rows in, drop it. Up to the
// swap the target's rows are not touched, so an error in the first stage only costs the staging
// table.
bool Refresh::Load(LegacyTable& source) {
  const std::string staging = "VyrStage_" + table_;
  try {
    // A staging table may remain from a run that was cut short or could not drop it.
    if (db_->TableExists(staging)) db_->DeleteTable(staging);
    // The staging table has the target's columns and key; no secondary
    // indexes, whose names would clash with the target's.
    TableDef def = db_->Definition(table_);
    def.Name = staging;
    // The primary key stays so that a duplicate key in the source is refused when its row is
    // posted here, and is counted as skipped instead of breaking the later swap.
    std::erase_if(def.Indexes, [](const IndexDef& index) { return !index.Primary; });
    db_->CreateTable(def);
    db_->RunInTransaction([&] { FillStaging(source, staging); }, false);
  } catch (const std::exception& e) {
    try {
      if (db_->TableExists(staging)) db_->DeleteTable(staging);
    } catch (const std::exception&) {
    }
    return Fail(e.what());
  }

  // The outcome is only noted, so that the staging table is dropped on both ways before the result
  // is reported.
  bool swapped = false;
  try {
    Swap(staging);
    swapped = true;
  } catch (const std::exception&) {
  }
  try {
    // A failure here does not undo a finished swap; the next refresh of this table drops the
    // remains first.
    db_->DeleteTable(staging);
  } catch (const std::exception&) {
  }
  if (!swapped) return Fail("目前資料表 ["_b5 + table_ + "] 另有人正在使用，稍待再試。"_b5);

  // Skipped rows do not fail the refresh; one log line gives their number.
  if (skipped_ > 0) {
    LogReadWriteError("RefreshCodeTable " + table_ + ": " + std::to_string(skipped_) + " row(s) skipped",
                      false);
  }
  if (report_) {
    // Added, not assigned, so one report sums up all tables of an update.
    report_->RowsCopied += copied_;
    report_->SkippedRows += skipped_;
  }
  return true;
}

void Refresh::FillStaging(LegacyTable& source, const std::string& staging) {
  Table target(staging, MainDatabaseName());
  target.SetOpenMode(OpenMode::Exclusive);
  target.Open();
  // Target field of each source field; on the server CCCName takes only the
  // code and its name.
  const bool namesOnly = SameName(table_, "CCCName") && Global.DatabaseMode != 2;
  std::vector<Field*> fields;
  for (const LegacyField& field : source.Fields()) {
    // The list runs parallel to the source's fields, with null where a field has no place in the
    // target, so that one index serves both in the row loop.
    Field* to = target.FindField(field.Name);
    if (namesOnly && !SameName(field.Name, "CCCode") && !SameName(field.Name, "CName")) to = nullptr;
    fields.push_back(to);
  }
  const std::size_t total = source.RowCount();
  std::size_t done = 0;
  const bool read = source.ForEachRow([&](const LegacyRow& row) {
    // Reports at rows 200, 400 and so on; a table of 150 rows reports none.
    if (++done % 200 == 0)
      CurrentUiPort().Progress(static_cast<std::int64_t>(done), static_cast<std::int64_t>(total), {});
    target.Append();
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (!fields[i]) continue;
      try {
        // A value the field refuses costs only that value: the other fields are still filled and
        // the row is still posted.
        CopyValue(row, i, source.Fields()[i], *fields[i]);
      } catch (const DbError&) {
      }
    }
    try {
      target.Post();
      ++copied_;
    } catch (const DbError&) {
      // The refused row must be given up before the next Append starts a new one.
      target.Cancel();
      ++skipped_;
    }
    return true;
  });
  // Reading that broke off must not pass for a short table: the exception leaves the transaction
  // and makes Load discard the staging table.
  if (!read) throw std::runtime_error(source.LastError());
}

// One column list, taken from the staging table, serves both the INSERT and the SELECT, so values
// are matched by name even where the two tables order their columns differently.
void Refresh::Swap(const std::string& staging) {
  const TableInfo target = db_->Describe(table_);
  const TableInfo stage = db_->Describe(staging);
  const Dialect& dialect = db_->GetDialect();
  std::string columns;
  for (const FieldDef& field : stage.Fields) AppendListItem(columns, dialect.Quote(field.Name), ", ");
  // The order column has its own flag beside Fields, so it is added separately, and only when both
  // tables have it.
  if (target.HasOrderColumn && stage.HasOrderColumn) columns += ", " + dialect.Quote(kOrderColumn);
  db_->RunInTransaction([&] {
    // Emptying and inserting share one transaction, so a failed insert also brings the old rows
    // back.
    db_->EmptyTable(table_);
    db_->Conn().Execute("INSERT INTO " + dialect.Quote(target.Name) + " (" + columns + ") SELECT " + columns +
                        " FROM " + dialect.Quote(stage.Name));
  });
}

}  // namespace

std::string FindParadoxTableFile(const std::string& folder, const std::string& tableName) {
  const std::string wanted = Big5UpperCase(BaseTableName(tableName) + ".DB");
  std::error_code ec;
  // With the error code a folder that cannot be opened yields no entries instead of an exception,
  // and the result is empty.
  for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(folder), ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = FromFsPath(entry.path().filename());
    // Keeps the file's own spelling, which matters on file systems that tell letter case apart.
    if (Big5UpperCase(name) == wanted) return AddPathBackslash(folder) + name;
  }
  return {};
}

bool RefreshCodeTable(const std::string& sourceFolder, const std::string& tableName,
                      CodeRefreshReport* report) {
  // Progress is closed for a success and a failure alike, but the date is recorded only for a
  // success, so a failed table keeps its earlier date.
  const bool ok = Refresh(sourceFolder, tableName, report).Run();
  CurrentUiPort().ProgressDone();
  if (ok) RecordCodeTableRefresh(BaseTableName(tableName), Now());
  return ok;
}

bool UpdateTariffCodeTables(const std::string& folder, CodeRefreshReport* report) {
  const std::string source = AddPathBackslash(folder);
  std::error_code ec;
  if (source.empty() || !std::filesystem::is_directory(ToFsPath(source), ec)) return false;
  RefreshCodeTable(source, "CCCode", report);
  bool result = true;
  for (const char* table : {"CCCode2d", "CCCName", "CCEName", "OldCName"}) {
    // A table the folder lacks is passed over without counting as a failure; after a real failure
    // the rest are not tried.
    if (result && !FindParadoxTableFile(source, table).empty())
      result = RefreshCodeTable(source, table, report);
  }
  // Runs even when a tariff table failed. Its outcome changes neither the return value nor the
  // goods-tax step, which depend on the four tables of the loop alone.
  UpdateOtherCodeTables(source, report);
  if (result) RefreshGoodsTaxTable();
  return result;
}

bool UpdateOtherCodeTables(const std::string& folder, CodeRefreshReport* report) {
  const std::string source = AddPathBackslash(folder);
  std::error_code ec;
  if (source.empty() || !std::filesystem::is_directory(ToFsPath(source), ec)) return false;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(source), ec)) {
    const std::string name = FromFsPath(entry.path().filename());
    const std::string upper = Big5UpperCase(name);
    if (!entry.is_regular_file(ec) || !upper.ends_with(".DB")) continue;
    const std::string table = upper.substr(0, upper.size() - 3);
    // "CCCode.DB" gives "CCCODE" and is left out here, as the tariff tables have their own update.
    if (std::find(std::begin(kTariffTables), std::end(kTariffTables), table) != std::end(kTariffTables))
      continue;
    names.push_back(name.substr(0, name.size() - 3));
  }
  // Directory order is not defined, so sorting makes the sequence, and with it the tables done
  // before a failure, repeatable.
  std::sort(names.begin(), names.end());
  bool result = true;
  for (const std::string& table : names) {
    ShowStatus("... 正在更新 ..."_b5);
    if (result) result = RefreshCodeTable(source, table, report);
  }
  return result;
}

}  // namespace vyr
