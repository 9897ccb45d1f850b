#include "common/tables/CustomsCodeTables.h"

#include <algorithm>

#include "common/tables/IsoCodeTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// One customs code list. CodeWidth is the width of its codes where the
// customs list fixes it (the checks cut or compare values by that width);
// the others take ten characters. KindColumn names the column that says which
// message or side a code belongs to; the code is unique within its kind.
struct CustomsCodeTable {
  const char* Name;
  int CodeWidth = 10;
  const char* KindColumn = nullptr;
};

const std::vector<CustomsCodeTable>& CustomsCodeTableList() {
  static const std::vector<CustomsCodeTable> tables = {
      {"VYR01", 2},
      {"VYR01R", 2},
      {"VYR02", 2, "IEType"},
      {"VYR0242", 2, "IEType"},
      {"VYR03", 2, "IEType"},
      {"VYR04", 2},
      {"VYR04A"},
      {"VYR05", 3},
      {"VYR06", 3},
      {"VYR07", 2},
      {"VYR08"},
      {"VYR09"},
      {"VYR10", 1},
      {"VYR11"},
      {"VYR12"},
      {"VYR13"},
      {"VYR14"},
      {"VYR15"},
      {"VYR16"},
      {"VYR17"},
      {"VYR18"},
      {"VYR19"},
      {"VYR20"},
      {"VYR21"},
      {"VYR22"},
      {"VYR23"},
      {"VYR24"},
      {"VYR25"},
      {"VYR26", 2},
      {"VYR27", 3},
      {"VYR28", 3},
      {"VYR2930"},
      {"VYR31"},
      {"VYR32"},
      {"VYR33"},
      {"VYR34", 2},
      {"VYR35"},
      {"VYR36", 1},
      {"VYR37", 4},
      {"VYR37A", 4},
      {"VYR38"},
      {"VYR39"},
      {"VYR40"},
      {"VYR41"},
      {"VYR42"},
      {"VYR43"},
      {"VYR44"},
      {"VYR45"},
      {"VYR46"},
      {"VYR47", 2},
      {"VYR47S", 14},
      {"VYR48", 10, "Type"},
      {"VYR49"},
      {"VYR50"},
      {"VYR101", 10, "Type"},
      {"VYR101N"},
      {"VYR102"},
      {"VYR103"},
      {"VYR104"},
      {"VYR105"},
      {"VYR106"},
      {"VYR107", 10, "Type"},
      {"VYR108"},
      {"VYR111", 10, "Type"},
      {"VYR112", 10, "Type"},
      {"VYR113"},
      {"VYR114", 10, "Type"},
      {"VYR115"},
      {"VYR116"},
      {"VYR117", 10, "Type"},
      {"VYR118", 10, "Type"},
      {"VYR119"},
      {"VYR120"},
      {"VYR120N", 10, "Type"},
      {"VYR121"},
      {"VYR122"},
      {"VYR123"},
      {"VYR124"},
      {"VYR125"},
      {"VYR126"},
      {"VYR127"},
  };
  return tables;
}

// The columns some lists carry beside the code and its names.
void AddOwnColumns(TableDef& def) {
  const std::string& name = def.Name;
  if (name == "VYR01") {
    def.Field("AccountName", FieldKind::String, 60)
        .Field("Address", FieldKind::String, 120)
        .Field("TelNo", FieldKind::String, 20)
        .Field("AccountNo", FieldKind::String, 20);
  } else if (name == "VYR01R") {
    // The office's collection code of the payment barcode and the name of
    // its stamp picture.
    def.Field("RCode", FieldKind::String, 4).Field("Ink", FieldKind::String, 20);
  } else if (name == "VYR07") {
    // 1 marks a way of paying the duties by deposit.
    def.Field("Deposit", FieldKind::SmallInt);
  } else if (name == "VYR26") {
    // The tariff column ("1", "2" or "3") that goods of the country pay.
    def.Field("Preferential", FieldKind::String, 1);
  } else if (name == "VYR28") {
    // The airline's two-letter IATA code beside its three-digit prefix.
    def.Field("IATA", FieldKind::String, 3).Index("IATA", "IATA");
  } else if (name == "VYR37") {
    def.Field("Style", FieldKind::String, 4);
  } else if (name == "VYR37A") {
    def.Field("Style", FieldKind::String, 4)
        .Field("StyleGT", FieldKind::String, 4)
        .Field("Length", FieldKind::Float)
        .Field("Width", FieldKind::Float)
        .Field("Height", FieldKind::Float);
  } else if (name == "VYR43") {
    // The customs office that has the place of storage in its charge.
    def.Field("BrokerCode", FieldKind::String, 2);
  } else if (name == "VYR101") {
    def.Field("ID", FieldKind::String, 10).Field("SEQ", FieldKind::Integer);
  }
}

TableDef CustomsCodeTableDef(const CustomsCodeTable& table) {
  TableDef def{table.Name, {}, {}};
  if (table.KindColumn) def.Field(table.KindColumn, FieldKind::String, 10, true);
  def.Field("Code", FieldKind::String, table.CodeWidth, true)
      .Field("CName", FieldKind::String, 120)
      .Field("EName", FieldKind::String, 120);
  AddOwnColumns(def);
  def.PrimaryKey(table.KindColumn ? std::string(table.KindColumn) + ";Code" : std::string("Code"));
  if (table.KindColumn) def.Index("Code", "Code");
  return def;
}

}  // namespace

void RegisterCustomsCodeTables(Catalogue& catalogue) {
  for (const CustomsCodeTable& table : CustomsCodeTableList()) catalogue.Add(CustomsCodeTableDef(table));
}

std::vector<std::string> CustomsCodeTableNames() {
  std::vector<std::string> names;
  for (const CustomsCodeTable& table : CustomsCodeTableList()) names.emplace_back(table.Name);
  return names;
}

bool IsCustomsCodeTable(const std::string& table) {
  const std::string base = BaseTableName(table);
  for (const CustomsCodeTable& entry : CustomsCodeTableList())
    if (SameName(base, entry.Name)) return true;
  return false;
}

void CreateMissingCustomsCodeTables(Database& db) {
  // The tables are listed once: asking whether each one exists would list
  // every table of the database again for each, at every start.
  const std::vector<std::string> present = db.TableNames();
  for (const CustomsCodeTable& table : CustomsCodeTableList()) {
    const std::string base = BaseTableName(table.Name);
    const bool there = std::any_of(present.begin(), present.end(),
                                   [&base](const std::string& name) { return SameName(name, base); });
    if (!there) db.CreateTable(CustomsCodeTableDef(table));
  }
}

std::string UnfilledCodeTableNote(const std::string& table) {
  const std::string name = BaseTableName(table);
  const bool tariff = SameName(name, "CCCode");
  if (!tariff && !IsCustomsCodeTable(name)) return {};
  std::string state;
  try {
    const auto db = FindDatabase("");
    if (!db || !db->TableExists(name)) {
      state = "資料庫沒有代碼表 ["_b5 + name + "]"_b5;
    } else {
      Query query;
      query.SetSQL("Select Count(*) From `" + db->Describe(name).Name + "`");
      query.Open();
      if (query.Fields(0).AsInteger() > 0) return {};
      state = "代碼表 ["_b5 + name + "] 沒有資料"_b5;
    }
  } catch (const DbError&) {
    state = "無法讀取代碼表 ["_b5 + name + "]"_b5;
  }
  std::string remedy = "請以「設定 > 更新通關代碼」載入海關的代碼表更新檔。"_b5;
  if (tariff)
    remedy = "請以「設定 > 稅則稅率資料庫」匯入海關的稅則檔。"_b5;
  else if (IsInternationalCodeTable(name))
    remedy = "請安裝 iso-codes 套件 ("_b5 + kIsoCodesFolder +
             ") 後重新啟動程式，或以「設定 > 更新通關代碼」載入海關的代碼表更新檔。"_b5;
  return state + "，無法核對此代碼；"_b5 + remedy;
}

}  // namespace vyr
