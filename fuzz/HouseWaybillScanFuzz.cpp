// The quick scan of a house air waybill's data file for its MAWB and HAWB
// numbers, straight from the file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "exchange/import/customers/HouseWaybillScan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vyr::fuzz::StartInput();
  const std::string path =
      vyr::fuzz::WriteScratchFile("HOUSE.DBD", std::string_view(reinterpret_cast<const char*>(data), size));
  vyr::exchange::ScanHouseWaybillNumbers(path, 16006, 16008);
  return 0;
}
