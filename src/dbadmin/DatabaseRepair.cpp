#include "dbadmin/DatabaseRepair.h"

#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/dates/DateFormats.h"
#include "common/db/TableRepair.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/files/FileTests.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/DbValue.h"
#include "platform/db/Dialect.h"
#include "platform/db/SqliteEngine.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "shell/backup/BackupSettings.h"
#include "shell/backup/CopyBackup.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// Statements of the repair: the layer's own quoting of a name it listed.
std::string QuotedTable(Database& db, const std::string& table) { return db.GetDialect().Quote(table); }

std::vector<std::string> IntegrityLines(Database& db, const std::string& table) {
  std::vector<std::string> lines;
  auto check = db.Conn().Prepare("PRAGMA integrity_check(" + QuotedTable(db, table) + ")");
  while (check->Step()) {
    std::string line(check->Column(0).Bytes);
    if (line != "ok") lines.push_back(line);
  }
  return lines;
}

void Announce(const RepairPlace& place, const std::string& table) {
  if (place.OnTable) place.OnTable(table);
}

std::string EngineText(const std::exception& error) { return Utf8ToBig5(error.what()); }

// Compacts the whole file once every table was found sound.
void CompactDatabase(Database& db) {
  try {
    db.FinishStreams();
    db.Conn().Execute("VACUUM");
  } catch (const std::exception& error) {
    ShowMessageBox(EngineText(error), mtError, mbOK);
  }
}

}  // namespace

std::string TableInUseText(const std::string& table) {
  return "資料庫 ["_b5 + table + "] 目前尚有人正在使用 !\r\n您必須先關閉其他的使用者，才可再繼續。"_b5;
}

std::string CopyBackSummary(int withoutBackup, int attempts, int copied) {
  if (attempts == 0) {
    if (withoutBackup == 0) return "沒有發現需要拷回備份的資料庫。"_b5;
    return "有 "_b5 + std::to_string(withoutBackup) +
           " 個資料庫需要拷回備份，\r\n但找不到可以拷回的備份資料庫 !"_b5;
  }
  std::string text = "拷回 "_b5 + std::to_string(copied) + " 個備份的資料庫。"_b5;
  if (copied < withoutBackup + attempts) {
    text = copied == 0 ? "沒有拷回備份的資料庫。"_b5 : "只"_b5 + text;
    text = "有 "_b5 + std::to_string(withoutBackup + attempts) + " 個資料庫需要拷回備份，\r\n"_b5 + text;
  }
  return text;
}

RepairPlace MainRepairPlace() {
  RepairPlace place;
  place.Db = FindDatabase(MainDatabaseName());
  place.DatabaseFolder = AddPathBackslash(Global.DatabasePath);
  place.SystemFolder = AddPathBackslash(Global.BaseDatabasePath);
  place.EnglishWeekNames = BackupYes(ReadSystemINI("System", "EnglishWeekName"));
  return place;
}

std::vector<std::string> RepairTableNames(Database& db) {
  std::vector<std::string> names = db.TableNames();
  std::erase_if(names, [](const std::string& name) { return !IsValidIdentifier(name); });
  return names;
}

bool TableInUse(Database& db, const std::string& table) {
  const int probe = 0;
  try {
    db.RegisterOpen(table, true, &probe);
    db.UnregisterOpen(table, &probe);
    return false;
  } catch (const DbError&) {
    return true;
  }
}

bool CheckTablesInUse(Database& db, const std::vector<std::string>& tables) {
  bool inUse = false;
  for (const std::string& table : tables) {
    if (!TableInUse(db, table)) continue;
    ShowMessageBox(TableInUseText(table), mtError, mbOK);
    inUse = true;
  }
  return inUse;
}

bool PackTable(Database& db, const std::string& table, std::string& message) {
  try {
    if (!db.TableExists(table)) {
      message = "找不到這個資料庫 !"_b5;
      return false;
    }
    if (db.IsShared()) {
      db.Conn().Execute("OPTIMIZE TABLE " + QuotedTable(db, table));
    } else {
      if (!IntegrityLines(db, table).empty()) {
        message = "發現這個資料庫可能已損壞 !\r\n您可以試著作一下救護的動作。"_b5;
        return false;
      }
      db.FinishStreams();
      db.Conn().Execute("REINDEX " + QuotedTable(db, table));
    }
    message = "資料庫重建成功."_b5;
    return true;
  } catch (const std::exception&) {
    message = "發現這個資料庫可能已損壞 !\r\n您可以試著作一下救護的動作。"_b5;
    return false;
  }
}

bool VerifyAndRebuild(const std::string& folder, const std::string& table, bool report) {
  const std::string path = AddPathBackslash(folder) + table;
  // The rebuild replaces the file: connections to the old one are let go
  // first and reopened by the next use.
  CloseAllDatabases();
  const bool rebuilt = VerifyAndRebuildTable(path);
  if (!rebuilt && report) ShowMessageBox(path + "\r\n" + "此資料庫重建沒有成功。"_b5, mtError, mbOK);
  return rebuilt;
}

void DailyRebuild(const RepairPlace& place) {
  const std::vector<std::string> tables = RepairTableNames(*place.Db);
  if (CheckTablesInUse(*place.Db, tables)) return;
  bool allSound = true;
  for (const std::string& table : tables) {
    Announce(place, table);
    std::string message;
    if (PackTable(*place.Db, table, message)) continue;
    allSound = false;
    const int answer = ShowMessageBox("重整資料庫 "_b5 + table + " 時,"_b5 + "\r\n" + message + "\r\n\r\n" +
                                          "要繼續作下一個請按 [是]，\r\n要作救護的動作請按 [確定]，\r\n"
                                          "要取消執行請按 [取消]。"_b5,
                                      mtConfirmation, mbYes | mbOK | mbCancel);
    if (answer == mrCancel) return;
    if (answer == mrOk) VerifyAndRebuild(place.DatabaseFolder, table, true);
  }
  if (allSound && !tables.empty()) CompactDatabase(*FindDatabase(MainDatabaseName()));
  ShowMessageBox("資料庫重整結束。"_b5, mtInformation, mbOK);
}

void RescueTables(const RepairPlace& place) {
  const std::vector<std::string> tables = RepairTableNames(*place.Db);
  if (CheckTablesInUse(*place.Db, tables)) return;
  for (const std::string& table : tables) {
    Announce(place, table);
    std::string message;
    if (!PackTable(*FindDatabase(MainDatabaseName()), table, message))
      VerifyAndRebuild(place.DatabaseFolder, table, true);
  }
  ShowMessageBox("資料庫救護結束。"_b5, mtInformation, mbOK);
}

namespace {

// Takes a table out of the file's schema without reading its pages, for a
// table so damaged that dropping it fails; its pages are left unused until
// the file is compacted. The schema version moves on so that every
// connection reads the schema again.
void ForgetDamagedTable(Database& db, const std::string& table) {
  db.FinishStreams();
  auto version = db.Conn().Prepare("PRAGMA schema_version");
  version->Step();
  const long long next = version->Column(0).AsInt64() + 1;
  version.reset();
  db.Conn().Execute("PRAGMA writable_schema=ON");
  try {
    auto forget = db.Conn().Prepare("DELETE FROM sqlite_master WHERE tbl_name = ?");
    forget->Bind(0, DbValue::Text(table));
    forget->Step();
    forget.reset();
    db.Conn().Execute("PRAGMA schema_version=" + std::to_string(next));
  } catch (...) {
    db.Conn().Execute("PRAGMA writable_schema=OFF");
    throw;
  }
  db.Conn().Execute("PRAGMA writable_schema=OFF");
  db.ForgetSchema();
}

// The day copy's table is copied in under a new name first, so that the
// damaged table goes only once its replacement is complete.
void ReplaceFromDayCopy(Database& source, Database& live, const std::string& table) {
  const std::string fresh = table + "_DAYCOPY";
  if (live.TableExists(fresh)) live.DeleteTable(fresh);
  source.CopyTable(table, live, fresh);
  bool orphaned = false;
  try {
    live.DeleteTable(table);
  } catch (const DbError&) {
    ForgetDamagedTable(live, table);
    orphaned = true;
  }
  live.RenameTable(fresh, table);
  if (!orphaned) return;
  // Compacting writes the file anew without the damaged table's pages.
  live.FinishStreams();
  live.Conn().Execute("VACUUM");
}

}  // namespace

std::vector<DayCopy> DayCopiesNewestFirst(const std::string& systemFolder, bool english,
                                          const std::string& fileName) {
  // 2024-03-03 is a Sunday: the seven days from it name the folders in
  // weekday order.
  const TDateTime sunday = EncodeDate(2024, 3, 3);
  std::vector<DayCopy> copies;
  for (int day = 0; day < 7; ++day) {
    const std::string path =
        AddPathBackslash(systemFolder) + DayFolderName(sunday + day, english) + "/" + fileName;
    if (LocalFileExists(path)) copies.push_back(DayCopy{path, FileChangeTime(path)});
  }
  // Of two copies of the same time the earlier weekday comes first.
  std::stable_sort(copies.begin(), copies.end(),
                   [](const DayCopy& a, const DayCopy& b) { return a.Time > b.Time; });
  return copies;
}

namespace {

// The newest weekday copy that holds the table, opened; none when no copy
// holds it.
std::shared_ptr<Database> NewestCopyOfTable(const std::vector<DayCopy>& copies, const std::string& table,
                                            DayCopy& chosen) {
  for (const DayCopy& copy : copies) {
    try {
      DatabaseParams params;
      params.Folder = AddPathBackslash(FolderOfPath(copy.Path));
      std::shared_ptr<Database> source = Database::Open("DayCopy", params);
      if (!source->TableExists(table)) continue;
      chosen = copy;
      return source;
    } catch (const std::exception&) {
      // An unreadable copy is passed over.
    }
  }
  return nullptr;
}

}  // namespace

void CopyBackFromDayCopies(const RepairPlace& place) {
  const std::vector<std::string> tables = RepairTableNames(*place.Db);
  if (CheckTablesInUse(*place.Db, tables)) return;
  int withoutBackup = 0, attempts = 0, copied = 0;
  const std::vector<DayCopy> copies =
      DayCopiesNewestFirst(place.SystemFolder, place.EnglishWeekNames, kFolderDatabaseFile);
  for (const std::string& table : tables) {
    Announce(place, table);
    std::string message;
    if (PackTable(*FindDatabase(MainDatabaseName()), table, message)) continue;
    if (VerifyAndRebuild(place.DatabaseFolder, table, false)) continue;
    DayCopy copy;
    std::shared_ptr<Database> source = NewestCopyOfTable(copies, table, copy);
    if (!source) {
      ShowMessageBox(table + " 無法修復，\r\n找不到可以拷回的備份檔 !"_b5, mtWarning, mbNo);
      ++withoutBackup;
      continue;
    }
    if (ShowMessageBox(table + " 無法修復，\r\n以 "_b5 + copy.Path + " 取代 ?\r\n該檔的日期是 ["_b5 +
                           FormatDateTimeGeneral("yyyy/mm/dd hh:nn:ss", copy.Time) + "]\r\n",
                       mtConfirmation, mbYes | mbNo) != mrYes)
      continue;
    ++attempts;
    try {
      ReplaceFromDayCopy(*source, *FindDatabase(MainDatabaseName()), table);
      ++copied;
    } catch (const std::exception& error) {
      ShowMessageBox(table + " 沒有拷貝成功 !"_b5 + "\r\n" + EngineText(error), mtInformation, mbOK);
    }
  }
  ShowMessageBox(CopyBackSummary(withoutBackup, attempts, copied), mtInformation, mbOK);
}

namespace {

// Runs one maintenance statement on a table; the rows the server returns
// (table, op, message type, message text) name the problems it found. True
// when the table's engine does not support the statement.
bool RunTableStatement(Database& db, const std::string& sql, const std::string& table,
                       std::vector<std::string>& unsound) {
  bool unsupported = false;
  auto run = db.Conn().Prepare(sql);
  while (run->Step()) {
    if (run->ColumnCount() < 4) continue;
    const std::string type(run->Column(2).Bytes);
    const std::string text(run->Column(3).Bytes);
    if (type == "note" && text.find("doesn't support") != std::string::npos) unsupported = true;
    if (type == "error" || (type == "status" && text != "OK" && text != "Table is already up to date"))
      unsound.push_back(table + ": " + Utf8ToBig5(text));
  }
  return unsupported;
}

// Runs the statement for every table, the status showing the table in
// upper case as the server lists it; a table whose engine cannot repair
// (InnoDB) is checked instead, so that its damage is still reported.
void RunServerStatements(const RepairPlace& place, const std::string& statement, const std::string& tail,
                         const std::string& word, const std::function<void(const std::string&)>& status) {
  Database& db = *place.Db;
  std::vector<std::string> unsound;
  try {
    for (const std::string& table : RepairTableNames(db)) {
      Announce(place, table);
      if (status) status(LocalizeWording("( "_b5 + word + " " + Big5UpperCase(table) + " 中 )"_b5));
      // The name keeps its case: the server's names are case-sensitive on Linux.
      const std::string quoted = QuotedTable(db, table);
      if (RunTableStatement(db, statement + " " + quoted + tail, table, unsound) && !tail.empty())
        RunTableStatement(db, "CHECK TABLE " + quoted + tail, table, unsound);
    }
  } catch (const std::exception& error) {
    if (status) status({});
    ShowMessageBox(EngineText(error), mtError, mbOK);
    return;
  }
  if (status) status({});
  if (unsound.empty()) return;
  std::string text;
  for (const std::string& line : unsound) text += line + "\r\n";
  ShowMessageBox(text, mtWarning, mbOK);
}

}  // namespace

void OptimizeServerTables(const RepairPlace& place, const std::function<void(const std::string&)>& status) {
  RunServerStatements(place, "OPTIMIZE TABLE", "", "重整"_b5, status);
}

void RepairServerTables(const RepairPlace& place, const std::function<void(const std::string&)>& status) {
  RunServerStatements(place, "REPAIR TABLE", " EXTENDED", "救護"_b5, status);
}

void RepairPasswordTable(const RepairPlace& place) {
  if (CheckTablesInUse(*place.Db, {"VYRPSW"})) {
    ShowMessageBox("VYRPSW 沒有救護成功。"_b5, mtInformation, mbOK);
    return;
  }
  std::string message;
  if (PackTable(*place.Db, "VYRPSW", message)) return;
  if (place.Db->IsShared()) {
    ShowMessageBox("VYRPSW 沒有救護成功。"_b5 + "\r\n" + message, mtInformation, mbOK);
    return;
  }
  VerifyAndRebuild(place.DatabaseFolder, "VYRPSW", true);
}

}  // namespace vyr
