// Customer master data carried between the domestic firm table, the file
// registry's customer list and the sibling product JRW's customer tables.
// Every direction adds missing rows and fills empty fields; it never empties
// a field.
#pragma once

#include <string>
#include <vector>

#include "platform/db/FieldDefs.h"

namespace vyr {

// The sibling product's database is reached under this alias.
inline constexpr const char* kJRWAlias = "JRW";

enum class CustomerTransferDirection {
  FirmsToCustomerList = 0,
  CustomerListToFirms = 1,
  JRWCustomersToFirms = 2,
  FirmsToJRWCustomers = 3,
};

// Makes sure the alias "JRW" names the sibling product's database: a
// registered alias is kept; otherwise the folder of DatabasePath in section
// System of its settings file "JRW.INI" is registered when that folder holds
// a database. False when there is none.
bool EnsureJRWAlias();

struct CustomerTransferResult {
  bool Done = false;
  // The JRW database was not found (a warning; other failures are errors).
  bool NoJRW = false;
  // "-- 轉檔完成 --" when done; else "找不到 JRW 系統 !" or the engine's message.
  std::string Message;
  int Added = 0;
  int Changed = 0;
};

// Runs one direction. An error of the engine (a key violated, a missing
// table) ends the run with its message; the rows posted until then stay. The
// JRW directions stop before anything changes when the JRW database is
// missing.
CustomerTransferResult RunCustomerTransfer(CustomerTransferDirection direction);

// The JRW tables the transfer reads and writes, for setting one up.
std::vector<TableDef> JRWCustomerTableDefs();

}  // namespace vyr
