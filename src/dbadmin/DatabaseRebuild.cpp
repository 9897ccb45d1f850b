/*
 * Rebuilds tables from their models after a chain of checks, each of which can end the run with a
 * message and its own End value before a table is changed. The backup copy is both what the user
 * keeps and the source the rows are read from, so it has to be made and verified before
 * RefillTable touches the live database. RefillTable works on one table per transaction, which
 * lets one table fail without undoing the others.
 */
#include "dbadmin/DatabaseRebuild.h"

#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "common/text/Wording.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/SqliteEngine.h"
#include "platform/db/SqliteFileCopy.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;
namespace fs = std::filesystem;

namespace {

void Title(const std::function<void(const std::string&)>& title, const char* utf8) {
  if (title) title(LocalizeWording(Utf8ToBig5(utf8)));
}

// The rows of a table, or -1 when they cannot be read.
long long ReadableRows(Database& db, const std::string& table) {
  try {
    auto count = db.Conn().Prepare("SELECT COUNT(*) FROM " + db.GetDialect().Quote(table));
    return count->Step() ? count->Column(0).AsInt64() : -1;
  } catch (const std::exception&) {
    return -1;
  }
}

// The copy holds every table with the rows the database holds; a table the
// database cannot read must be unreadable in the copy too, and is then kept.
bool CopyVerified(Database& live, Database& copy, const std::vector<std::string>& tables,
                  std::string& failed) {
  for (const std::string& table : tables) {
    // A table the live database cannot count is passed over here; its failure shows later, if at
    // all, when it is refilled.
    const long long rows = ReadableRows(live, table);
    if (rows < 0) continue;
    if (!copy.TableExists(table) || ReadableRows(copy, table) != rows) {
      failed = table;
      return false;
    }
  }
  return true;
}

// One message per field of the old table that its model lacks.
bool FieldsMatch(Database& copy, Database& models, const std::vector<std::string>& tables,
                 const std::string& backupFolder, const std::string& repairFolder) {
  // The loop goes on after a mismatch, so one run names all the missing fields it finds. Only old
  // fields are looked up in the model; a field that is new in the model is no mismatch.
  bool match = true;
  for (const std::string& table : tables) {
    try {
      const TableInfo& old = copy.Describe(table);
      const TableInfo& model = models.Describe(table);
      for (const FieldDef& field : old.Fields) {
        if (model.FieldIndex(field.Name) >= 0) continue;
        match = false;
        ShowMessageBox("資料庫 ["_b5 + backupFolder + table + "] 的欄位名稱["_b5 + field.Name +
                           "]，\r\n在 ["_b5 + repairFolder + table + "] 中找不到!"_b5,
                       mtError, mbOK);
      }
    } catch (const DbError&) {
      // A table that cannot be described is kept as it is.
    }
  }
  return match;
}

// Makes the table anew from its model and refills it from the copy, in one
// transaction: a copy that cannot be read leaves the old table in place.
int RefillTable(Database& live, Database& copy, Database& models, const std::string& table,
                const std::function<void(long long, long long)>& onRows) {
  int dropped = 0;
  const TableInfo old = copy.Describe(table);
  TableDef def = models.Definition(table);
  // The model gives the structure and the old table the name, so the new table keeps the old
  // spelling.
  def.Name = old.Name;
  live.RunInTransaction(
      [&] {
        live.CreateTable(def);
        const TableInfo& fresh = live.Describe(def.Name);
        const Dialect& dialect = live.GetDialect();
        // The same column list serves the SELECT and the INSERT, with one mark added per column,
        // so position i means the same field on both sides. Fields new in the model are not named
        // and are left to the new table's defaults.
        std::string columns, marks;
        for (const FieldDef& field : old.Fields) {
          AppendListItem(columns, dialect.Quote(field.Name), ", ");
          AppendListItem(marks, "?", ", ");
        }
        // The order column is copied only when both tables have it. If just the old table does, it
        // still sorts the SELECT below, so the rows go in in their old order.
        const bool ordered = old.HasOrderColumn && fresh.HasOrderColumn;
        if (ordered) {
          AppendListItem(columns, dialect.Quote(kOrderColumn), ", ");
          AppendListItem(marks, "?", ", ");
        }
        std::string select = "SELECT " + columns + " FROM " + copy.GetDialect().Quote(old.Name);
        if (old.HasOrderColumn) select += " ORDER BY " + copy.GetDialect().Quote(kOrderColumn);
        auto read = copy.Conn().Prepare(select);
        auto write = live.Conn().Prepare("INSERT INTO " + dialect.Quote(def.Name) + " (" + columns +
                                         ") VALUES (" + marks + ")");
        const int count = static_cast<int>(old.Fields.size()) + (ordered ? 1 : 0);
        // Counting costs a query of its own, so it is done only when someone listens to the
        // progress.
        const long long total = onRows ? ReadableRows(copy, old.Name) : 0;
        long long done = 0;
        while (read->Step()) {
          // Reports before the first row and then every tenth: 25 rows give 0, 10 and 20, with no
          // closing call at 25. The value passed is the number of rows already handled.
          if (onRows && done++ % 10 == 0) onRows(done - 1, total);
          write->Reset();
          for (int i = 0; i < count; ++i) write->Bind(i, read->Column(i).ToValue());
          try {
            write->Step();
          } catch (const DbError& error) {
            // These two kinds concern a single row, which is counted and left out. Any other error
            // leaves the transaction and reaches the catch in RebuildFromModels, and the count
            // gathered so far is lost with it.
            if (error.Kind() != DbErrorKind::KeyViolation && error.Kind() != DbErrorKind::RequiredMissing)
              throw;
            ++dropped;
          }
        }
      },
      true);
  return dropped;
}

}  // namespace

std::string MakeRebuildBackupFolder(const std::string& databaseFolder, TDateTime today) {
  // The stem leaves its bracket open; the loop adds the two digits and closes it, so n = 7 ends
  // the name in "07)".
  const std::string stem =
      AddPathBackslash(databaseFolder) + LocalizeWording("重整備份"_b5) + FormatROCDate("(eeemmdd", today);
  for (int n = 0; n < 100; ++n) {
    const std::string folder = stem + ZeroPad2(n) + ")";
    std::error_code error;
    if (fs::exists(ToFsPath(folder), error)) continue;
    // create_directories also returns false when the folder already exists, so one that appeared
    // since the test above is not shared but ends in an empty result.
    if (!fs::create_directories(ToFsPath(folder), error)) return {};
    return AddPathBackslash(folder);
  }
  return {};
}

RebuildResult RebuildFromModels(const RepairPlace& place, TDateTime today,
                                const std::function<void(const std::string&)>& title) {
  RebuildResult result;
  Database& live = *place.Db;
  const std::string repairFolder = AddPathBackslash(place.DatabaseFolder) + "Repair" + kPathDelim;
  std::vector<std::string> tables;
  std::shared_ptr<Database> models;
  // Without the model file models stays null and tables empty, and the next test ends the run
  // before models is used.
  if (LocalFileExists(repairFolder + kFolderDatabaseFile)) {
    models = FindDatabase(repairFolder);
    // Only tables found on both sides are rebuilt: a model without a live table creates nothing,
    // and a live table without a model is left alone.
    for (const std::string& table : models->TableNames())
      if (live.TableExists(table)) tables.push_back(table);
  }
  if (tables.empty()) {
    ShowMessageBox("["_b5 + repairFolder + "] 內沒有可以重整的資料庫 !"_b5, mtError, mbOK);
    result.End = RebuildEnd::NoModels;
    return result;
  }
  Title(title, "檢查是否有人還在使用。");
  // The first table in use ends the rebuild with its message.
  for (const std::string& table : RepairTableNames(live)) {
    if (place.OnTable) place.OnTable(table);
    // Tables without a model are probed as well, since the step after this copies the whole file.
    if (!TableInUse(live, table)) continue;
    ShowMessageBox(TableInUseText(table), mtError, mbOK);
    result.End = RebuildEnd::InUse;
    return result;
  }
  Title(title, "備份資料中");
  result.BackupFolder = MakeRebuildBackupFolder(place.DatabaseFolder, today);
  std::string error;
  std::string failed;
  std::shared_ptr<Database> copy;
  if (!result.BackupFolder.empty() &&
      CopySqliteDatabaseFile(AddPathBackslash(place.DatabaseFolder) + kFolderDatabaseFile,
                             result.BackupFolder + kFolderDatabaseFile, error)) {
    try {
      // The copy is opened as a database of its own and stays open to the end, because the field
      // check and each refill read from it. A null copy is the sign of failure for the test below.
      DatabaseParams params;
      params.Folder = result.BackupFolder;
      copy = Database::Open("RebuildCopy", params);
      if (!CopyVerified(live, *copy, tables, failed)) copy.reset();
    } catch (const std::exception& e) {
      error = Utf8ToBig5(e.what());
      copy.reset();
    }
  }
  // Reached when no folder or copy could be made, when opening or checking the copy threw, or when
  // a table's rows differ. Only the last of these fills failed with the table's name.
  if (!copy) {
    ShowMessageBox("資料庫進階重整 -- 沒有正常執行"_b5 + "\r\n" + "備份資料沒有成功 !"_b5 +
                       (failed.empty() ? std::string() : " [" + failed + "]") +
                       (error.empty() ? std::string() : "\r\n" + error),
                   mtError, mbOK);
    result.End = RebuildEnd::NoBackup;
    return result;
  }
  Title(title, "檢查檔案內的欄位是否正確。");
  if (!FieldsMatch(*copy, *models, tables, result.BackupFolder, repairFolder)) {
    ShowMessageBox(
        "因 Database 與 Repair 兩個資料夾內\r\n的有些檔案的欄位名稱不符，所\r\n以中止資料庫進階重整的執行。"_b5,
        mtInformation, mbOK);
    result.End = RebuildEnd::Mismatch;
    return result;
  }
  Title(title, "重 整 資 料 庫 中");
  for (const std::string& table : tables) {
    if (place.OnTable) place.OnTable(table);
    try {
      // When this throws, neither total changes, so both cover only the tables that were
      // completed.
      result.DroppedRows += RefillTable(live, *copy, *models, table, place.OnRows);
      ++result.RebuiltTables;
    } catch (const std::exception&) {
      // The refill described the new table inside the transaction that has now been undone, so
      // what live remembers of its structure no longer fits.
      live.ForgetSchema();
      ShowMessageBox(table + " 重整沒有成功 !"_b5, mtError, mbOK);
    }
  }
  std::string done =
      "已將原來的資料拷貝在 ["_b5 + result.BackupFolder + "]內。\r\n\r\n"_b5 +
      "建議您最好留置這個資料夾一個星期，如果確定\r\n不再需要它，可以在適當的時候將此資料夾刪除。"_b5;
  if (result.DroppedRows > 0)
    done += "\r\n\r\n"_b5 + "有 "_b5 + std::to_string(result.DroppedRows) + " 筆資料因鍵值重複沒有轉入 !"_b5;
  // Also shown after single tables have failed; each had its own message, and End stays Done, so a
  // caller has to look at RebuiltTables to notice.
  ShowMessageBox(done, mtInformation, mbOK);
  return result;
}

}  // namespace vyr
