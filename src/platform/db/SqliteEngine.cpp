#include "platform/db/SqliteEngine.h"

#include <sqlite3.h>

#include <string>
#include <string_view>

#include "platform/db/DbError.h"
#include "platform/db/DbValue.h"
#include "platform/db/Dialect.h"
#include "platform/system/SharedFolders.h"

namespace vyr {

namespace {

[[noreturn]] void ThrowSqlite(sqlite3* db, int rc, const std::string& sql = {}) {
  const int extended = db ? sqlite3_extended_errcode(db) : rc;
  const std::string native = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  DbErrorKind kind = DbErrorKind::General;
  if (extended == SQLITE_CONSTRAINT_PRIMARYKEY || extended == SQLITE_CONSTRAINT_UNIQUE)
    kind = DbErrorKind::KeyViolation;
  else if (extended == SQLITE_CONSTRAINT_NOTNULL)
    kind = DbErrorKind::RequiredMissing;
  else if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED)
    kind = DbErrorKind::RecordLocked;
  else if (native.rfind("no such table", 0) == 0)
    kind = DbErrorKind::TableMissing;
  else if ((rc & 0xFF) == SQLITE_CANTOPEN)
    kind = DbErrorKind::NoConnection;
  if (kind == DbErrorKind::General) {
    std::string text = "General SQL error.\r\n" + native;
    throw DbError(kind, DbErrorCode::SqlGeneral, text, sql.empty() ? native : native + "\r\n" + sql);
  }
  ThrowDbError(kind, {}, native);
}

class SqliteStatement : public Statement {
 public:
  SqliteStatement(sqlite3* db, sqlite3_stmt* stmt, std::string sql)
      : db_(db), stmt_(stmt), sql_(std::move(sql)) {}
  ~SqliteStatement() override { sqlite3_finalize(stmt_); }

  int ParamCount() const override { return sqlite3_bind_parameter_count(stmt_); }

  void Bind(int index, const DbValue& value) override { BindAs(index, value, SQLITE_TRANSIENT); }
  // Reset clears the bindings, so no statement keeps a pointer into a value
  // after its run.
  void BindInPlace(int index, const DbValue& value) override { BindAs(index, value, SQLITE_STATIC); }

  bool Step() override {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3_reset(stmt_);
    ThrowSqlite(db_, rc, sql_);
  }

  int ColumnCount() const override { return sqlite3_column_count(stmt_); }
  std::string ColumnName(int column) const override {
    const char* name = sqlite3_column_name(stmt_, column);
    return name ? name : "";
  }

  std::string ColumnType(int column) const override {
    const char* type = sqlite3_column_decltype(stmt_, column);
    return type ? type : "";
  }

  DbValueView Column(int column) override {
    // The column's value is looked up once and read through it: the
    // connection is used by one thread at a time (it is opened without its
    // own mutex), which is what reading an unprotected value needs.
    sqlite3_value* value = sqlite3_column_value(stmt_, column);
    DbValueView view;
    switch (sqlite3_value_type(value)) {
      case SQLITE_INTEGER:
        view.Type = DbType::Integer;
        view.Int = sqlite3_value_int64(value);
        break;
      case SQLITE_FLOAT:
        view.Type = DbType::Real;
        view.Real = sqlite3_value_double(value);
        break;
      case SQLITE_TEXT: {
        view.Type = DbType::Text;
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        view.Bytes = std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value)));
        break;
      }
      case SQLITE_BLOB: {
        view.Type = DbType::Blob;
        const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
        view.Bytes =
            std::string_view(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_value_bytes(value)));
        break;
      }
      default: break;
    }
    return view;
  }

  void Reset() override {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }

 private:
  void BindAs(int index, const DbValue& value, sqlite3_destructor_type keep) {
    int rc = SQLITE_OK;
    switch (value.Type) {
      case DbType::Null: rc = sqlite3_bind_null(stmt_, index + 1); break;
      case DbType::Integer: rc = sqlite3_bind_int64(stmt_, index + 1, value.Int); break;
      case DbType::Real: rc = sqlite3_bind_double(stmt_, index + 1, value.Real); break;
      case DbType::Text:
        rc = sqlite3_bind_text(stmt_, index + 1, value.Bytes.data(), static_cast<int>(value.Bytes.size()),
                               keep);
        break;
      case DbType::Blob:
        rc = sqlite3_bind_blob(stmt_, index + 1, value.Bytes.data(), static_cast<int>(value.Bytes.size()),
                               keep);
        break;
    }
    if (rc != SQLITE_OK) ThrowSqlite(db_, rc, sql_);
  }

  sqlite3* db_;
  sqlite3_stmt* stmt_;
  std::string sql_;
};

// CREATE, DROP and ALTER change tables without counting as changed rows.
bool ChangesSchema(std::string_view sql) {
  const std::size_t start = sql.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return false;
  const std::string word = AsciiUpper(sql.substr(start, 6));
  return word.rfind("CREATE", 0) == 0 || word.rfind("DROP", 0) == 0 || word.rfind("ALTER", 0) == 0;
}

// A statement of the connection's own, prepared on first use and kept; reset
// before and after each use, so that no read stays open when a use ends.
class ReusedStatement {
 public:
  ReusedStatement(std::unique_ptr<Statement>& slot, Connection& connection, const char* sql) : slot_(slot) {
    if (!slot_) slot_ = connection.Prepare(sql);
    slot_->Reset();
  }
  ~ReusedStatement() { slot_->Reset(); }
  ReusedStatement(const ReusedStatement&) = delete;
  ReusedStatement& operator=(const ReusedStatement&) = delete;
  Statement* operator->() const { return slot_.get(); }

 private:
  std::unique_ptr<Statement>& slot_;
};

const SqliteDialect& TheSqliteDialect() {
  static const SqliteDialect dialect;
  return dialect;
}

}  // namespace

SqliteConnection::SqliteConnection(const std::string& fileName, int busyTimeoutMs) {
  const int rc = sqlite3_open_v2(fileName.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const std::string native = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    ThrowDbError(DbErrorKind::NoConnection, fileName, native);
  }
  // A database in a folder several accounts share is written by each of
  // them; its journals take the database file's permissions.
  if (fileName != ":memory:")
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) ShareFileWithFolder(fileName + suffix);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, busyTimeoutMs);
  sqlite3_commit_hook(
      db_,
      [](void* self) {
        ++static_cast<SqliteConnection*>(self)->epoch_;
        return 0;
      },
      this);
  sqlite3_rollback_hook(
      db_, [](void* self) { ++static_cast<SqliteConnection*>(self)->epoch_; }, this);
  // LIKE compares case-sensitively, as on the server's binary collation.
  // A file that is no database fails here: the handle is closed before the
  // error goes on, since no destructor runs for a failed constructor.
  try {
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=NORMAL");
    Execute("PRAGMA case_sensitive_like=ON");
  } catch (...) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw;
  }
}

SqliteConnection::~SqliteConnection() {
  schemaVersion_.reset();
  columnsOf_.reset();
  sqlite3_close_v2(db_);
}

const Dialect& SqliteConnection::GetDialect() const { return TheSqliteDialect(); }

std::unique_ptr<Statement> SqliteConnection::Prepare(const std::string& sql) {
  if (ChangesSchema(sql)) ++epoch_;
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
  if (rc != SQLITE_OK) ThrowSqlite(db_, rc, sql);
  return std::make_unique<SqliteStatement>(db_, stmt, sql);
}

std::int64_t SqliteConnection::Changes() { return sqlite3_changes64(db_); }
std::int64_t SqliteConnection::LastInsertId() { return sqlite3_last_insert_rowid(db_); }

std::vector<std::string> SqliteConnection::TableNames() {
  std::vector<std::string> names;
  auto stmt = Prepare(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!' "
      "ORDER BY name");
  while (stmt->Step()) names.emplace_back(stmt->Column(0).Bytes);
  return names;
}

std::vector<ColumnInfo> SqliteConnection::Columns(const std::string& table) {
  std::vector<ColumnInfo> columns;
  // Opening a database reads every table's columns: the statement is
  // prepared once.
  ReusedStatement stmt(columnsOf_, *this,
                       "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?) ORDER BY cid");
  stmt->Bind(0, DbValue::Text(table));
  while (stmt->Step()) {
    ColumnInfo info;
    const std::string name(stmt->Column(0).Bytes);
    info.DeclaredType = std::string(stmt->Column(1).Bytes);
    info.Def = ParseColumnType(name, info.DeclaredType);
    info.Def.Required = stmt->Column(2).Int != 0;
    info.KeyPosition = static_cast<int>(stmt->Column(3).Int);
    columns.push_back(info);
  }
  return columns;
}

std::vector<IndexDef> SqliteConnection::Indexes(const std::string& table) {
  std::vector<IndexDef> indexes;
  auto list = Prepare("SELECT name, \"unique\", origin FROM pragma_index_list(?) ORDER BY seq");
  list->Bind(0, DbValue::Text(table));
  std::vector<std::pair<std::string, bool>> names;
  while (list->Step()) {
    if (list->Column(2).Bytes == "pk") continue;
    names.emplace_back(std::string(list->Column(0).Bytes), list->Column(1).Int != 0);
  }
  for (const auto& [name, unique] : names) {
    IndexDef index;
    const std::size_t dollar = name.rfind('$');
    index.Name = dollar == std::string::npos ? name : name.substr(dollar + 1);
    if (SameName(index.Name, kOrderColumn)) continue;
    index.Unique = unique;
    auto info =
        Prepare("SELECT name, \"desc\", coll FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno");
    info->Bind(0, DbValue::Text(name));
    while (info->Step()) {
      AppendListItem(index.Fields, std::string(info->Column(0).Bytes), ";");
      if (info->Column(1).Int) index.Descending = true;
      if (SameName(info->Column(2).Bytes, "NOCASE")) index.CaseInsensitive = true;
    }
    indexes.push_back(index);
  }
  return indexes;
}

void SqliteConnection::Begin(bool immediate) { Execute(immediate ? "BEGIN IMMEDIATE" : "BEGIN"); }
void SqliteConnection::Commit() { Execute("COMMIT"); }
void SqliteConnection::Rollback() {
  if (!sqlite3_get_autocommit(db_)) Execute("ROLLBACK");
}

// The write lock is held from the transaction's first write to its end;
// the transaction's own reads come from one snapshot, so no other
// connection's change can slip between a read and that lock.
std::int64_t SqliteConnection::LockedChangeCount() {
  if (sqlite3_txn_state(db_, nullptr) != SQLITE_TXN_WRITE) return -1;
  return (epoch_ << 32) + (sqlite3_total_changes64(db_) & 0xFFFFFFFF);
}

// The file's schema cookie, which every change of a table, column or index
// moves on, whichever connection makes it.
std::int64_t SqliteConnection::SchemaVersion() {
  ReusedStatement stmt(schemaVersion_, *this, "PRAGMA schema_version");
  return stmt->Step() ? stmt->Column(0).Int : -1;
}

void Connection::Execute(const std::string& sql) {
  auto stmt = Prepare(sql);
  while (stmt->Step()) {
  }
}

}  // namespace vyr
