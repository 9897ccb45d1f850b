// What differs between the engines in SQL: column types, table options,
// listing the schema, and the adaptation of the program's SQL texts (written
// with backquoted identifiers, MySQL style) to the engine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/FieldDefs.h"

namespace vyr {

// Hidden columns of tables created by the layer: the stored order of a table
// without a key, and (on the server) the row identity of such a table.
inline constexpr const char* kOrderColumn = "VyrOrder";
inline constexpr const char* kRowIdColumn = "VyrRowId";
bool IsHiddenColumn(std::string_view name);
// The comment that marks a case-insensitive index on the server.
inline constexpr const char* kFoldedIndexComment = "NOCASE";
// The comment that marks a column numbered by the layer on the server.
inline constexpr const char* kAutoIncComment = "AUTOINC";

class Dialect {
 public:
  virtual ~Dialect() = default;
  virtual std::string Name() const = 0;

  std::string Quote(std::string_view identifier) const;
  virtual std::string ColumnType(const FieldDef& field) const = 0;
  // CREATE TABLE and CREATE INDEX statements for a definition; tables without
  // a primary key get the hidden order (and identity) columns.
  std::vector<std::string> CreateTableSql(const TableDef& def) const;
  virtual std::string TableOptions() const { return {}; }
  // Name of a secondary index in the database (index names are global on the
  // local engine, so they carry the table's name there).
  virtual std::string IndexName(const std::string& table, const std::string& index) const = 0;
  // Statements that rename a table, add one column, drop one, change one.
  std::string RenameTableSql(const std::string& table, const std::string& newName) const;
  std::string AddColumnSql(const std::string& table, const FieldDef& field) const;
  std::string DropColumnSql(const std::string& table, const std::string& field) const;
  // Empty when the engine cannot change a column in place (the table is then
  // rebuilt). A required field stays NOT NULL; defaultSql (the column's
  // default as the engine reports it, empty for none) is kept.
  virtual std::string ModifyColumnSql(const std::string& table, const FieldDef& field,
                                      const std::string& defaultSql) const = 0;
  virtual std::string IndexColumn(const std::string& field, const IndexDef& index) const;
  // Appended to CREATE INDEX.
  virtual std::string IndexOptions(const IndexDef&) const { return {}; }
  // The column list of an index in parentheses with its options, as CREATE
  // INDEX and ALTER TABLE … ADD INDEX take it: a non-unique index ends in
  // the row identity where the engine does not put it there itself.
  std::string IndexColumnsSql(const IndexDef& index) const;
  // The row identity's column as the last column of a non-unique index; empty
  // where every index ends in the row identity already (the local engine's
  // rowid). The cursors order rows of equal values by the row identity, so
  // with it the index serves such an order, and a page of it is read from
  // the index instead of sorting the whole table.
  virtual std::string RowIdIndexTail() const { return {}; }
  // A text expression compared with ASCII letters folded to lower case and
  // every other byte as it is, the order of a case-insensitive index.
  // Compare it with values folded by AsciiLower.
  virtual std::string FoldedText(const std::string& expression) const = 0;
  // The row identity the cursors use for a table without a key.
  virtual std::string RowIdExpression() const = 0;
  // Appended to a SELECT that reads a counter to be incremented.
  virtual std::string ForUpdateClause() const = 0;
  // Engine code of a key violation (the local engine 9729, the server 13059).
  virtual int KeyViolationCode() const = 0;

  // The program's SQL text in the engine's form; one text may become several
  // statements (an ALTER TABLE with several actions on the local engine).
  virtual std::vector<std::string> AdaptSql(std::string_view sql) const = 0;

 protected:
  // keyed: the table has a primary key (and needs no order column).
  virtual std::vector<std::string> HiddenColumnsSql(bool keyed) const = 0;
};

class SqliteDialect : public Dialect {
 public:
  std::string Name() const override { return "SQLite"; }
  std::string ColumnType(const FieldDef& field) const override;
  std::string IndexColumn(const std::string& field, const IndexDef& index) const override;
  std::string FoldedText(const std::string& expression) const override;
  std::string IndexName(const std::string& table, const std::string& index) const override;
  std::string ModifyColumnSql(const std::string&, const FieldDef&, const std::string&) const override {
    return {};
  }
  std::string RowIdExpression() const override { return "rowid"; }
  std::string ForUpdateClause() const override { return {}; }
  int KeyViolationCode() const override;
  std::vector<std::string> AdaptSql(std::string_view sql) const override;

 protected:
  std::vector<std::string> HiddenColumnsSql(bool keyed) const override;
};

class MariaDbDialect : public Dialect {
 public:
  std::string Name() const override { return "MariaDB"; }
  std::string ColumnType(const FieldDef& field) const override;
  std::string TableOptions() const override;
  std::string IndexColumn(const std::string& field, const IndexDef& index) const override;
  std::string FoldedText(const std::string& expression) const override;
  std::string IndexOptions(const IndexDef& index) const override;
  std::string IndexName(const std::string& table, const std::string& index) const override;
  std::string ModifyColumnSql(const std::string& table, const FieldDef& field,
                              const std::string& defaultSql) const override;
  std::string RowIdExpression() const override;
  std::string RowIdIndexTail() const override { return RowIdExpression(); }
  std::string ForUpdateClause() const override { return " FOR UPDATE"; }
  int KeyViolationCode() const override;
  std::vector<std::string> AdaptSql(std::string_view sql) const override;

 protected:
  std::vector<std::string> HiddenColumnsSql(bool keyed) const override;
};

// SQL Server reached through ODBC: bracketed names, the Traditional Chinese
// binary collation for text, so that keys compare byte by byte as elsewhere.
class SqlServerDialect : public Dialect {
 public:
  std::string Name() const override { return "SQL Server"; }
  std::string ColumnType(const FieldDef& field) const override;
  std::string IndexColumn(const std::string& field, const IndexDef& index) const override;
  std::string FoldedText(const std::string& expression) const override;
  std::string IndexName(const std::string& table, const std::string& index) const override;
  std::string ModifyColumnSql(const std::string& table, const FieldDef& field,
                              const std::string& defaultSql) const override;
  std::string RowIdExpression() const override;
  std::string ForUpdateClause() const override { return {}; }
  int KeyViolationCode() const override;
  std::vector<std::string> AdaptSql(std::string_view sql) const override;

 protected:
  std::vector<std::string> HiddenColumnsSql(bool keyed) const override;
};

// A column type text as written in DDL ("VARCHAR(20)", "Boolean",
// "DOUBLE(16,4) NOT NULL", "INT AUTO_INCREMENT") read back into the program's
// vocabulary. Unknown types read as memo.
FieldDef ParseColumnType(std::string_view name, std::string_view typeText);

// One action of an ALTER TABLE text.
struct AlterAction {
  enum class Kind { Add, Drop, Modify } What = Kind::Add;
  FieldDef Field;  // Drop: only the name
};
// Reads "ALTER TABLE t ADD a CHAR(5), ADD b Boolean, DROP c, MODIFY COLUMN d
// varchar(20)"; false when the text is not such a statement.
bool ParseAlterTable(std::string_view sql, std::string& table, std::vector<AlterAction>& actions);

// ":name" parameters of a statement replaced by "?", their names returned in
// order; quoted texts, backquoted names and "::" are left alone.
std::string ReplaceNamedParams(std::string_view sql, std::vector<std::string>& names);

}  // namespace vyr
