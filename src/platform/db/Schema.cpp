/*
 * Reads a table's structure from an engine into a TableSchema, turns that back into a TableDef,
 * and guards the names that go into SQL. ReadTableSchema first finds the table's own spelling,
 * then asks the connection for its columns and indexes under that spelling. IsSafeIdentifier holds
 * the one rule for names; QuoteIdentifier and CheckTableDefinition both rest on it. TableDdl and
 * CreateCheckedTable run that check before they pass a definition on, so a refused one produces no
 * SQL here.
 */
#include "platform/db/Schema.h"

#include <algorithm>
#include <memory>

#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Engine.h"
#include "platform/text/Big5.h"

namespace vyr {

// The pointer leads into Columns, so it is good only until that vector changes or the schema goes
// away.
const ColumnSchema* TableSchema::FindColumn(std::string_view name) const {
  for (const ColumnSchema& column : Columns)
    if (SameName(column.Name, name)) return &column;
  return nullptr;
}

TableDef TableSchema::Definition() const {
  TableDef def;
  def.Name = Name;
  for (const ColumnSchema& column : Columns) {
    // Required is the reverse of Nullable, so an optional text key part that was read as nullable
    // comes out as not required.
    FieldDef field{column.Name, column.Kind, column.Size, !column.Nullable};
    field.Fixed = column.Fixed;
    def.Fields.push_back(field);
  }
  if (!PrimaryKey.empty()) {
    std::string keys;
    for (const std::string& name : PrimaryKey) AppendListItem(keys, name, ";");
    def.PrimaryKey(keys);
  }
  // Appended rather than assigned, so that whatever def.Indexes already holds stays in front.
  def.Indexes.insert(def.Indexes.end(), Indexes.begin(), Indexes.end());
  return def;
}

std::vector<std::string> ListTables(Database& db, const std::string& pattern) {
  std::vector<std::string> names = db.TableNames(pattern);
  names.erase(std::remove_if(names.begin(), names.end(),
                             [](const std::string& name) { return SameName(name, kCounterTable); }),
              names.end());
  return names;
}

TableSchema ReadTableSchema(Database& db, const std::string& table) {
  const std::string wanted = BaseTableName(table);
  TableSchema schema;
  // The engine's spelling replaces the caller's, and the later queries use it. An empty
  // schema.Name after the loop means that no table matched.
  for (const std::string& name : db.TableNames())
    if (SameName(name, wanted)) schema.Name = name;
  if (schema.Name.empty()) ThrowDbError(DbErrorKind::TableMissing, wanted);
  std::vector<std::pair<int, std::string>> keys;
  for (const ColumnInfo& info : db.Conn().Columns(schema.Name)) {
    // Skipped before the key parts are gathered, so a hidden column enters neither Columns nor
    // PrimaryKey.
    if (IsHiddenColumn(info.Def.Name)) continue;
    ColumnSchema column;
    column.Name = info.Def.Name;
    column.Kind = info.Def.Kind;
    column.Size = info.Def.Size;
    column.Fixed = info.Def.Fixed;
    column.DeclaredType = info.DeclaredType;
    column.KeyPosition = info.KeyPosition;
    // A server makes every key part NOT NULL; the layer gives an optional
    // text key part the empty text as its default.
    column.Nullable = !info.Def.Required || (info.KeyPosition > 0 && info.DefaultSql == "''");
    if (info.KeyPosition > 0) keys.emplace_back(info.KeyPosition, info.Def.Name);
    schema.Columns.push_back(column);
  }
  // Columns arrive in table order, which need not be key order: B at key position 2 followed by A
  // at position 1 sorts to (1, A), (2, B), giving the key A, B.
  std::sort(keys.begin(), keys.end());
  for (const auto& key : keys) schema.PrimaryKey.push_back(key.second);
  schema.Indexes = db.Conn().Indexes(schema.Name);
  return schema;
}

TableSchema ReadTableSchema(const std::string& tableName, const std::string& databaseName) {
  const ResolvedTable resolved = ResolveTableName(tableName, databaseName);
  if (!resolved.Db) ThrowDbError(DbErrorKind::NoConnection, tableName);
  return ReadTableSchema(*resolved.Db, resolved.Table);
}

bool IsSafeIdentifier(std::string_view name) {
  static constexpr std::string_view kMarks = "_$#.-()/%&+ ";
  // The length counts bytes, so 64 allows 32 two-byte characters.
  if (name.empty() || name.size() > 64 || name.front() == ' ' || name.back() == ' ') return false;
  for (std::size_t pos = 0; pos < name.size();) {
    const unsigned char byte = static_cast<unsigned char>(name[pos]);
    if (byte >= 0x80) {
      // A two-byte character: its second byte may be a letter or a mark, but
      // never the backquote that would end the quoted name.
      if (Big5CharSize(name, pos) != 2) return false;
      // Reading pos + 1 relies on Big5CharSize giving 2 only where a second byte exists. The pair
      // A5 5C passes here, though 5C alone is a backslash and would be refused below.
      const unsigned char trail = static_cast<unsigned char>(name[pos + 1]);
      if (trail < 0x40 || trail == '`' || trail == 0x7F) return false;
      pos += 2;
      continue;
    }
    const bool letterOrDigit =
        (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9');
    if (!letterOrDigit && kMarks.find(static_cast<char>(byte)) == std::string_view::npos) return false;
    ++pos;
  }
  return true;
}

std::string QuoteIdentifier(const Dialect& dialect, std::string_view name) {
  if (!IsSafeIdentifier(name)) ThrowDbError(DbErrorKind::InvalidName, std::string(name));
  return dialect.Quote(name);
}

void CheckTableDefinition(const TableDef& def) {
  auto refuse = [](const std::string& name) { ThrowDbError(DbErrorKind::InvalidName, name); };
  if (!IsSafeIdentifier(BaseTableName(def.Name))) refuse(def.Name);
  for (std::size_t i = 0; i < def.Fields.size(); ++i) {
    const std::string& name = def.Fields[i].Name;
    if (!IsSafeIdentifier(name) || IsHiddenColumn(name)) refuse(name);
    // Each field is compared with those before it: for A, B, a the third meets the first and is
    // refused as "a".
    for (std::size_t j = 0; j < i; ++j)
      if (SameName(def.Fields[j].Name, name)) refuse(name);
  }
  for (const IndexDef& index : def.Indexes) {
    // A primary entry may go without a usable name, but its fields are still checked below.
    if (!index.Primary && !IsSafeIdentifier(index.Name)) refuse(index.Name);
    const std::vector<std::string> fields = SplitFieldList(index.Fields);
    if (fields.empty()) refuse(index.Name);
    for (const std::string& field : fields)
      if (!def.FindField(field)) refuse(field);
  }
}

std::vector<std::string> TableDdl(const Dialect& dialect, const TableDef& def) {
  CheckTableDefinition(def);
  TableDef clean = def;
  clean.Name = BaseTableName(def.Name);
  return dialect.CreateTableSql(clean);
}

void CreateCheckedTable(Database& db, const TableDef& def) {
  // The check must come first: CreateTable replaces a table of that name, and a refused definition
  // has to leave the old one in place.
  CheckTableDefinition(def);
  db.CreateTable(def);
}

}  // namespace vyr
