// The structure of any table of a database on either engine, as the engine
// reports it (tables, columns with type, size and nullability, the primary
// key and secondary indexes), and the DDL of a table definition in an
// engine's dialect, with every name checked against the characters a table
// or column name may hold before it goes into SQL.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/FieldDefs.h"

namespace vyr {

class Database;
class Dialect;

// A column in the program's vocabulary, with the type text the engine keeps.
struct ColumnSchema {
  std::string Name;
  FieldKind Kind = FieldKind::String;
  int Size = 0;  // bytes of a text or bytes column; 0 for the others
  bool Nullable = true;
  bool Fixed = false;        // CHAR rather than VARCHAR
  std::string DeclaredType;  // as the engine reports it: "varchar(20)", "int(11)", "DATE"
  int KeyPosition = 0;       // 1-based place in the primary key; 0 when not in it
};

struct TableSchema {
  std::string Name;  // as the database spells it
  // The visible columns in order; the layer's hidden columns are left out.
  std::vector<ColumnSchema> Columns;
  std::vector<std::string> PrimaryKey;                          // in key order
  std::vector<IndexDef> Indexes;                                // secondary indexes
  const ColumnSchema* FindColumn(std::string_view name) const;  // any letter case; nullptr when absent
  // The definition that creates the table again (on either engine).
  TableDef Definition() const;
};

// The tables of the database, optionally those matching a pattern with "*"
// and "?" (any letter case), in name order; the layer's own bookkeeping
// tables are left out.
std::vector<std::string> ListTables(Database& db, const std::string& pattern = {});
// The structure of a table (a ".DB" ending names the same table), read from
// the engine afresh. DbError TableMissing when there is none.
TableSchema ReadTableSchema(Database& db, const std::string& table);
// The same for a table named as the forms name it: "[alias]table" a table of
// that alias, any other name a table of databaseName (an alias or a folder;
// empty for the main database).
TableSchema ReadTableSchema(const std::string& tableName, const std::string& databaseName);

// True for a name that may be a table, column or index name: 1 to 64 bytes,
// ASCII letters and digits, blanks inside (not at either end), the marks
// "_ $ # . - ( ) / % & +", and two-byte Chinese characters. A backquote, a
// quote, a semicolon or a control byte is never part of one.
bool IsSafeIdentifier(std::string_view name);
// The name quoted by the dialect; DbError InvalidName naming it when it is
// not a safe identifier.
std::string QuoteIdentifier(const Dialect& dialect, std::string_view name);
// DbError InvalidName naming the first table, field or index name of the
// definition that is not a safe identifier, or a field named twice (any
// letter case), or a key or index naming a field the table lacks.
void CheckTableDefinition(const TableDef& def);
// The CREATE TABLE and CREATE INDEX statements of a checked definition in
// the dialect (the server's tables are InnoDB, utf8mb4 with its binary order).
std::vector<std::string> TableDdl(const Dialect& dialect, const TableDef& def);
// Creates the table from a checked definition, replacing one of that name.
void CreateCheckedTable(Database& db, const TableDef& def);

}  // namespace vyr
