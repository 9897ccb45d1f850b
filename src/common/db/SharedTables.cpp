/*
 * Three separate routines around the shared tables, tied together only by Global: one fills its
 * list of company EDI programs from a table, one reads its VANID flags, one compacts a table and
 * asks it for the database mode. Where the database is used, a DbError ends in the routine and
 * does not reach the caller.
 */
#include "common/db/SharedTables.h"

#include <filesystem>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "platform/db/DbError.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

void LoadCompanyEdiPaths() {
  if (!Global.EDIUseCompanyEDI) return;
  try {
    Table companies("Company");
    companies.SetOpenMode(OpenMode::ReadOnly);
    companies.Open();
    if (!companies.FindField("EDIPath")) return;
    auto& entries = Global.CompanyEdiPaths;
    // Counts the accepted rows and is also the next free slot. Skipped rows take no slot, so the
    // entries stay contiguous, and the loop stops when the array is full.
    int count = 0;
    for (companies.First(); !companies.Eof() && count < static_cast<int>(entries.size()); companies.Next()) {
      const std::string path = Trim(companies.FieldByName("EDIPath").AsString());
      if (path.empty() || !LocalFileExists(path)) continue;
      // Paths keep their letter case: this file system tells them apart.
      const std::filesystem::path program = ToFsPath(path);
      auto& entry = entries[count++];
      entry.Folder = AddPathBackslash(FromFsPath(program.parent_path()));
      entry.FileName = FromFsPath(program.filename());
      // BrokerBox and CName are optional columns: each is looked up with FindField first, and a
      // missing one gives an empty text.
      entry.BrokerBox =
          companies.FindField("BrokerBox") ? Trim(companies.FieldByName("BrokerBox").AsString()) : "";
      entry.CName = companies.FindField("CName") ? Trim(companies.FieldByName("CName").AsString()) : "";
    }
    Global.CompanyEdiCount = count;
  } catch (const DbError&) {
    // The list stays as it was.
  }
}

bool TableHasVanId(const std::string& tableName) {
  const std::string name = Big5UpperCase(tableName);
  // Pairs each prefix, in upper case to match the folded name, with a pointer to its flag in
  // Global. The first matching prefix decides, even when its flag is false: "customer.db" becomes
  // "CUSTOMER.DB" and returns CustomerHasVanId.
  const struct {
    const char* Prefix;
    bool GlobalState::*Flag;
  } kTables[] = {{"TWCO", &GlobalState::TWCOHasVanId},         {"UNCO", &GlobalState::UNCOHasVanId},
                 {"CUSTOMER", &GlobalState::CustomerHasVanId}, {"GOODS", &GlobalState::GoodsHasVanId},
                 {"COMPANY", &GlobalState::CompanyHasVanId},   {"VYRPSW", &GlobalState::VYRPSWHasVanId},
                 {"TRANSFER", &GlobalState::TransferHasVanId}};
  for (const auto& table : kTables) {
    if (name.starts_with(table.Prefix)) return Global.*table.Flag;
  }
  return false;
}

bool PackDatabaseTable(const std::string& tableName) {
  const std::string table = BaseTableName(tableName);
  // A table name cannot be bound as a parameter and is pasted into the statement below, so it must
  // pass as an identifier first.
  if (!IsValidIdentifier(table)) return false;
  try {
    {
      Table exclusive(table);
      if (!exclusive.Exists()) return false;
      if (Global.DatabaseMode != 1) {
        // Opening and closing again tests that the table can be had exclusively; a DbError here
        // returns false before Optimize runs.
        exclusive.SetOpenMode(OpenMode::Exclusive);
        exclusive.Open();
        exclusive.Close();
      }
    }
    Query optimize;
    optimize.SetSQL("Optimize TABLE `" + table + "`");
    optimize.ExecSQL();
    return true;
  } catch (const DbError&) {
    return false;
  }
}

}  // namespace vyr
