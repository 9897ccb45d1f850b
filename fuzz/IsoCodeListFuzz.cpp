// The country and currency lists of the iso-codes package: the input read as
// each list, and filled into the international code tables of the scratch
// database.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "common/tables/IsoCodeTables.h"
#include "platform/db/Database.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput(fuzz::MakeMainDatabase);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string folder = fuzz::ScratchSubFolder("iso");
  const std::string countries = fuzz::WriteScratchFile("iso/iso_3166-1.json", bytes);
  fuzz::WriteScratchFile("iso/iso_4217.json", bytes);
  ReadIsoCodeList(countries, "3166-1", "alpha_2");
  ReadIsoCodeList(countries, "4217", "alpha_3");
  if (const auto db = FindDatabase("")) {
    PrepareCustomsCodeTables(*db, folder);
    for (const char* table : {"VYR26", "VYR27"}) db->EmptyTable(table);
  }
  return 0;
}
