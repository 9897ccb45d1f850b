// dBASE tables: a .DBF and, after the file separator, its .DBT memo file;
// every field of every row is read.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vyr::fuzz::ReadLegacyTableInput(data, size, "FUZZ.DBF", "FUZZ.DBT");
  return 0;
}
