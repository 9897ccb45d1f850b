// RTF documents (RtfToTextLines), and the same bytes loaded as an RTF import
// source (LoadSourceLines), as the text-import readers load them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "exchange/import/dtx/RtfText.h"
#include "exchange/import/dtx/SourceLoading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  RtfToTextLines(bytes);
  const std::string path = fuzz::WriteScratchFile("FUZZ.RTF", bytes);
  std::vector<std::string> lines;
  LoadSourceLines(path, lines, true, true, true, SourceKind::Rtf);
  return 0;
}
