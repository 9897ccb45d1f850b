// Data files (.DBD), read into a working set of the starter master form.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vyr::fuzz::ReadDataFileInput(data, size);
  return 0;
}
