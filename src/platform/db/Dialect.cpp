/*
 * Turns table definitions into SQL statements and reads SQL column types and ALTER TABLE texts
 * back into the same definitions. CreateTableSql has one fixed shape for the engines; what differs
 * is asked from the virtual hooks, such as ColumnType, HiddenColumnsSql and IndexOptions. Reading
 * goes the other way over a token list: ParseAlterTable cuts the text into actions and hands each
 * type text to ParseColumnType. No state is kept between calls.
 */
#include "platform/db/Dialect.h"

#include <algorithm>
#include <cstdlib>

#include "platform/db/DbError.h"
#include "platform/db/DbValue.h"
#include "platform/db/SqlTokens.h"

namespace vyr {

bool IsHiddenColumn(std::string_view name) {
  return SameName(name, kOrderColumn) || SameName(name, kRowIdColumn);
}

// Throws InvalidName for a name that IsValidIdentifier refuses. A backquote is among the refused
// characters, so the name needs no escaping between the quotes.
std::string Dialect::Quote(std::string_view identifier) const {
  if (!IsValidIdentifier(identifier)) ThrowDbError(DbErrorKind::InvalidName, std::string(identifier));
  std::string quoted = "`";
  quoted += identifier;
  quoted += '`';
  return quoted;
}

std::string Dialect::IndexColumn(const std::string& field, const IndexDef& index) const {
  return Quote(field) + (index.Descending ? " DESC" : "");
}

// The table statement comes first in the result and must run first, as the index statements after
// it name the table.
std::vector<std::string> Dialect::CreateTableSql(const TableDef& def) const {
  const IndexDef* primary = def.PrimaryIndex();
  std::string sql = "CREATE TABLE " + Quote(def.Name) + " (";
  bool first = true;
  for (const std::string& hidden : HiddenColumnsSql(primary != nullptr)) {
    if (!first) sql += ", ";
    sql += hidden;
    first = false;
  }
  std::vector<std::string> keyFields;
  // Stays empty for a table without a key, so no column gets the blank default below.
  if (primary) keyFields = SplitFieldList(primary->Fields);
  for (const FieldDef& field : def.Fields) {
    if (!first) sql += ", ";
    sql += Quote(field.Name) + " " + ColumnType(field);
    if (field.Required) sql += " NOT NULL";
    // A key part that may be left blank holds the empty text (a server keeps
    // no Null in a key); the default tells the schema reader it is optional.
    else if (IsTextKind(field.Kind) &&
             std::any_of(keyFields.begin(), keyFields.end(),
                         [&](const std::string& key) { return SameName(key, field.Name); }))
      sql += " DEFAULT ''";
    first = false;
  }
  if (primary) {
    sql += ", PRIMARY KEY (";
    bool firstKey = true;
    for (const std::string& name : SplitFieldList(primary->Fields)) {
      if (!firstKey) sql += ", ";
      sql += Quote(name);
      firstKey = false;
    }
    sql += ")";
  }
  sql += ")" + TableOptions();
  std::vector<std::string> statements{sql};
  // Without a key the stored order is held by the hidden order column, which gets its own index
  // here so that reading in that order needs no sort.
  if (!primary) {
    statements.push_back("CREATE INDEX " + Quote(IndexName(def.Name, kOrderColumn)) + " ON " +
                         Quote(def.Name) + " (" + Quote(kOrderColumn) + ")");
  }
  for (const IndexDef& index : def.Indexes) {
    // The key is already part of the table statement.
    if (index.Primary) continue;
    statements.push_back(std::string("CREATE ") + (index.Unique ? "UNIQUE " : "") + "INDEX " +
                         Quote(IndexName(def.Name, index.Name)) + " ON " + Quote(def.Name) + " " +
                         IndexColumnsSql(index));
  }
  return statements;
}

// Fields "Name;City" of a descending index give (`Name` DESC, `City` DESC) with the base
// IndexColumn. Only a non-unique index takes the row identity as its tail: in a unique one it
// would make rows with equal values differ, and duplicates would be let in.
std::string Dialect::IndexColumnsSql(const IndexDef& index) const {
  std::string columns;
  for (const std::string& name : SplitFieldList(index.Fields))
    AppendListItem(columns, IndexColumn(name, index), ", ");
  if (!index.Unique && !RowIdIndexTail().empty()) AppendListItem(columns, RowIdIndexTail(), ", ");
  return "(" + columns + ")" + IndexOptions(index);
}

std::string Dialect::RenameTableSql(const std::string& table, const std::string& newName) const {
  return "ALTER TABLE " + Quote(table) + " RENAME TO " + Quote(newName);
}

std::string Dialect::AddColumnSql(const std::string& table, const FieldDef& field) const {
  return "ALTER TABLE " + Quote(table) + " ADD COLUMN " + Quote(field.Name) + " " + ColumnType(field);
}

std::string Dialect::DropColumnSql(const std::string& table, const std::string& field) const {
  return "ALTER TABLE " + Quote(table) + " DROP COLUMN " + Quote(field);
}

// Reads the type word, then an optional size in parentheses, then the words after it. "VARCHAR(20)
// NOT NULL" gives a String of size 20 with Required set; an empty text falls through to Memo.
FieldDef ParseColumnType(std::string_view name, std::string_view typeText) {
  FieldDef def;
  def.Name = std::string(name);
  const std::vector<SqlToken> tokens = TokenizeSql(typeText);
  std::size_t i = NextSolid(tokens, 0);
  std::string type = i < tokens.size() ? AsciiUpper(tokens[i].Text) : "";
  int size = 0;
  std::size_t next = NextSolid(tokens, i + 1);
  if (next < tokens.size() && tokens[next].IsPunct('(')) {
    const std::size_t number = NextSolid(tokens, next + 1);
    // Only the first number counts, so "DOUBLE(16,4)" reads 16; the size is then used just for the
    // character and byte types.
    if (number < tokens.size()) size = std::atoi(tokens[number].Text.c_str());
    next = NextSolid(tokens, MatchingParen(tokens, next) + 1);
  }
  for (std::size_t k = next; k < tokens.size(); ++k) {
    if (tokens[k].Is("NOT")) {
      const std::size_t after = NextSolid(tokens, k + 1);
      if (after < tokens.size() && tokens[after].Is("NULL")) def.Required = true;
    }
    // Replaces the type word read before, so "INT AUTO_INCREMENT" becomes AutoInc instead of
    // Integer. This has to happen before the type is matched below.
    if (tokens[k].Is("AUTO_INCREMENT") || tokens[k].Is("AUTOINCREMENT")) type = "AUTOINC";
  }
  if (type == "CHAR" || type == "VARCHAR" || type == "CHARACTER" || type == "NVARCHAR" || type == "ALPHA") {
    def.Kind = FieldKind::String;
    def.Size = size;
    // Keeps CHAR apart from VARCHAR, which both map to String.
    def.Fixed = type == "CHAR" || type == "CHARACTER";
  } else if (type == "SMALLINT" || type == "TINYINT" || type == "SHORT") {
    def.Kind = FieldKind::SmallInt;
  } else if (type == "INT" || type == "INTEGER" || type == "BIGINT" || type == "MEDIUMINT" ||
             type == "LONG") {
    def.Kind = FieldKind::Integer;
  } else if (type == "AUTOINC") {
    def.Kind = FieldKind::AutoInc;
  } else if (type == "BOOLEAN" || type == "BOOL" || type == "LOGICAL" || type == "ENUM") {
    def.Kind = FieldKind::Boolean;
  } else if (type == "FLOAT" || type == "DOUBLE" || type == "REAL" || type == "NUMERIC" ||
             type == "DECIMAL") {
    def.Kind = FieldKind::Float;
  } else if (type == "CURRENCY" || type == "MONEY") {
    def.Kind = FieldKind::Currency;
  } else if (type == "DATE") {
    def.Kind = FieldKind::Date;
  } else if (type == "TIME") {
    def.Kind = FieldKind::Time;
  } else if (type == "DATETIME" || type == "TIMESTAMP") {
    def.Kind = FieldKind::DateTime;
  } else if (type == "BLOB" || type == "BYTES" || type == "BINARY" || type == "VARBINARY" ||
             type == "TINYBLOB") {
    def.Kind = FieldKind::Bytes;
    // A written size wins; otherwise TINYBLOB takes its limit of 255 bytes, and 0 stands for no
    // size given.
    def.Size = size > 0 ? size : (type == "TINYBLOB" ? 255 : 0);
  } else {
    def.Kind = FieldKind::Memo;
  }
  return def;
}

// Walks the tokens once, one loop pass per action. On false, table and actions may already hold
// what was read up to that point, so callers should use them only after true.
bool ParseAlterTable(std::string_view sql, std::string& table, std::vector<AlterAction>& actions) {
  const std::vector<SqlToken> tokens = TokenizeSql(sql);
  std::size_t i = NextSolid(tokens, 0);
  if (i >= tokens.size() || !tokens[i].Is("ALTER")) return false;
  i = NextSolid(tokens, i + 1);
  if (i >= tokens.size() || !tokens[i].Is("TABLE")) return false;
  i = NextSolid(tokens, i + 1);
  if (i >= tokens.size()) return false;
  std::string name = tokens[i].Name();
  // "Item.DB" names the table Item.
  while (i + 2 < tokens.size() && tokens[i + 1].IsPunct('.') && tokens[i + 2].What == SqlToken::Kind::Word) {
    name += "." + tokens[i + 2].Text;
    i += 2;
  }
  // The loop above has joined the parts around the dots, so an ending such as ".DB" can be taken
  // off here.
  table = BaseTableName(name);
  actions.clear();
  i = NextSolid(tokens, i + 1);
  while (i < tokens.size()) {
    AlterAction action;
    if (tokens[i].Is("ADD"))
      action.What = AlterAction::Kind::Add;
    else if (tokens[i].Is("DROP"))
      action.What = AlterAction::Kind::Drop;
    else if (tokens[i].Is("MODIFY"))
      action.What = AlterAction::Kind::Modify;
    else
      return false;
    i = NextSolid(tokens, i + 1);
    // The word COLUMN is optional after each of the three verbs.
    if (i < tokens.size() && tokens[i].Is("COLUMN")) i = NextSolid(tokens, i + 1);
    if (i >= tokens.size()) return false;
    const std::string name = tokens[i].Name();
    // The type runs to the next comma outside parentheses.
    std::size_t end = i + 1;
    // In "ADD a DOUBLE(16,4), DROP b" the comma between 16 and 4 must not end the action: at an
    // opening parenthesis the scan jumps to its partner and goes on behind it, so it stops at the
    // comma before DROP.
    while (end < tokens.size() && !tokens[end].IsPunct(',') && !tokens[end].IsPunct(';')) {
      if (tokens[end].IsPunct('(')) end = MatchingParen(tokens, end);
      if (end < tokens.size()) ++end;
    }
    if (action.What == AlterAction::Kind::Drop)
      action.Field.Name = name;
    else
      action.Field = ParseColumnType(name, JoinTokens(tokens, i + 1, end));
    actions.push_back(action);
    // Steps over the separator that ended the type; after a closing semicolon no token is left and
    // the loop ends.
    i = NextSolid(tokens, end + 1);
  }
  // A text that names a table but no action is not accepted.
  return !actions.empty();
}

// A name used twice is listed twice, because each "?" is bound by position: "a = :x OR b = :x"
// becomes "a = ? OR b = ?" with the names x, x.
std::string ReplaceNamedParams(std::string_view sql, std::vector<std::string>& names) {
  names.clear();
  std::string out;
  for (const SqlToken& token : TokenizeSql(sql)) {
    if (token.What == SqlToken::Kind::Param) {
      // Drops the leading colon.
      names.push_back(token.Text.substr(1));
      out += '?';
    } else {
      out += token.Text;
    }
  }
  return out;
}

}  // namespace vyr
