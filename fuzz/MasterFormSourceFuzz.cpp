// Readable master-form sources (the text the build turns into master forms):
// parsed, and when they parse, filled into the seven tables of a scratch
// folder with their codes applied.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "formats/masterform/MasterFormSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vyr::fuzz::StartInput();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vyr::MasterFormSource source;
  std::string error;
  if (!vyr::ParseMasterFormSource(text, "FUZZ.txt", source, error)) return 0;
  vyr::FillMasterFormTables(source, vyr::fuzz::ScratchSubFolder("Form"), "FUZZ.txt", error);
  return 0;
}
