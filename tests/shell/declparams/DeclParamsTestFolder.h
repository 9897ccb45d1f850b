// A work folder for the declaration data parameters dialog: the folder is
// main, master-form and data folder at once, the given role codes point at
// header entries from 20000 on, and the header table exists.
#pragma once

#include <initializer_list>
#include <string>

#include "../../common/WorkTables.h"
#include "common/Global.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"

namespace vyr::test {

inline void PrepareDeclParamsFolder(const std::string& folder, std::initializer_list<const char*> codes) {
  Global.DatabasePath = folder;
  Global.WorkDataPath = folder;
  Global.WorkMainPath = folder;
  Global.CanUpdate = true;
  Global.WorkFileSlots[0].ReadOnlySetting = false;
  int number = 20000;
  for (const char* code : codes) *Global.Roles.NumberRole(code) = number++;
  CreateEntry(folder);
}

// The folder as the main database too, with the rates of December 2026:
// USD 30, EUR 33, JPY 0.27.
inline void AddDecemberRates(const std::string& folder) {
  DatabaseParams params;
  params.Folder = folder;
  RegisterDatabase("VYR", params);
  CreateWorkTable(folder, *TableCatalogue().Find("CurrPool"));
  Table pool;
  pool.SetDatabaseName(folder);
  pool.SetTableName("CurrPool");
  pool.Open();
  for (const auto& [currency, rate] :
       {std::pair{"USD", 30.0}, std::pair{"EUR", 33.0}, std::pair{"JPY", 0.27}})
    AppendRow(pool, {{"Currency", currency},
                     {"SDate", Variant::Date(EncodeDate(2026, 12, 1))},
                     {"EDate", Variant::Date(EncodeDate(2026, 12, 31))},
                     {"SellingRate", rate},
                     {"BuyingRate", rate}});
}

}  // namespace vyr::test
