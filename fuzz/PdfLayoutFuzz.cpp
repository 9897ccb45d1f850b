// The PDF layout reader: the input's lines read as the built-in extractor's
// positioned text and as both layouts of an outside converter's HTML, each
// laid out on the character grid with a fixed and a found line height, and
// under the column rules of a conversion table's "::PDF2TXT::" block.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "common/files/TextFiles.h"
#include "exchange/import/convert/PdfToText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput();
  const std::vector<std::string> lines =
      SplitTextLines(std::string_view(reinterpret_cast<const char*>(data), size));
  PdfLayoutSettings fixed;
  fixed.LineHeight = 12;
  PdfLayoutSettings found;
  PdfLayoutSettings ruled;
  ReadPdf2TxtBlock(lines, ruled);
  for (const std::vector<TextPiece>& pieces :
       {PiecesFromExtractorLines(lines), PiecesFromHtmlLines(lines, true),
        PiecesFromHtmlLines(lines, false)}) {
    LayoutPositionedText(pieces, fixed);
    LayoutPositionedText(pieces, found);
    LayoutPositionedText(pieces, ruled);
  }
  return 0;
}
