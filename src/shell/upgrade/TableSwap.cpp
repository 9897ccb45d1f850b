#include "shell/upgrade/TableSwap.h"

#include <algorithm>
#include <utility>

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"

namespace vyr {

namespace {

constexpr std::string_view kNewSuffix = "$upgrade";
constexpr std::string_view kOldSuffix = "$old";

bool EndsWithName(std::string_view text, std::string_view suffix) {
  return text.size() > suffix.size() && SameName(text.substr(text.size() - suffix.size()), suffix);
}

// The columns of newDef the old table has too, as "`a`, `b`" for both sides
// (the old spelling on the reading side).
void CommonColumns(const Dialect& dialect, const TableInfo& old, const TableDef& newDef, std::string& target,
                   std::string& source) {
  for (const FieldDef& field : newDef.Fields) {
    const int index = old.FieldIndex(field.Name);
    if (index < 0) continue;
    AppendListItem(target, dialect.Quote(field.Name), ", ");
    AppendListItem(source, dialect.Quote(old.Fields[static_cast<std::size_t>(index)].Name), ", ");
  }
}

std::string CopyRowsSql(const Dialect& dialect, const std::string& into, const std::string& from,
                        const std::string& target, const std::string& source) {
  return "INSERT INTO " + dialect.Quote(into) + " (" + target + ") SELECT " + source + " FROM " +
         dialect.Quote(from);
}

void DropQuietly(Database& db, const std::string& table) {
  try {
    db.Conn().Execute("DROP TABLE IF EXISTS " + db.GetDialect().Quote(table));
  } catch (const DbError&) {
  }
}

// Rows of the old table that the finished table lacks (by its key; a table
// without a key only when it is empty) go back into it.
void GiveBackMissingRows(Database& db, const std::string& oldName, const std::string& table) {
  const Dialect& dialect = db.GetDialect();
  const TableInfo old = db.Describe(oldName);
  const TableInfo now = db.Describe(table);
  std::string target;
  std::string source;
  TableDef nowDef;
  nowDef.Fields = now.Fields;
  CommonColumns(dialect, old, nowDef, target, source);
  if (target.empty()) return;
  std::string sql = CopyRowsSql(dialect, now.Name, old.Name, target, source);
  if (!now.KeyFields.empty()) {
    std::string match;
    for (const std::string& key : now.KeyFields) {
      if (old.FieldIndex(key) < 0) return;
      AppendListItem(match,
                     dialect.Quote(now.Name) + "." + dialect.Quote(key) + " = " + dialect.Quote(old.Name) +
                         "." + dialect.Quote(key),
                     " AND ");
    }
    sql += " WHERE NOT EXISTS (SELECT 1 FROM " + dialect.Quote(now.Name) + " WHERE " + match + ")";
  } else {
    auto count = db.Conn().Prepare("SELECT COUNT(*) FROM " + dialect.Quote(now.Name));
    if (count->Step() && count->Column(0).AsInt64() > 0) return;
  }
  db.RunInTransaction([&] { db.Conn().Execute(sql); }, false);
}

}  // namespace

std::string RebuildNewName(const std::string& table) { return table + std::string(kNewSuffix); }
std::string RebuildOldName(const std::string& table) { return table + std::string(kOldSuffix); }

TableDef StoredDefinition(Database& db, const std::string& table) {
  const std::string actual = db.Describe(table).Name;
  TableDef def;
  def.Name = actual;
  std::vector<std::pair<int, std::string>> keys;
  for (const ColumnInfo& column : db.Conn().Columns(actual)) {
    if (IsHiddenColumn(column.Def.Name)) continue;
    def.Fields.push_back(column.Def);
    if (column.KeyPosition > 0) keys.emplace_back(column.KeyPosition, column.Def.Name);
  }
  std::sort(keys.begin(), keys.end());
  std::string keyList;
  for (const auto& [position, name] : keys) AppendListItem(keyList, name, ";");
  if (!keyList.empty()) def.PrimaryKey(keyList);
  for (const IndexDef& index : db.Conn().Indexes(actual)) def.Indexes.push_back(index);
  return def;
}

void RebuildTableKeepingRows(Database& db, const std::string& table, TableDef newDef) {
  const TableInfo old = db.Describe(table);
  const Dialect& dialect = db.GetDialect();
  newDef.Name = old.Name;
  std::string target;
  std::string source;
  CommonColumns(dialect, old, newDef, target, source);
  if (old.HasOrderColumn && !newDef.PrimaryIndex()) {
    AppendListItem(target, dialect.Quote(kOrderColumn), ", ");
    AppendListItem(source, dialect.Quote(kOrderColumn), ", ");
  }
  TableDef side = newDef;
  side.Name = RebuildNewName(old.Name);
  db.FinishStreams();
  if (!db.IsShared()) {
    // The local engine changes its schema inside a transaction: the new
    // table, the copy and the swap stand or fall together. The indexes are
    // made after the swap, under the table's own name.
    const std::vector<std::string> finalSql = dialect.CreateTableSql(newDef);
    db.RunInTransaction(
        [&] {
          db.Conn().Execute(dialect.CreateTableSql(side).front());
          if (!target.empty()) db.Conn().Execute(CopyRowsSql(dialect, side.Name, old.Name, target, source));
          db.Conn().Execute("DROP TABLE " + dialect.Quote(old.Name));
          db.Conn().Execute(dialect.RenameTableSql(side.Name, old.Name));
          for (std::size_t i = 1; i < finalSql.size(); ++i) db.Conn().Execute(finalSql[i]);
        },
        false);
    db.ForgetSchema();
    return;
  }
  // The server commits each schema change at once: the copy is one
  // transaction and the swap one atomic rename, so a crash leaves either the
  // old table whole beside a side table, or the new table whole beside the
  // old one; RecoverInterruptedRebuilds puts either right.
  DropQuietly(db, side.Name);
  try {
    for (const std::string& sql : dialect.CreateTableSql(side)) db.Conn().Execute(sql);
    if (!target.empty())
      db.RunInTransaction(
          [&] { db.Conn().Execute(CopyRowsSql(dialect, side.Name, old.Name, target, source)); }, false);
    const std::string oldSide = RebuildOldName(old.Name);
    DropQuietly(db, oldSide);
    db.Conn().Execute("RENAME TABLE " + dialect.Quote(old.Name) + " TO " + dialect.Quote(oldSide) + ", " +
                      dialect.Quote(side.Name) + " TO " + dialect.Quote(old.Name));
    db.ForgetSchema();
    db.DeleteTable(oldSide);
  } catch (...) {
    DropQuietly(db, side.Name);
    db.ForgetSchema();
    throw;
  }
}

int RecoverInterruptedRebuilds(Database& db) {
  int recovered = 0;
  for (const std::string& name : db.TableNames("*$*")) {
    if (EndsWithName(name, kNewSuffix)) {
      db.FinishStreams();
      db.Conn().Execute("DROP TABLE " + db.GetDialect().Quote(name));
      db.ForgetSchema();
      ++recovered;
    } else if (EndsWithName(name, kOldSuffix)) {
      const std::string table = name.substr(0, name.size() - kOldSuffix.size());
      if (db.TableExists(table)) {
        GiveBackMissingRows(db, name, table);
        db.DeleteTable(name);
      } else {
        db.RenameTable(name, table);
      }
      ++recovered;
    }
  }
  return recovered;
}

}  // namespace vyr
