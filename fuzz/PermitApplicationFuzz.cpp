// Permit application lines of a header entry: the input, split into lines,
// is read into fresh permit tables and written back, as the permit dialog
// opens and closes on it. The tables live in memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "edi/singlewindow/permits/PermitApplicationXml.h"
#include "edi/singlewindow/permits/PermitTables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput([] { fuzz::KeepFolderDatabaseInMemory(fuzz::ScratchSubFolder("permits")); });
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= bytes.size()) {
    const std::size_t end = bytes.find('\n', start);
    lines.emplace_back(
        bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const std::string folder = fuzz::ScratchSubFolder("permits");
  std::string error;
  if (!CreateDX5105Tables(folder, error)) return 0;
  std::vector<int> stray;
  ReadTWApplicationXML(folder, lines, stray);
  std::vector<std::string> written;
  WriteTWApplicationXML(folder, written);
  DeleteDX5105Tables(folder, error);
  return 0;
}
