/*
 * Recognizes SQLite files by their header and copies a database through SQLite's backup interface
 * rather than byte by byte, so content still in the source's journal is included. The copy goes
 * into a temporary file supplied by WriteFileThroughTemporary. A failure returns false with a text
 * in error.
 */
#include "platform/db/SqliteFileCopy.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"

namespace vyr {

namespace {

// How long the copy waits for a writer of the source to finish.
constexpr int kCopyBusyWaitMs = 10000;

// Runs the whole backup from one open source into the file at path.
bool BackupInto(sqlite3* source, const std::string& path, std::string& error) {
  sqlite3* target = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (backup) {
      // -1 copies all remaining pages in one call, so the source cannot change between steps.
      rc = sqlite3_backup_step(backup, -1);
      const int finished = sqlite3_backup_finish(backup);
      // A complete step reports SQLITE_DONE, not SQLITE_OK, so the result of finish decides; after
      // a failed step its own code is kept.
      if (rc == SQLITE_DONE) rc = finished;
    } else {
      rc = sqlite3_errcode(target);
    }
  }
  // The message belongs to the handle and must be read before the close below.
  if (rc != SQLITE_OK) error = target ? sqlite3_errmsg(target) : sqlite3_errstr(rc);
  if (target && sqlite3_close(target) != SQLITE_OK && rc == SQLITE_OK) {
    error = "cannot close the copy";
    return false;
  }
  return rc == SQLITE_OK;
}

}  // namespace

bool IsSqliteDatabaseFile(const std::string& path) {
  static constexpr char kHeader[] = "SQLite format 3";
  std::ifstream in(ToFsPath(path), std::ios::binary);
  // The size counts the terminating zero, which is part of the file's header: 15 letters and a
  // zero make 16 bytes. A shorter file fails the read and gives false.
  char head[sizeof kHeader] = {};
  return in.read(head, sizeof head) && std::equal(head, head + sizeof head, kHeader);
}

bool CopySqliteDatabaseFile(const std::string& source, const std::string& target, std::string& error) {
  error.clear();
  sqlite3* from = nullptr;
  if (sqlite3_open_v2(ToFsPath(source).c_str(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    error = from ? sqlite3_errmsg(from) : "cannot open " + source;
    // A failed open can still leave a handle to release; closing null does nothing.
    sqlite3_close(from);
    return false;
  }
  sqlite3_busy_timeout(from, kCopyBusyWaitMs);
  const bool copied = WriteFileThroughTemporary(target, [&](const std::string& temporary) {
    // A failed backup returns here, before the target's journals are removed.
    if (!BackupInto(from, temporary, error)) return false;
    // Journals of an earlier copy would be read with the new file.
    std::error_code ignored;
    for (const char* companion : {"-wal", "-shm", "-journal"})
      std::filesystem::remove(ToFsPath(target + companion), ignored);
    return true;
  });
  sqlite3_close(from);
  // Keeps the more exact message of a failed backup and fills in a general one only when there is
  // none.
  if (!copied && error.empty()) error = "cannot write " + target;
  return copied;
}

}  // namespace vyr
