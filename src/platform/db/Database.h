// A named database (an alias of the program, or a folder of work tables) on
// one engine, with the table operations of the schema, transactions, record
// locks and counters.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/db/Engine.h"
#include "platform/db/FieldDefs.h"

namespace vyr {

class Dialect;

struct DatabaseParams {
  enum class EngineKind { SQLite, MariaDB, Odbc };
  EngineKind Engine = EngineKind::SQLite;
  // SQLite: the folder (a Big5 folder text); the file is VYRDATA.DB in it.
  std::string Folder;
  // SQLite: other workstations reach this folder too (the folder of an
  // alias: the program's database), so its rows change under a cursor at any
  // time. The registry sets it; work folders stay this program's own.
  bool ReachedByOthers = false;
  // SQLite: the database lives in the memory of the process instead of the
  // folder's file (for the fuzz harnesses, which rebuild it for every run).
  // The registry keeps it as long as its alias is registered, and a cursor
  // naming its folder finds it too.
  bool InMemory = false;
  // MariaDB: socket or host and port, the database, the account.
  std::string Host;
  unsigned Port = 0;
  std::string Socket;
  std::string DatabaseName;
  std::string User;
  std::string Password;
  // Odbc: the driver's name in odbcinst.ini (with Host, Port, DatabaseName),
  // or a data source of odbc.ini in its place.
  std::string OdbcDriver;
  std::string OdbcDsn;
  // How long a write waits for a lock held elsewhere before it reports the
  // record locked.
  int LockWaitMs = 5000;
  // MariaDB: how long a write waits while the server takes no writes at all
  // (a backup holding every table with its global read lock) before the
  // server is reported busy; whole seconds, at least one.
  int BusyWaitMs = 5000;
  // MariaDB over the network: TLS where the server offers it (Preferred),
  // always (Required), or never; with a certificate authority file the
  // server's certificate is checked.
  enum class TlsMode { Preferred, Required, Off };
  TlsMode Tls = TlsMode::Preferred;
  std::string TlsCaFile;
};

// How a table looks to the cursors: its visible fields in order, its primary
// key and secondary indexes, and the hidden columns it has.
struct TableInfo {
  std::string Name;  // as stored in the database
  std::vector<FieldDef> Fields;
  std::vector<std::string> KeyFields;
  std::vector<IndexDef> Indexes;  // secondary indexes
  bool HasOrderColumn = false;
  bool HasRowIdColumn = false;
  int FieldIndex(std::string_view name) const;  // -1 when absent
};

class Database : public std::enable_shared_from_this<Database> {
 public:
  static std::shared_ptr<Database> Open(const std::string& name, const DatabaseParams& params);
  ~Database();

  const std::string& Name() const { return name_; }
  const DatabaseParams& Params() const { return params_; }
  bool IsShared() const { return params_.Engine == DatabaseParams::EngineKind::MariaDB; }
  // True when other workstations may change its rows: the server's
  // database, or a folder that others reach.
  bool OthersMayWrite() const { return IsShared() || params_.ReachedByOthers; }
  Connection& Conn() { return *connection_; }
  const Dialect& GetDialect() const;

  // Schema. Table names may carry a ".DB" ending.
  bool TableExists(const std::string& table);
  // Names of the tables, optionally those matching a pattern with "*" and "?"
  // (ASCII case-insensitive), in name order.
  std::vector<std::string> TableNames(const std::string& pattern = {});
  // Throws TableMissing. Kinds of catalogued tables come from the catalogue
  // (a Boolean stored as CHAR(1) on the server stays a Boolean).
  const TableInfo& Describe(const std::string& table);
  void CreateTable(const TableDef& def);
  // Creates every catalogued table the database lacks.
  void CreateCataloguedTables();
  void DeleteTable(const std::string& table);
  void RenameTable(const std::string& table, const std::string& newName);
  void EmptyTable(const std::string& table);
  // Copies definition and rows into target (which may be another database,
  // on either engine) under newName, replacing a table of that name.
  void CopyTable(const std::string& table, Database& target, const std::string& newName);
  void AddColumns(const std::string& table, const std::vector<FieldDef>& fields);
  void DropColumn(const std::string& table, const std::string& field);
  void ModifyColumn(const std::string& table, const FieldDef& field);
  // The definition as the layer would create it again.
  TableDef Definition(const std::string& table);
  // The columns of a table (its name as stored) as the engine reports them,
  // hidden ones included; empty when there is no such table. Kept while the
  // engine shows the structure unchanged.
  std::vector<ColumnInfo> Columns(const std::string& actualName);
  // Forgets what was read of the tables' structure and names; whoever
  // changes a table through Conn() calls it.
  void ForgetSchema();

  // Transactions. immediate takes the write lock at once (on the server the
  // rows read FOR UPDATE are locked).
  void StartTransaction(bool immediate = false);
  void Commit();
  void Rollback();
  bool InTransaction() const { return transactionDepth_ > 0; }
  // Runs work in a transaction of its own (or inside the running one);
  // a failure rolls back and is passed on.
  void RunInTransaction(const std::function<void()>& work, bool immediate = true);

  // The next number of a named counter of the layer (1 for a new counter),
  // taken inside one transaction so that no number is issued twice, even by
  // several workstations at once.
  std::int64_t NextCounterValue(const std::string& counter);

  // Record locks between cursors and (on the server) between workstations.
  // False when someone else holds it.
  bool TryLockRecord(const std::string& table, const std::string& identity, const void* owner);
  void UnlockRecord(const std::string& table, const std::string& identity, const void* owner);
  // Exclusive opening of tables by cursors of this program.
  void RegisterOpen(const std::string& table, bool exclusive, const void* owner);
  void UnregisterOpen(const std::string& table, const void* owner);

  // Cursors reading a running statement: every change through this
  // connection first lets them read to the end, so that no change shows
  // half-way through a walk.
  void AddStream(const void* owner, std::function<void()> finish);
  void RemoveStream(const void* owner);
  void FinishStreams();

  // Statements prepared once and kept (the cursors' inserts and updates).
  Statement& Cached(const std::string& sql);
  // A statement of Cached as its user keeps it, so that a run of writes
  // finds it again without looking its text up; valid while this database
  // keeps its statements (a change of a table's structure drops them).
  struct KeptStatement {
    Statement* At = nullptr;
    std::uint64_t Mark = 0;
  };
  Statement& Cached(const std::string& sql, KeptStatement& kept);

 private:
  Database(std::string name, DatabaseParams params);
  // The table's name as stored, or "" when there is none. Fresh asks the
  // engine again whatever the kept names say.
  enum class Lookup { Kept, Fresh };
  std::string Actual(const std::string& table, Lookup lookup = Lookup::Kept);
  void ListTableNames();
  bool StructureKnown();
  void RebuildTable(const std::string& table, const TableDef& newDef);

  std::string name_;
  DatabaseParams params_;
  std::unique_ptr<Connection> connection_;
  std::map<std::string, TableInfo> schema_;  // by upper-cased name
  // The tables' names as last listed (by upper-cased name) and the columns
  // read since (by the name as stored), with the engine's schema version
  // they were read at; see Actual for when they are trusted.
  struct KnownStructure {
    bool Listed = false;
    std::int64_t Version = -1;
    std::vector<std::string> Names;
    std::map<std::string, std::string> ByKey;
    std::map<std::string, std::vector<ColumnInfo>> Columns;
  };
  KnownStructure known_;
  int transactionDepth_ = 0;
  std::mutex lockMutex_;
  std::map<std::string, const void*> recordLocks_;
  struct OpenState {
    std::set<const void*> Owners;
    const void* ExclusiveOwner = nullptr;
  };
  std::map<std::string, OpenState> openTables_;
  std::map<std::string, std::unique_ptr<Statement>> statements_;
  // Tells this database's statements apart from those it dropped and from
  // any other database's.
  std::uint64_t statementsMark_;
  void DropStatements();
  std::vector<std::pair<const void*, std::function<void()>>> streams_;
};

// The connection registry: the program's aliases (VYR by default) and the
// folder databases of work tables.
void RegisterDatabase(const std::string& alias, const DatabaseParams& params);
void UnregisterDatabase(const std::string& alias);
bool IsDatabaseAlias(const std::string& name);
// The names of the registered aliases as they were registered, in the
// registry's order (by upper-cased name).
std::vector<std::string> DatabaseAliasNames();
// The settings of an alias, without connecting; false when there is no such alias.
bool FindDatabaseAlias(const std::string& alias, DatabaseParams& params);
// The alias used when a cursor names no database ("VYR").
void SetDefaultDatabaseAlias(const std::string& alias);
std::string DefaultDatabaseAlias();
// An alias, a folder text (its SQLite file), or "" for the default alias.
// A folder whose file was deleted (a work folder emptied) is opened afresh.
std::shared_ptr<Database> FindDatabase(const std::string& nameOrFolder);
// Closes every database the registry holds (cursors keep theirs alive).
void CloseAllDatabases();

// "[alias]table" names the table of that alias; any other name is looked up
// in databaseName.
struct ResolvedTable {
  std::shared_ptr<Database> Db;
  std::string Table;  // without ".DB"
};
ResolvedTable ResolveTableName(const std::string& tableName, const std::string& databaseName);

}  // namespace vyr
