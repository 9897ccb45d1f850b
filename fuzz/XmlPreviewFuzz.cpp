// The XML preview of the conversion-table editor: a data file read in each
// encoding the user may choose, written out indented and shown as Big5
// lines, and the check of its first line for UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "exchange/import/xml/XmlPreview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput();
  const std::string file =
      fuzz::WriteScratchFile("Preview.XML", std::string_view(reinterpret_cast<const char*>(data), size));
  XmlFileDeclaresUtf8(file);
  for (const XmlPreviewEncoding encoding : {XmlPreviewEncoding::Ansi, XmlPreviewEncoding::Utf8,
                                            XmlPreviewEncoding::Utf16LE, XmlPreviewEncoding::Utf16BE})
    PreviewXmlFile(file, encoding);
  return 0;
}
