// PDF files through the PDF library into positioned text runs, as the PDF
// import extracts them: upright and turned, in points and in millimetres.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "common/files/PdfText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vyr::fuzz::StartInput();
  const std::string pdf =
      vyr::fuzz::WriteScratchFile("INPUT.PDF", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string out = vyr::fuzz::ScratchFolder() + "INPUT.TXT";
  double width = 0, height = 0;
  vyr::ExtractPdfTextWithPositions(pdf, "", out, "Dot", 3, width, height, true);
  vyr::ExtractPdfTextWithPositions(pdf, "", out, "mm", 1, width, height, false);
  return 0;
}
