// The local engine: one SQLite file per database folder, WAL journal.
#pragma once

#include <memory>
#include <string>

#include "platform/db/Engine.h"

struct sqlite3;

namespace vyr {

// The file of a folder database. Its upper-cased name holds ".DB", so that
// emptying a work folder removes it together with its -wal and -shm files.
inline constexpr const char* kFolderDatabaseFile = "VYRDATA.DB";

class SqliteConnection : public Connection {
 public:
  // Opens (and creates) the file; busyTimeoutMs: how long a write waits for
  // another connection's lock before it reports the record locked.
  explicit SqliteConnection(const std::string& fileName, int busyTimeoutMs = 5000);
  ~SqliteConnection() override;

  const Dialect& GetDialect() const override;
  std::unique_ptr<Statement> Prepare(const std::string& sql) override;
  std::int64_t Changes() override;
  std::int64_t LastInsertId() override;
  std::vector<std::string> TableNames() override;
  std::vector<ColumnInfo> Columns(const std::string& table) override;
  std::vector<IndexDef> Indexes(const std::string& table) override;
  void Begin(bool immediate) override;
  void Commit() override;
  void Rollback() override;
  std::int64_t LockedChangeCount() override;
  std::int64_t SchemaVersion() override;

 private:
  sqlite3* db_ = nullptr;
  // Counts the ends of transactions and the changes of the schema, which
  // the count of changed rows does not show.
  std::int64_t epoch_ = 0;
  // Statements of the schema's questions, prepared once.
  std::unique_ptr<Statement> schemaVersion_;
  std::unique_ptr<Statement> columnsOf_;
};

}  // namespace vyr
