#include "shell/upgrade/CatalogueUpgrade.h"

#include <map>

#include "common/files/ErrorLogs.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "shell/upgrade/IndexUpgrades.h"

namespace vyr {

using namespace vyr::literals;

namespace {

std::string NameKey(std::string_view name) { return Big5UpperCase(BaseTableName(name)); }

std::string DatabaseText(const Database& db) {
  return db.IsShared() ? db.Params().DatabaseName : db.Params().Folder;
}

void CreateMissingTable(UpgradePass& pass, const TableDef& def, std::vector<std::string>& log) {
  try {
    pass.Db->CreateTable(def);
    log.push_back("新增資料表 "_b5 + def.Name);
  } catch (const std::exception& error) {
    pass.Failed = true;
    log.push_back("無法新增資料表 "_b5 + def.Name + " : " + error.what());
  }
}

void WidenNarrowColumns(UpgradePass& pass, const TableDef& def, const std::string& actualName,
                        std::vector<std::string>& log) {
  const auto columns = ColumnsForProbe(pass, *pass.Db, actualName);
  if (!columns) return;
  for (const FieldDef& field : def.Fields) {
    if (field.Kind != FieldKind::String || field.Size <= 0) continue;
    const FieldDef* existing = ProbeColumn(*columns, field.Name);
    // A column the firm made wider, or turned into a memo, stays as it is.
    if (!existing || existing->Kind != FieldKind::String || existing->Size <= 0 ||
        existing->Size >= field.Size)
      continue;
    const std::string change = def.Name + "." + existing->Name + " " + std::to_string(existing->Size) +
                               " -> " + std::to_string(field.Size);
    try {
      FieldDef wider = *existing;
      wider.Size = field.Size;
      pass.Db->ModifyColumn(def.Name, wider);
      log.push_back("加寬欄位 "_b5 + change);
    } catch (const std::exception& error) {
      pass.Failed = true;
      log.push_back("無法加寬欄位 "_b5 + change + " : " + error.what());
    }
  }
}

// The local file keeps each table's CREATE statement as it ran: a table
// whose statement is the very one this build would run has every column at
// the catalogue's width, so its columns need not be read one by one. Any
// other table (made by an older build, or changed since) is probed.
using TableStatements = std::map<std::string, std::string>;

TableStatements LocalTableStatements(Database& db) {
  TableStatements statements;
  if (db.Params().Engine != DatabaseParams::EngineKind::SQLite) return statements;
  try {
    auto read = db.Conn().Prepare("SELECT name, sql FROM sqlite_master WHERE type = 'table'");
    while (read->Step())
      statements.emplace(std::string(read->Column(0).Bytes), std::string(read->Column(1).Bytes));
  } catch (const std::exception&) {
    statements.clear();
  }
  return statements;
}

bool MadeAsCatalogued(const TableStatements& statements, const Database& db, TableDef def,
                      const std::string& actualName) {
  const auto found = statements.find(actualName);
  if (found == statements.end()) return false;
  def.Name = actualName;
  try {
    return db.GetDialect().CreateTableSql(def).front() == found->second;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

std::vector<std::string> BringCataloguedStructure(UpgradePass& pass) {
  std::vector<std::string> log;
  // The tables there, by the key of their name, listed once for the walk.
  std::map<std::string, std::string> present;
  try {
    for (const std::string& name : pass.Db->TableNames()) present.emplace(NameKey(name), name);
  } catch (const std::exception& error) {
    pass.Failed = true;
    log.push_back("無法讀取資料表清單 : "_b5 + error.what());
  }
  if (log.empty()) {
    const TableStatements statements = LocalTableStatements(*pass.Db);
    for (const TableDef& def : TableCatalogue().All()) {
      if (const auto found = present.find(NameKey(def.Name)); found != present.end()) {
        if (!MadeAsCatalogued(statements, *pass.Db, def, found->second))
          WidenNarrowColumns(pass, def, found->second, log);
      } else {
        CreateMissingTable(pass, def, log);
      }
    }
    BringIndexesToRowIdentity(pass, log);
  }
  if (!log.empty()) WriteUpgradeLog(DatabaseText(*pass.Db), log);
  return log;
}

}  // namespace vyr
