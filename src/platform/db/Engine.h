// The interface every database engine implements: prepared statements with
// positional parameters, and what the layer asks about the schema.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/DbValue.h"
#include "platform/db/FieldDefs.h"

namespace vyr {

class Dialect;

class Statement {
 public:
  virtual ~Statement() = default;
  virtual int ParamCount() const = 0;
  // index is 0-based.
  virtual void Bind(int index, const DbValue& value) = 0;
  // As Bind, where the value stays as it is until the statement has run and
  // is reset: an engine may then read its bytes in place instead of copying.
  virtual void BindInPlace(int index, const DbValue& value) { Bind(index, value); }
  // Runs the statement (first call) or fetches the next row; true when a row
  // is there. Errors throw DbError.
  virtual bool Step() = 0;
  virtual int ColumnCount() const = 0;
  virtual std::string ColumnName(int column) const = 0;
  // The column's type as DDL would write it ("VARCHAR(20)", "INT"), or empty
  // for an expression.
  virtual std::string ColumnType(int column) const = 0;
  // Valid until the next Step or Reset.
  virtual DbValueView Column(int column) = 0;
  // The first count columns into out, as Column gives them.
  virtual void ReadColumns(DbValueView* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out[i] = Column(static_cast<int>(i));
  }
  // Ready to run again with new bindings.
  virtual void Reset() = 0;
};

// A column as the engine reports it, mapped back to the program's vocabulary.
struct ColumnInfo {
  FieldDef Def;
  std::string DeclaredType;
  int KeyPosition = 0;  // 1-based position in the primary key; 0 when not in it
  // The column's default as the server's own SQL text ("'T'", "0"); empty
  // when it has none. The local engine's tables never carry one.
  std::string DefaultSql;
};

class Connection {
 public:
  virtual ~Connection() = default;
  virtual const Dialect& GetDialect() const = 0;
  virtual std::unique_ptr<Statement> Prepare(const std::string& sql) = 0;
  // Runs a statement without parameters or rows.
  void Execute(const std::string& sql);
  virtual std::int64_t Changes() = 0;
  virtual std::int64_t LastInsertId() = 0;

  virtual std::vector<std::string> TableNames() = 0;
  // Empty when the table does not exist.
  virtual std::vector<ColumnInfo> Columns(const std::string& table) = 0;
  // Secondary indexes of the table (the primary key comes with Columns).
  virtual std::vector<IndexDef> Indexes(const std::string& table) = 0;

  // immediate: take the write lock at once (numbers drawn by several users).
  virtual void Begin(bool immediate) = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  // True once the server went away under the connection: nothing more can
  // run on it.
  virtual bool Lost() const { return false; }
  // While the connection holds the write lock of an open transaction, no
  // other connection can change a row: then the count of rows this
  // connection has changed, so that an unchanged count shows that a row read
  // since is still as read. -1 where the engine gives no such guarantee.
  virtual std::int64_t LockedChangeCount() { return -1; }
  // A number that changes whenever any connection changes the database's
  // tables or columns (read from the current state, not remembered), so that
  // what was read of the structure can be checked for being current at a
  // small cost; -1 where the engine keeps no such number.
  virtual std::int64_t SchemaVersion() { return -1; }
};

}  // namespace vyr
