// VYRText exchange files, each block made into a data file of the starter
// master form.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "formats/exchange/VYRText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vyr::fuzz::ReadExchangeInput(data, size, "FUZZ.TXT", vyr::exchange::ReadVYRTextFile);
  return 0;
}
