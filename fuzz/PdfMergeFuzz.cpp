// The PDF merge's input: up to three PDF files, their pages counted and
// joined in order into one file, whose pages are counted again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "filemgr/pdfmerge/PdfMerge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput();
  const std::vector<std::string_view> parts = fuzz::SplitFiles(data, size, 3);
  std::vector<std::string> files;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    files.push_back(fuzz::WriteScratchFile("part" + std::to_string(i + 1) + ".pdf", parts[i]));
    PdfPageCount(files.back());
  }
  const std::string output = fuzz::ScratchFolder() + "merged.pdf";
  std::string error;
  if (MergePdfFiles(files, output, error)) PdfPageCount(output);
  return 0;
}
