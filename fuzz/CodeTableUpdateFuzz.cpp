// Code-table update packages as they are unpacked: Paradox tables that
// refresh the customs code tables of the main database. The first byte of
// an input picks the table; the rest is its file and, after the separator
// line, its memo file (for the exchange rates: Currency.DB, then
// CurrPool.DB). Each input starts with the tables it touches as a new
// database has them (Port, which the catalogue does not hold, is made from
// the package).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "common/updates/CodeTableRefresh.h"
#include "common/updates/CurrencyRefresh.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/system/FileSystem.h"

namespace {

const char* const kTables[] = {"Currency", "CCCode", "CCEName", "Unit", "Holiday", "TWCO", "Port"};

void ResetTable(vyr::Database& db, const std::string& table) {
  if (db.TableExists(table)) db.DeleteTable(table);
  if (const vyr::TableDef* def = vyr::TableCatalogue().Find(table)) db.CreateTable(*def);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  if (size == 0) return 0;
  fuzz::StartInput(fuzz::MakeMainDatabase);
  const std::string table = kTables[data[0] % std::size(kTables)];
  const bool allPeriods = (data[0] & 0x80) != 0;
  const std::vector<std::string_view> files = fuzz::SplitFiles(data + 1, size - 1, 2);
  Database& db = *FindDatabase("");
  std::error_code ignored;
  std::filesystem::remove_all(ToFsPath(fuzz::ScratchFolder() + "package"), ignored);
  const std::string folder = fuzz::ScratchSubFolder("package");
  ResetTable(db, table);
  if (table == "Currency") {
    ResetTable(db, "CurrPool");
    fuzz::WriteScratchFile("package/Currency.DB", files[0]);
    if (files.size() > 1) fuzz::WriteScratchFile("package/CurrPool.DB", files[1]);
    UpdateCurrencyTables(folder, allPeriods);
    return 0;
  }
  fuzz::WriteScratchFile("package/" + table + ".DB", files[0]);
  if (files.size() > 1) fuzz::WriteScratchFile("package/" + table + ".MB", files[1]);
  if (table == "CCCode") {
    ResetTable(db, "GoodsTax");
    UpdateTariffCodeTables(folder);
  } else {
    UpdateOtherCodeTables(folder);
  }
  return 0;
}
