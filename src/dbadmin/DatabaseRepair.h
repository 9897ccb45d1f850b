// Keeping the tables of the main database usable: the in-use check, the
// daily rebuild and the rescue of the local database file, the copy back of
// a damaged table from the newest weekday copy, and the optimise and check
// statements of the shared server. Messages go through the message box.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/DateTime.h"

namespace vyr {

class Database;

// Where the repair works: the main database and, in the local mode, the
// folder of its file and the system folder that holds the weekday copies.
struct RepairPlace {
  std::shared_ptr<Database> Db;
  std::string DatabaseFolder;
  std::string SystemFolder;
  bool EnglishWeekNames = false;
  // Called with each table before it is worked on (the form selects it).
  std::function<void(const std::string& table)> OnTable;
  // Called while the rows of a table are copied: rows done and in all.
  std::function<void(long long done, long long total)> OnRows;
};

// "資料庫 [<table>] 目前尚有人正在使用 !" with the line asking to close the
// other users.
std::string TableInUseText(const std::string& table);
// The closing message of the copy back: tables without a copy, copies tried
// and copies made.
std::string CopyBackSummary(int withoutBackup, int attempts, int copied);

// The main database of the program settings.
RepairPlace MainRepairPlace();

// The tables the repair walks, in name order.
std::vector<std::string> RepairTableNames(Database& db);

// True when the table is held open by another cursor; nothing is shown.
bool TableInUse(Database& db, const std::string& table);
// True when some table is held open by another cursor; one error message per
// such table. Nothing is changed.
bool CheckTablesInUse(Database& db, const std::vector<std::string>& tables);

// Checks the table and its indexes and rebuilds the indexes. False with the
// message to show when the table is damaged or cannot be read.
bool PackTable(Database& db, const std::string& table, std::string& message);

// Verifies the database file of the folder and, when the table is damaged,
// rebuilds the file; with report on, a failure is shown as an error.
bool VerifyAndRebuild(const std::string& folder, const std::string& table, bool report);

// 日常重整 of the local mode: every table packed; a failure asks whether to
// go on, rescue the table or stop. The file is compacted when every table
// was sound. Ends with "資料庫重整結束。" unless stopped.
void DailyRebuild(const RepairPlace& place);
// 資料救護 of the local mode: every table packed, a failing one verified and
// rebuilt. Ends with "資料庫救護結束。".
void RescueTables(const RepairPlace& place);

// A weekday copy of the database file.
struct DayCopy {
  std::string Path;
  TDateTime Time = 0;
};
// The weekday copies of the file name, newest first (of two with the same
// time the earlier weekday first).
std::vector<DayCopy> DayCopiesNewestFirst(const std::string& systemFolder, bool english,
                                          const std::string& fileName);

// 拷回備份: every table that neither packing nor the rebuild can save is
// offered the newest weekday copy of the database that holds the table; on
// Yes the table is replaced by the copy's table. Ends with the count message.
void CopyBackFromDayCopies(const RepairPlace& place);

// The shared mode: OPTIMIZE TABLE (日常重整) or REPAIR TABLE ... EXTENDED
// (資料救護) for every table; a table whose engine cannot be repaired is
// checked (CHECK TABLE ... EXTENDED). Tables the server does not find sound
// are listed at the end. status receives "( 重整 <TABLE> 中 )" and the like.
// A failing statement ends the run with the engine's message.
void OptimizeServerTables(const RepairPlace& place, const std::function<void(const std::string&)>& status);
void RepairServerTables(const RepairPlace& place, const std::function<void(const std::string&)>& status);

// The start-up repair of the user table VYRPSW.
void RepairPasswordTable(const RepairPlace& place);

}  // namespace vyr
