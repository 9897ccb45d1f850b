#include "platform/db/Database.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <functional>

#include "platform/db/Catalogue.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/MariaDbEngine.h"
#include "platform/db/OdbcEngine.h"
#include "platform/db/SqliteEngine.h"
#include "platform/system/FileSystem.h"

namespace vyr {

int TableInfo::FieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < Fields.size(); ++i)
    if (SameName(Fields[i].Name, name)) return static_cast<int>(i);
  return -1;
}

namespace {

std::string FolderText(std::string folder) {
  if (!folder.empty() && folder.back() != kPathDelim) folder += kPathDelim;
  return folder;
}

std::string SchemaKey(const std::string& table) { return AsciiUpper(BaseTableName(table)); }

// The marks of databases' statements, unique in the process.
std::atomic<std::uint64_t> nextStatementsMark{1};

}  // namespace

std::shared_ptr<Database> Database::Open(const std::string& name, const DatabaseParams& params) {
  return std::shared_ptr<Database>(new Database(name, params));
}

Database::Database(std::string name, DatabaseParams params)
    : name_(std::move(name)), params_(std::move(params)), statementsMark_(nextStatementsMark++) {
  if (params_.Engine == DatabaseParams::EngineKind::MariaDB) {
    connection_ = OpenMariaDbConnection(params_);
  } else if (params_.Engine == DatabaseParams::EngineKind::Odbc) {
    connection_ = OpenOdbcConnection(params_);
  } else if (params_.InMemory) {
    connection_ = std::make_unique<SqliteConnection>(":memory:", params_.LockWaitMs);
  } else {
    const std::string file = FolderText(params_.Folder) + kFolderDatabaseFile;
    connection_ = std::make_unique<SqliteConnection>(ToFsPath(file).string(), params_.LockWaitMs);
  }
}

Database::~Database() {
  statements_.clear();
  if (transactionDepth_ > 0) {
    try {
      connection_->Rollback();
    } catch (const DbError&) {
    }
  }
}

const Dialect& Database::GetDialect() const { return connection_->GetDialect(); }

Statement& Database::Cached(const std::string& sql) {
  auto found = statements_.find(sql);
  if (found == statements_.end()) found = statements_.emplace(sql, connection_->Prepare(sql)).first;
  found->second->Reset();
  return *found->second;
}

Statement& Database::Cached(const std::string& sql, KeptStatement& kept) {
  if (kept.At && kept.Mark == statementsMark_) {
    kept.At->Reset();
    return *kept.At;
  }
  Statement& statement = Cached(sql);
  kept = {&statement, statementsMark_};
  return statement;
}

void Database::DropStatements() {
  statements_.clear();
  statementsMark_ = nextStatementsMark++;
}

// The tables' names are listed once and kept, since listing every table for
// each question is most of what opening a database costs. A kept name may
// only ever be wrong by being out of date, and the two ways differ:
// - a table said to be missing that is there would be created over, or its
//   creation skipped with an error: a missing name is never trusted
//   without a check against the engine;
// - a table said to be there that is gone fails where it is used, with the
//   engine's own missing-table error, as when another workstation drops it
//   a moment after a fresh check; Describe then forgets the names, and the
//   layer's own drops and renames always ask the engine afresh.
// Where the engine has a schema version (the local file), what is kept
// answers only while that version stands still, which every change through
// any connection moves on: then it is exact both ways. Where it has none
// (the server), a name found is trusted and a name missed is listed again
// once before the answer is "none". Every change of the structure through
// this database (and ForgetSchema, which whoever changes a table through
// Conn() calls, and every rollback, which may undo a table made in it)
// forgets what is kept.
std::string Database::Actual(const std::string& table, Lookup lookup) {
  const std::string key = SchemaKey(table);
  if (StructureKnown() && (lookup == Lookup::Kept || known_.Version >= 0)) {
    const auto found = known_.ByKey.find(key);
    if (found != known_.ByKey.end()) return found->second;
    if (known_.Version >= 0) return {};
  }
  ListTableNames();
  const auto found = known_.ByKey.find(key);
  return found == known_.ByKey.end() ? std::string() : found->second;
}

bool Database::StructureKnown() {
  if (!known_.Listed) return false;
  if (known_.Version < 0 || connection_->SchemaVersion() == known_.Version) return true;
  known_ = {};
  return false;
}

void Database::ListTableNames() {
  KnownStructure fresh;
  // The version is read before the list, so that a change in between shows
  // as a version moved on.
  fresh.Version = connection_->SchemaVersion();
  fresh.Names = connection_->TableNames();
  // A name is compared whole (a table may be called "X.DB"); the first of
  // names differing only in letter case answers, as the engine lists them.
  for (const std::string& name : fresh.Names) fresh.ByKey.emplace(AsciiUpper(name), name);
  fresh.Listed = true;
  known_ = std::move(fresh);
}

bool Database::TableExists(const std::string& table) { return !Actual(table).empty(); }

std::vector<std::string> Database::TableNames(const std::string& pattern) {
  // The whole list is asked for: on the server it is listed afresh.
  if (!StructureKnown() || known_.Version < 0) ListTableNames();
  std::vector<std::string> names;
  for (const std::string& name : known_.Names)
    if (pattern.empty() || MatchesFileMask(name, pattern)) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<ColumnInfo> Database::Columns(const std::string& actualName) {
  // Without a schema version nothing shows another workstation's change of a
  // column: the server is asked each time.
  if (connection_->SchemaVersion() < 0) return connection_->Columns(actualName);
  if (!StructureKnown()) ListTableNames();
  auto found = known_.Columns.find(actualName);
  if (found == known_.Columns.end())
    found = known_.Columns.emplace(actualName, connection_->Columns(actualName)).first;
  return found->second;
}

const TableInfo& Database::Describe(const std::string& table) {
  const std::string key = SchemaKey(table);
  auto found = schema_.find(key);
  if (found != schema_.end()) return found->second;
  const std::string actual = Actual(table);
  if (actual.empty()) ThrowDbError(DbErrorKind::TableMissing, BaseTableName(table));
  const std::vector<ColumnInfo> columns = Columns(actual);
  // No table is without columns: a name kept for a table dropped elsewhere.
  if (columns.empty()) {
    known_ = {};
    ThrowDbError(DbErrorKind::TableMissing, BaseTableName(table));
  }
  TableInfo info;
  info.Name = actual;
  std::vector<std::pair<int, std::string>> keys;
  const TableDef* catalogued = TableCatalogue().Find(actual);
  for (const ColumnInfo& column : columns) {
    if (SameName(column.Def.Name, kOrderColumn)) {
      info.HasOrderColumn = true;
      continue;
    }
    if (SameName(column.Def.Name, kRowIdColumn)) {
      info.HasRowIdColumn = true;
      continue;
    }
    FieldDef field = column.Def;
    // A server makes every key part NOT NULL; one created with the empty text
    // as its default may still be left blank.
    if (column.KeyPosition > 0 && IsTextKind(field.Kind) && column.DefaultSql == "''") field.Required = false;
    if (catalogued) {
      if (const FieldDef* def = catalogued->FindField(field.Name)) {
        field.Kind = def->Kind;
        field.Size = def->Size;
        field.Required = def->Required || field.Required;
      }
    }
    info.Fields.push_back(field);
    if (column.KeyPosition > 0) keys.emplace_back(column.KeyPosition, field.Name);
  }
  std::sort(keys.begin(), keys.end());
  for (const auto& [position, name] : keys) info.KeyFields.push_back(name);
  info.Indexes = connection_->Indexes(actual);
  if (catalogued) {
    // The server cannot say that an index is case-insensitive; the catalogue can.
    for (IndexDef& index : info.Indexes)
      if (const IndexDef* def = catalogued->FindIndex(index.Name)) index = *def;
  }
  return schema_.emplace(key, std::move(info)).first->second;
}

void Database::ForgetSchema() {
  schema_.clear();
  known_ = {};
}

TableDef Database::Definition(const std::string& table) {
  const TableInfo& info = Describe(table);
  TableDef def;
  def.Name = info.Name;
  def.Fields = info.Fields;
  if (!info.KeyFields.empty()) {
    std::string keys;
    for (const std::string& name : info.KeyFields) AppendListItem(keys, name, ";");
    def.PrimaryKey(keys);
  }
  for (const IndexDef& index : info.Indexes) def.Indexes.push_back(index);
  return def;
}

void Database::CreateTable(const TableDef& def) {
  TableDef clean = def;
  clean.Name = BaseTableName(def.Name);
  const std::vector<std::string> statements = GetDialect().CreateTableSql(clean);
  // As the original engine did, creating a table replaces one of that name.
  FinishStreams();
  if (!Actual(clean.Name, Lookup::Fresh).empty()) DeleteTable(clean.Name);
  RunInTransaction(
      [&] {
        for (const std::string& sql : statements) connection_->Execute(sql);
      },
      false);
  ForgetSchema();
}

void Database::CreateCataloguedTables() {
  for (const TableDef& def : TableCatalogue().All())
    if (!TableExists(def.Name)) CreateTable(def);
}

void Database::DeleteTable(const std::string& table) {
  const std::string actual = Actual(table, Lookup::Fresh);
  if (actual.empty()) ThrowDbError(DbErrorKind::TableMissing, BaseTableName(table));
  {
    std::lock_guard lock(lockMutex_);
    auto open = openTables_.find(SchemaKey(actual));
    if (open != openTables_.end() && !open->second.Owners.empty())
      ThrowDbError(DbErrorKind::TableBusy, actual);
  }
  FinishStreams();
  DropStatements();
  connection_->Execute("DROP TABLE " + GetDialect().Quote(actual));
  ForgetSchema();
}

void Database::RenameTable(const std::string& table, const std::string& newName) {
  const std::string actual = Actual(table, Lookup::Fresh);
  if (actual.empty()) ThrowDbError(DbErrorKind::TableMissing, BaseTableName(table));
  const std::string target = BaseTableName(newName);
  const Dialect& dialect = GetDialect();
  // Where index names carry the table's name they are made again under the
  // new name; left behind, they would clash with the indexes of a new table
  // of the old name.
  std::vector<std::string> oldIndexes, newIndexes;
  if (dialect.IndexName(actual, kOrderColumn) != dialect.IndexName(target, kOrderColumn)) {
    TableDef def = Definition(actual);
    if (!def.PrimaryIndex()) oldIndexes.push_back(dialect.IndexName(actual, kOrderColumn));
    for (const IndexDef& index : def.Indexes)
      if (!index.Primary) oldIndexes.push_back(dialect.IndexName(actual, index.Name));
    def.Name = target;
    newIndexes = dialect.CreateTableSql(def);
    newIndexes.erase(newIndexes.begin());
  }
  FinishStreams();
  DropStatements();
  RunInTransaction(
      [&] {
        for (const std::string& index : oldIndexes)
          connection_->Execute("DROP INDEX IF EXISTS " + dialect.Quote(index));
        connection_->Execute(dialect.RenameTableSql(actual, target));
        for (const std::string& sql : newIndexes) connection_->Execute(sql);
      },
      false);
  ForgetSchema();
}

void Database::EmptyTable(const std::string& table) {
  const TableInfo& info = Describe(table);
  FinishStreams();
  connection_->Execute("DELETE FROM " + GetDialect().Quote(info.Name));
}

void Database::CopyTable(const std::string& table, Database& target, const std::string& newName) {
  TableDef def = Definition(table);
  const TableInfo info = Describe(table);
  def.Name = BaseTableName(newName);
  target.CreateTable(def);
  const Dialect& dialect = GetDialect();
  std::string columns;
  for (const FieldDef& field : info.Fields) AppendListItem(columns, dialect.Quote(field.Name), ", ");
  const bool ordered = info.HasOrderColumn && target.Describe(def.Name).HasOrderColumn;
  if (ordered) columns += ", " + dialect.Quote(kOrderColumn);
  std::string select = "SELECT " + columns + " FROM " + dialect.Quote(info.Name);
  if (info.HasOrderColumn) select += " ORDER BY " + dialect.Quote(kOrderColumn);
  std::string marks;
  const std::size_t count = info.Fields.size() + (ordered ? 1 : 0);
  for (std::size_t i = 0; i < count; ++i) marks += i ? ", ?" : "?";
  auto read = connection_->Prepare(select);
  target.RunInTransaction(
      [&] {
        auto write = target.Conn().Prepare("INSERT INTO " + target.GetDialect().Quote(def.Name) + " (" +
                                           columns + ") VALUES (" + marks + ")");
        while (read->Step()) {
          write->Reset();
          for (std::size_t i = 0; i < count; ++i)
            write->Bind(static_cast<int>(i), read->Column(static_cast<int>(i)).ToValue());
          write->Step();
        }
      },
      false);
}

void Database::AddColumns(const std::string& table, const std::vector<FieldDef>& fields) {
  const std::string actual = Describe(table).Name;
  FinishStreams();
  DropStatements();
  for (const FieldDef& field : fields) connection_->Execute(GetDialect().AddColumnSql(actual, field));
  ForgetSchema();
}

void Database::DropColumn(const std::string& table, const std::string& field) {
  const std::string actual = Describe(table).Name;
  FinishStreams();
  DropStatements();
  connection_->Execute(GetDialect().DropColumnSql(actual, field));
  ForgetSchema();
}

void Database::ModifyColumn(const std::string& table, const FieldDef& field) {
  TableDef def = Definition(table);
  const FieldDef* changed = nullptr;
  for (FieldDef& existing : def.Fields) {
    if (SameName(existing.Name, field.Name)) {
      existing.Kind = field.Kind;
      existing.Size = field.Size;
      changed = &existing;
    }
  }
  if (!changed) ThrowDbError(DbErrorKind::InvalidName, field.Name);
  // The column keeps what the caller does not change: its name as stored,
  // whether it is required, and its default. The other text columns keep the
  // widths they have, not the catalogue's, when the table is rebuilt.
  std::string defaultSql;
  for (const ColumnInfo& column : connection_->Columns(def.Name)) {
    if (SameName(column.Def.Name, field.Name)) {
      defaultSql = column.DefaultSql;
      continue;
    }
    for (FieldDef& other : def.Fields)
      if (SameName(other.Name, column.Def.Name) && other.Kind == FieldKind::String &&
          column.Def.Kind == FieldKind::String && column.Def.Size > 0)
        other.Size = column.Def.Size;
  }
  FinishStreams();
  DropStatements();
  const std::string sql = GetDialect().ModifyColumnSql(def.Name, *changed, defaultSql);
  if (!sql.empty())
    connection_->Execute(sql);
  else
    RebuildTable(def.Name, def);
  ForgetSchema();
}

void Database::RebuildTable(const std::string& table, const TableDef& newDef) {
  // The local engine cannot change a column: build the new table beside the
  // old one, copy the rows, and put it in the old one's place.
  const TableInfo info = Describe(table);
  TableDef temp = newDef;
  temp.Name = info.Name + "$new";
  TableDef placed = newDef;
  placed.Name = info.Name;
  const Dialect& dialect = GetDialect();
  // Index names carry the table's name and a rename does not change them: the
  // indexes are made once the new table has its final name, so that a table
  // can be rebuilt again.
  const std::vector<std::string> indexes = dialect.CreateTableSql(placed);
  RunInTransaction(
      [&] {
        connection_->Execute(dialect.CreateTableSql(temp).front());
        std::string columns;
        for (const FieldDef& field : info.Fields) AppendListItem(columns, dialect.Quote(field.Name), ", ");
        if (info.HasOrderColumn && !temp.PrimaryIndex()) columns += ", " + dialect.Quote(kOrderColumn);
        connection_->Execute("INSERT INTO " + dialect.Quote(temp.Name) + " (" + columns + ") SELECT " +
                             columns + " FROM " + dialect.Quote(info.Name));
        connection_->Execute("DROP TABLE " + dialect.Quote(info.Name));
        connection_->Execute(dialect.RenameTableSql(temp.Name, info.Name));
        for (std::size_t i = 1; i < indexes.size(); ++i) connection_->Execute(indexes[i]);
      },
      false);
}

void Database::StartTransaction(bool immediate) {
  if (transactionDepth_++ == 0) {
    try {
      connection_->Begin(immediate);
    } catch (...) {
      transactionDepth_ = 0;
      throw;
    }
  }
}

void Database::Commit() {
  if (transactionDepth_ == 0) return;
  if (--transactionDepth_ == 0) {
    try {
      connection_->Commit();
    } catch (...) {
      known_ = {};
      connection_->Rollback();
      throw;
    }
  }
}

void Database::Rollback() {
  if (transactionDepth_ == 0) return;
  FinishStreams();
  transactionDepth_ = 0;
  known_ = {};
  connection_->Rollback();
}

void Database::RunInTransaction(const std::function<void()>& work, bool immediate) {
  if (transactionDepth_ > 0) {
    work();
    return;
  }
  StartTransaction(immediate);
  try {
    work();
  } catch (...) {
    try {
      Rollback();
    } catch (const DbError&) {
    }
    throw;
  }
  Commit();
}

std::int64_t Database::NextCounterValue(const std::string& counter) {
  if (!TableExists(kCounterTable)) CreateTable(*TableCatalogue().Find(kCounterTable));
  const Dialect& dialect = GetDialect();
  const std::string table = dialect.Quote(kCounterTable);
  FinishStreams();
  for (int attempt = 0;; ++attempt) {
    std::int64_t value = 0;
    try {
      RunInTransaction([&] {
        Statement& read =
            Cached("SELECT `Value` FROM " + table + " WHERE `Name` = ?" + dialect.ForUpdateClause());
        read.Bind(0, DbValue::Text(counter));
        if (read.Step()) {
          value = read.Column(0).AsInt64() + 1;
          read.Reset();
          Statement& write = Cached("UPDATE " + table + " SET `Value` = ? WHERE `Name` = ?");
          write.Bind(0, DbValue::Integer(value));
          write.Bind(1, DbValue::Text(counter));
          write.Step();
        } else {
          read.Reset();
          value = 1;
          Statement& write = Cached("INSERT INTO " + table + " (`Name`, `Value`) VALUES (?, ?)");
          write.Bind(0, DbValue::Text(counter));
          write.Bind(1, DbValue::Integer(value));
          write.Step();
        }
      });
      return value;
    } catch (const DbError& error) {
      // Two workstations starting the same counter, or a deadlock the server
      // broke: draw again.
      const bool retry =
          error.Kind() == DbErrorKind::KeyViolation || error.Kind() == DbErrorKind::RecordLocked;
      if (!retry || attempt >= 50) throw;
    }
  }
}

void Database::AddStream(const void* owner, std::function<void()> finish) {
  streams_.emplace_back(owner, std::move(finish));
}

void Database::RemoveStream(const void* owner) {
  std::erase_if(streams_, [owner](const auto& stream) { return stream.first == owner; });
}

void Database::FinishStreams() {
  const auto streams = streams_;
  for (const auto& stream : streams) stream.second();
}

bool Database::TryLockRecord(const std::string& table, const std::string& identity, const void* owner) {
  const std::string key = SchemaKey(table) + '\x1f' + identity;
  std::lock_guard lock(lockMutex_);
  auto found = recordLocks_.find(key);
  if (found != recordLocks_.end()) return found->second == owner;
  if (IsShared()) {
    // Other workstations: a named lock of the server, held by this session.
    Statement& get = Cached("SELECT GET_LOCK(?, 0)");
    get.Bind(0, DbValue::Text("vyr." +
                              std::to_string(std::hash<std::string>{}(params_.DatabaseName + "." + key))));
    const bool taken = get.Step() && get.Column(0).AsInt64() == 1;
    get.Reset();
    if (!taken) return false;
  }
  recordLocks_.emplace(key, owner);
  return true;
}

void Database::UnlockRecord(const std::string& table, const std::string& identity, const void* owner) {
  const std::string key = SchemaKey(table) + '\x1f' + identity;
  std::lock_guard lock(lockMutex_);
  auto found = recordLocks_.find(key);
  if (found == recordLocks_.end() || found->second != owner) return;
  recordLocks_.erase(found);
  if (IsShared()) {
    try {
      Statement& release = Cached("SELECT RELEASE_LOCK(?)");
      release.Bind(
          0,
          DbValue::Text("vyr." + std::to_string(std::hash<std::string>{}(params_.DatabaseName + "." + key))));
      while (release.Step()) {
      }
      release.Reset();
    } catch (const DbError&) {
    }
  }
}

void Database::RegisterOpen(const std::string& table, bool exclusive, const void* owner) {
  std::lock_guard lock(lockMutex_);
  OpenState& state = openTables_[SchemaKey(table)];
  const bool others = !state.Owners.empty() && !(state.Owners.size() == 1 && state.Owners.count(owner));
  if ((state.ExclusiveOwner && state.ExclusiveOwner != owner) || (exclusive && others))
    ThrowDbError(DbErrorKind::TableBusy, BaseTableName(table));
  state.Owners.insert(owner);
  if (exclusive) state.ExclusiveOwner = owner;
}

void Database::UnregisterOpen(const std::string& table, const void* owner) {
  std::lock_guard lock(lockMutex_);
  auto found = openTables_.find(SchemaKey(table));
  if (found == openTables_.end()) return;
  found->second.Owners.erase(owner);
  if (found->second.ExclusiveOwner == owner) found->second.ExclusiveOwner = nullptr;
  if (found->second.Owners.empty()) openTables_.erase(found);
}

// The registry.

namespace {

struct FolderEntry {
  std::shared_ptr<Database> Db;
  dev_t Device = 0;
  ino_t Inode = 0;
};

struct Registry {
  std::mutex Mutex;
  std::map<std::string, DatabaseParams> Aliases;  // by upper-cased alias
  std::map<std::string, std::string> AliasNames;  // the registered spelling, by upper-cased alias
  std::map<std::string, std::shared_ptr<Database>> Open;
  std::map<std::string, FolderEntry> Folders;
  std::string DefaultAlias = "VYR";
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

bool StatFile(const std::string& path, dev_t& device, ino_t& inode) {
  struct stat info {};
  if (::stat(ToFsPath(path).c_str(), &info) != 0) return false;
  device = info.st_dev;
  inode = info.st_ino;
  return true;
}

}  // namespace

void RegisterDatabase(const std::string& alias, const DatabaseParams& params) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.Mutex);
  registry.Aliases[AsciiUpper(alias)] = params;
  registry.AliasNames[AsciiUpper(alias)] = alias;
  registry.Open.erase(AsciiUpper(alias));
}

void UnregisterDatabase(const std::string& alias) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.Mutex);
  registry.Aliases.erase(AsciiUpper(alias));
  registry.AliasNames.erase(AsciiUpper(alias));
  registry.Open.erase(AsciiUpper(alias));
}

std::vector<std::string> DatabaseAliasNames() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.Mutex);
  std::vector<std::string> names;
  for (const auto& [key, name] : registry.AliasNames) names.push_back(name);
  return names;
}

bool IsDatabaseAlias(const std::string& name) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.Mutex);
  return registry.Aliases.count(AsciiUpper(name)) > 0;
}

bool FindDatabaseAlias(const std::string& alias, DatabaseParams& params) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.Mutex);
  auto found = registry.Aliases.find(AsciiUpper(alias));
  if (found == registry.Aliases.end()) return false;
  params = found->second;
  return true;
}

void SetDefaultDatabaseAlias(const std::string& alias) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.Mutex);
  registry.DefaultAlias = alias;
}

std::string DefaultDatabaseAlias() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.Mutex);
  return registry.DefaultAlias;
}

namespace {

// The folder of an alias is the program's database, which other workstations
// may reach; only a database in memory is this process's alone.
DatabaseParams AsReachedByOthers(DatabaseParams params) {
  if (params.Engine == DatabaseParams::EngineKind::SQLite && !params.InMemory) params.ReachedByOthers = true;
  return params;
}

}  // namespace

std::shared_ptr<Database> FindDatabase(const std::string& nameOrFolder) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.Mutex);
  const std::string name = nameOrFolder.empty() ? registry.DefaultAlias : nameOrFolder;
  const std::string aliasKey = AsciiUpper(name);
  auto alias = registry.Aliases.find(aliasKey);
  if (alias != registry.Aliases.end()) {
    auto& open = registry.Open[aliasKey];
    // A connection whose server went away is replaced on this use; cursors
    // still holding the old one get its errors.
    if (!open || open->Conn().Lost()) open = Database::Open(name, AsReachedByOthers(alias->second));
    return open;
  }
  if (nameOrFolder.empty()) ThrowDbError(DbErrorKind::NoConnection, name);
  const std::string folder = FolderText(name);
  // A database in memory has no file for its folder to open.
  for (const auto& [key, params] : registry.Aliases) {
    if (!params.InMemory || FolderText(params.Folder) != folder) continue;
    auto& open = registry.Open[key];
    if (!open) open = Database::Open(registry.AliasNames[key], params);
    return open;
  }
  const std::string file = folder + kFolderDatabaseFile;
  FolderEntry& entry = registry.Folders[folder];
  dev_t device = 0;
  ino_t inode = 0;
  if (entry.Db && StatFile(file, device, inode) && device == entry.Device && inode == entry.Inode)
    return entry.Db;
  std::error_code error;
  if (!std::filesystem::is_directory(ToFsPath(folder), error))
    ThrowDbError(DbErrorKind::NoConnection, folder);
  DatabaseParams params;
  params.Folder = folder;
  // The folder of an alias is the program's database under another name.
  for (const auto& [key, aliasParams] : registry.Aliases)
    if (AsReachedByOthers(aliasParams).ReachedByOthers && FolderText(aliasParams.Folder) == folder)
      params.ReachedByOthers = true;
  entry.Db = Database::Open(folder, params);
  StatFile(file, entry.Device, entry.Inode);
  return entry.Db;
}

void CloseAllDatabases() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.Mutex);
  // A database in memory would be lost: it stays while its alias does.
  std::erase_if(registry.Open, [&registry](const auto& open) {
    const auto alias = registry.Aliases.find(open.first);
    return alias == registry.Aliases.end() || !alias->second.InMemory;
  });
  registry.Folders.clear();
}

ResolvedTable ResolveTableName(const std::string& tableName, const std::string& databaseName) {
  if (tableName.size() > 2 && tableName.front() == '[') {
    const std::size_t close = tableName.find(']');
    if (close != std::string::npos)
      return {FindDatabase(tableName.substr(1, close - 1)), BaseTableName(tableName.substr(close + 1))};
  }
  return {FindDatabase(databaseName), BaseTableName(tableName)};
}

}  // namespace vyr
