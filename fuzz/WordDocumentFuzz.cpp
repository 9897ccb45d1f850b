// Word documents (ReadDocx): an input that is a zip archive is read as the
// DOCX itself; any other input is taken as the document part and packed
// into a DOCX first, so that the body walker meets the input's XML directly.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "exchange/import/convert/WordDocument.h"
#include "platform/text/TextCodec.h"

namespace {

void WriteDocxOfPart(const std::string& path, std::string_view part) {
  int error = 0;
  zip_t* zip = zip_open(vyr::Big5ToUtf8(path).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (zip == nullptr) return;
  zip_source_t* source = zip_source_buffer(zip, part.data(), part.size(), 0);
  if (source == nullptr || zip_file_add(zip, "word/document.xml", source, ZIP_FL_OVERWRITE) < 0) {
    zip_source_free(source);
    zip_discard(zip);
    return;
  }
  zip_close(zip);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string path;
  if (bytes.starts_with("PK")) {
    path = fuzz::WriteScratchFile("FUZZ.docx", bytes);
  } else {
    path = fuzz::ScratchFolder() + "FUZZ.docx";
    WriteDocxOfPart(path, bytes);
  }
  WordDocumentText document;
  std::string message;
  ReadDocx(path, document, message);
  return 0;
}
