/*
 * Checks the SQLite file of a folder for damage and swaps in a compacted copy when problems are
 * found. VerifyAndRebuildTable drives the steps: FolderFileSound checks, WriteReport saves the
 * findings, RebuildFolderFile exchanges the files, and a second FolderFileSound decides the
 * result. A DbError in one of these steps ends the run with false.
 */
#include "common/db/TableRepair.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "common/files/FileHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/SqliteEngine.h"
#include "platform/interaction/BusyCursor.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace fs = std::filesystem;

namespace {

constexpr const char* kRebuildFile = "VYRDATA.DB.rebuild";

// The problems integrity_check reports; empty for a sound file.
std::vector<std::string> IntegrityProblems(Database& db) {
  std::vector<std::string> problems;
  // SQLite stops this check after 100 problems by default, so a badly damaged file can have more
  // than the list shows.
  auto check = db.Conn().Prepare("PRAGMA integrity_check");
  while (check->Step()) {
    const std::string line(check->Column(0).Bytes);
    if (line != "ok") problems.push_back(line);
  }
  return problems;
}

// The check covers the whole file, so damage in another table also counts against this one. A
// missing table throws instead of returning false, which keeps the caller from starting a rebuild
// for it.
bool FolderFileSound(const std::string& folder, const std::string& table,
                     std::vector<std::string>& problems) {
  DatabaseParams params;
  params.Folder = folder;
  auto db = Database::Open(folder, params);
  if (!db->TableExists(table)) ThrowDbError(DbErrorKind::TableMissing, table);
  problems = IntegrityProblems(*db);
  return problems.empty();
}

void WriteReport(const std::string& folder, const std::vector<std::string>& problems) {
  std::string text;
  for (const auto& line : problems) text += Utf8ToBig5(line) + "\r\n";
  WriteFileAtomically(folder + kVerifyReportName, text);
}

// VACUUM INTO writes every readable page into a fresh, compact file; the
// damaged file then becomes the backup.
bool RebuildFolderFile(const std::string& folder) {
  const fs::path base = ToFsPath(folder);
  const fs::path live = base / kFolderDatabaseFile;
  const fs::path fresh = base / kRebuildFile;
  std::error_code error;
  // VACUUM INTO refuses a target that already holds data, so a leftover of an interrupted run has
  // to go first.
  fs::remove(fresh, error);
  {
    DatabaseParams params;
    params.Folder = folder;
    auto db = Database::Open(folder, params);
    db->Conn().Execute("PRAGMA wal_checkpoint(TRUNCATE)");
    auto vacuum = db->Conn().Prepare("VACUUM INTO ?");
    vacuum->Bind(0, DbValue::Text(fresh.string()));
    vacuum->Step();
  }
  const fs::path backup = base / kRebuildBackupName;
  fs::remove(backup, error);
  fs::rename(live, backup, error);
  if (error) return false;
  // SQLite finds these companions by the database's name, so an old log left behind would sit
  // beside the fresh file as if it belonged to it. A companion that does not exist only sets
  // error, which the next rename overwrites.
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path companion = live;
    companion += suffix;
    fs::path backupCompanion = backup;
    backupCompanion += suffix;
    fs::remove(backupCompanion, error);
    fs::rename(companion, backupCompanion, error);
  }
  fs::rename(fresh, live, error);
  if (error) {
    fs::rename(backup, live, error);
    return false;
  }
  return true;
}

}  // namespace

bool VerifyAndRebuildTable(const std::string& tablePath) {
  const fs::path path = ToFsPath(tablePath);
  const std::string folder = AddPathBackslash(FromFsPath(path.parent_path()));
  const std::string table = BaseTableName(FromFsPath(path.filename()));
  std::error_code error;
  if (!fs::exists(ToFsPath(folder + kFolderDatabaseFile), error)) return false;
  const BusyCursor busy;
  try {
    std::vector<std::string> problems;
    if (FolderFileSound(folder, table, problems)) return true;
    // Written before the rebuild, so the findings remain even when the exchange of files fails.
    WriteReport(folder, problems);
    if (!RebuildFolderFile(folder)) return false;
    return FolderFileSound(folder, table, problems);
  } catch (const DbError&) {
    return false;
  }
}

bool VerifyEntryTable(const std::string& folder) {
  return VerifyAndRebuildTable(AddPathBackslash(folder) + "Entry.DB");
}

bool TableExistsIn(const std::string& tableName, const std::string& databaseFolder) {
  try {
    return FindDatabase(databaseFolder)->TableExists(tableName);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace vyr
