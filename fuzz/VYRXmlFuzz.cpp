// VYRXML exchange files, each "DBDData" element made into a data file of the
// starter master form.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "formats/exchange/VYRXml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vyr::fuzz::ReadExchangeInput(data, size, "FUZZ.XML", vyr::exchange::ReadVYRXMLFile);
  return 0;
}
