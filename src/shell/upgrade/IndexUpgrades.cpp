/*
 * Compares the secondary indexes the server reports with the catalogue's and sends one ALTER TABLE
 * for each that is missing or still in the old form. The stored indexes are read once into a map
 * keyed by upper-cased table and index names, so lookups ignore case while the SQL keeps the
 * server's spelling of the table. A failed statement is logged and the loop goes on with the next
 * index; a failed read ends the step.
 */
#include "shell/upgrade/IndexUpgrades.h"

#include <map>

#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;

namespace {

struct StoredIndex {
  std::vector<std::string> Columns;
};

// The tables as the server spells them, and their indexes, by upper-cased name.
struct StoredTable {
  std::string Name;
  std::map<std::string, StoredIndex> Indexes;
};

std::map<std::string, StoredTable> ReadServerIndexes(Database& db) {
  std::map<std::string, StoredTable> tables;
  auto read = db.Conn().Prepare(
      "SELECT TABLE_NAME, INDEX_NAME, COLUMN_NAME FROM information_schema.STATISTICS "
      "WHERE TABLE_SCHEMA = DATABASE() AND INDEX_NAME <> 'PRIMARY' "
      "ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX");
  // Rows come in SEQ_IN_INDEX order, so appending gives the columns in key order, which
  // SameColumns relies on.
  while (read->Step()) {
    const std::string table(read->Column(0).Bytes);
    StoredTable& stored = tables[Big5UpperCase(table)];
    stored.Name = table;
    stored.Indexes[Big5UpperCase(read->Column(1).Bytes)].Columns.emplace_back(read->Column(2).Bytes);
  }
  return tables;
}

bool SameColumns(const std::vector<std::string>& have, const std::vector<std::string>& want) {
  if (have.size() != want.size()) return false;
  for (std::size_t i = 0; i < have.size(); ++i)
    if (!SameName(have[i], want[i])) return false;
  return true;
}

}  // namespace

void BringIndexesToRowIdentity(UpgradePass& pass, std::vector<std::string>& log) {
  Database& db = *pass.Db;
  const Dialect& dialect = db.GetDialect();
  if (dialect.RowIdIndexTail().empty()) return;
  std::map<std::string, StoredTable> tables;
  try {
    tables = ReadServerIndexes(db);
  } catch (const std::exception& error) {
    pass.Failed = true;
    log.push_back("無法讀取索引清單 : "_b5 + error.what());
    return;
  }
  bool changed = false;
  for (const TableDef& def : TableCatalogue().All()) {
    // The row identity is recognised by an index bearing its name, not by looking at the table's
    // columns.
    const auto table = tables.find(Big5UpperCase(BaseTableName(def.Name)));
    // A table without the row identity (made outside the program) keeps its indexes.
    if (table == tables.end() || !table->second.Indexes.count(Big5UpperCase(kRowIdColumn))) continue;
    for (const IndexDef& index : def.Indexes) {
      if (index.Primary || index.Unique) continue;
      const std::string name = dialect.IndexName(table->second.Name, index.Name);
      const auto stored = table->second.Indexes.find(Big5UpperCase(name));
      const std::vector<std::string> fields = SplitFieldList(index.Fields);
      // Equality with the bare catalogue fields marks the old form. For fields A;B a stored (A, B)
      // is remade, while (A, B, row identity) has three columns against two and is skipped.
      if (stored != table->second.Indexes.end() && !SameColumns(stored->second.Columns, fields)) continue;
      const std::string what = def.Name + "." + index.Name;
      std::string sql = "ALTER TABLE " + dialect.Quote(table->second.Name) + " ";
      // Drop and add share one statement, so no moment between two statements leaves the table
      // without the index.
      if (stored != table->second.Indexes.end()) sql += "DROP INDEX " + dialect.Quote(name) + ", ";
      sql += "ADD INDEX " + dialect.Quote(name) + " " + dialect.IndexColumnsSql(index);
      try {
        db.Conn().Execute(sql);
        changed = true;
        log.push_back("重建索引 "_b5 + what);
      } catch (const std::exception& error) {
        pass.Failed = true;
        log.push_back("無法重建索引 "_b5 + what + " : " + error.what());
      }
    }
  }
  if (changed) db.ForgetSchema();
}

}  // namespace vyr
