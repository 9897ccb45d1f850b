// Paradox tables: a .DB and, after the file separator, its .MB memo file;
// every field of every row is read.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vyr::fuzz::ReadLegacyTableInput(data, size, "FUZZ.DB", "FUZZ.MB");
  return 0;
}
