// Word documents (ReadDocx): an input that is a zip archive is read as the
// DOCX itself; any other input is taken as the document part and packed
// into a DOCX first, so that the body walker meets the input's XML directly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "exchange/import/convert/WordDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string path;
  if (bytes.starts_with("PK")) {
    path = fuzz::WriteScratchFile("FUZZ.docx", bytes);
  } else {
    path = fuzz::ScratchFolder() + "FUZZ.docx";
    fuzz::WriteDocxOfPart(path, bytes);
  }
  WordDocumentText document;
  std::string message;
  ReadDocx(path, document, message);
  return 0;
}
