#include "shell/upgrade/CatalogueUpgrade.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "common/files/ErrorLogs.h"
#include "common/tables/FileToolTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/db/Engine.h"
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
    if (def.Name == "DataTool") CarryOverMoveData(pass.Db->Name());
  } catch (const std::exception& error) {
    pass.Failed = true;
    log.push_back("無法新增資料表 "_b5 + def.Name + " : " + error.what());
  }
}

// Kinds that hold the same values however the engine spells them: a
// difference inside one family (a money column the server keeps as DOUBLE,
// a Boolean an old table keeps as a one-byte text) is no change of type.
int KindFamily(const FieldDef& field) {
  switch (field.Kind) {
    case FieldKind::String:
      if (field.Size == 1) return 4;  // "T"/"F" as text
      [[fallthrough]];
    case FieldKind::Memo: return 1;
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::AutoInc: return 2;
    case FieldKind::Float:
    case FieldKind::Currency: return 3;
    case FieldKind::Boolean: return 4;
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime: return 5;
    case FieldKind::Bytes: return 6;
  }
  return 0;
}

bool SameKindFamily(const FieldDef& catalogued, const FieldDef& existing) {
  if (KindFamily(catalogued) == KindFamily(existing)) return true;
  // A one-byte text catalogued as text is a text column, not a Boolean.
  return IsTextKind(catalogued.Kind) && IsTextKind(existing.Kind);
}

struct PresentColumns {
  std::vector<FieldDef> Fields;        // visible columns at the engine's widths
  std::vector<std::string> KeyFields;  // the primary key, in key order
};

std::optional<PresentColumns> ReadColumns(UpgradePass& pass, const std::string& actualName,
                                          std::vector<std::string>& log) {
  try {
    PresentColumns present;
    std::vector<std::pair<int, std::string>> key;
    for (const ColumnInfo& column : pass.Db->Columns(actualName)) {
      if (IsHiddenColumn(column.Def.Name)) continue;
      present.Fields.push_back(column.Def);
      if (column.KeyPosition > 0) key.emplace_back(column.KeyPosition, column.Def.Name);
    }
    std::sort(key.begin(), key.end());
    for (auto& [position, name] : key) present.KeyFields.push_back(std::move(name));
    return present;
  } catch (const std::exception& error) {
    pass.Failed = true;
    log.push_back("無法讀取資料表 "_b5 + actualName + " : " + error.what());
    return std::nullopt;
  }
}

// Another workstation starting at the same moment may have made the change
// first; its statement then fails here although the column is as wanted.
bool ColumnNowThere(UpgradePass& pass, const std::string& actualName, const FieldDef& field) {
  try {
    pass.Db->ForgetSchema();
    for (const ColumnInfo& column : pass.Db->Columns(actualName))
      if (SameName(column.Def.Name, field.Name))
        return field.Kind != FieldKind::String || column.Def.Kind != FieldKind::String ||
               column.Def.Size >= field.Size;
  } catch (const std::exception&) {
  }
  return false;
}

// Added at the end of the table, empty in every row (the catalogue gives no
// column a default); the rows stay as they are.
void AddMissingColumn(UpgradePass& pass, const TableDef& def, const FieldDef& field,
                      const std::string& actualName, std::vector<std::string>& log) {
  const std::string column = def.Name + "." + field.Name;
  try {
    pass.Db->AddColumns(actualName, {field});
    log.push_back("新增欄位 "_b5 + column + " " + pass.Db->GetDialect().ColumnType(field));
  } catch (const std::exception& error) {
    if (ColumnNowThere(pass, actualName, field)) return;
    pass.Failed = true;
    log.push_back("無法新增欄位 "_b5 + column + " : " + error.what());
  }
}

void WidenNarrowColumn(UpgradePass& pass, const TableDef& def, const FieldDef& field,
                       const FieldDef& existing, const std::string& actualName,
                       std::vector<std::string>& log) {
  const std::string change = def.Name + "." + existing.Name + " " + std::to_string(existing.Size) + " -> " +
                             std::to_string(field.Size);
  try {
    FieldDef wider = existing;
    wider.Size = field.Size;
    pass.Db->ModifyColumn(actualName, wider);
    log.push_back("加寬欄位 "_b5 + change);
  } catch (const std::exception& error) {
    if (ColumnNowThere(pass, actualName, field)) return;
    pass.Failed = true;
    log.push_back("無法加寬欄位 "_b5 + change + " : " + error.what());
  }
}

std::string KeyText(const std::vector<std::string>& fields) {
  std::string text;
  for (const std::string& field : fields) AppendListItem(text, field, ";");
  return "(" + (text.empty() ? "無"_b5 : text) + ")";
}

bool SameKeyFields(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const std::string& x, const std::string& y) { return SameName(x, y); });
}

// What one walk over the catalogue does to a table that is there.
enum class ColumnWork {
  Widen,      // widens the text columns narrower than the catalogue's
  AddAndName  // adds the missing columns and names the other differences
};

// Brings the table's columns to the catalogue's. Widening never narrows (a
// column the firm made wider, or turned into a memo, stays as it is). A
// column of another type, or a primary key other than the catalogue's,
// would need the table rebuilt and its rows converted, which no start does
// unasked: the difference is named in the log, each start, until the table
// is rebuilt.
void BringColumns(UpgradePass& pass, const TableDef& def, const std::string& actualName, ColumnWork work,
                  std::vector<std::string>& log) {
  const auto present = ReadColumns(pass, actualName, log);
  if (!present) return;
  const Dialect& dialect = pass.Db->GetDialect();
  for (const FieldDef& field : def.Fields) {
    const FieldDef* existing = ProbeColumn(present->Fields, field.Name);
    if (work == ColumnWork::Widen) {
      if (existing && field.Kind == FieldKind::String && field.Size > 0 &&
          existing->Kind == FieldKind::String && existing->Size > 0 && existing->Size < field.Size)
        WidenNarrowColumn(pass, def, field, *existing, actualName, log);
    } else if (!existing) {
      AddMissingColumn(pass, def, field, actualName, log);
    } else if (!SameKindFamily(field, *existing)) {
      log.push_back("欄位型態與本版不同，未自動變更 "_b5 + def.Name + "." + existing->Name + " " +
                    dialect.ColumnType(*existing) + " -> " + dialect.ColumnType(field));
    }
  }
  if (work != ColumnWork::AddAndName) return;
  const IndexDef* primary = def.PrimaryIndex();
  const std::vector<std::string> wanted =
      primary ? SplitFieldList(primary->Fields) : std::vector<std::string>{};
  if (!SameKeyFields(wanted, present->KeyFields))
    log.push_back("主鍵與本版不同，未自動變更 "_b5 + def.Name + " " + KeyText(present->KeyFields) + " -> " +
                  KeyText(wanted));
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

bool MadeAsCatalogued(UpgradePass& pass, const TableStatements& statements, const TableDef& def,
                      const std::string& actualName) {
  const auto found = statements.find(actualName);
  if (found == statements.end()) return false;
  auto [made, first] = pass.CataloguedStatements->try_emplace(actualName);
  if (first) {
    try {
      if (def.Name == actualName) {
        made->second = pass.Db->GetDialect().CreateTableSql(def).front();
      } else {
        TableDef named = def;
        named.Name = actualName;
        made->second = pass.Db->GetDialect().CreateTableSql(named).front();
      }
    } catch (const std::exception&) {
      // No statement is made for it: the table is probed.
    }
  }
  return !made->second.empty() && made->second == found->second;
}

}  // namespace

namespace {

// One walk over the catalogue: tables missing are made (on the first walk),
// those there get the column work. The lines go to the upgrade log.
std::vector<std::string> WalkCatalogue(UpgradePass& pass, ColumnWork work) {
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
        if (!MadeAsCatalogued(pass, statements, def, found->second))
          BringColumns(pass, def, found->second, work, log);
      } else if (work == ColumnWork::Widen) {
        CreateMissingTable(pass, def, log);
      }
    }
    BringIndexesToRowIdentity(pass, log);
  }
  if (!log.empty()) WriteUpgradeLog(DatabaseText(*pass.Db), log);
  return log;
}

}  // namespace

std::vector<std::string> BringCataloguedStructure(UpgradePass& pass) {
  return WalkCatalogue(pass, ColumnWork::Widen);
}

std::vector<std::string> BringCataloguedColumns(UpgradePass& pass) {
  return WalkCatalogue(pass, ColumnWork::AddAndName);
}

}  // namespace vyr
