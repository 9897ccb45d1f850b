// The Word text-frame converter: the text of a document's frames and text
// boxes, each with its page and place in cm, laid out on a character grid as
// a text file for the page-layout text reader. The tab-stop layout places the
// cells of ordinary paragraphs at their tab stops instead.
#pragma once

#include <string>
#include <vector>

#include "exchange/import/convert/PdfToText.h"

namespace vyr {

// A piece of a frame: its page, top and left in cm, and text; a continuation
// piece is a further paragraph of the frame before it.
struct FramePiece {
  int Page = 1;
  double TopCm = 0, LeftCm = 0;
  std::string Text;
  bool Continuation = false;
};

struct FrameLayoutSettings {
  double LineHeightCm = -1;  // -1: found from the gaps of the tops
  double CharWidthCm = 0.174;
  int PageLines = 60;
  std::string StartMark;
  int StartOffset = 1;
  std::string EndMark;
  std::vector<PdfColumnRule> Rules;  // alignments L, R, R1, R2
  bool FullText = false;
};

// Reads the "::FRAME2TXT::" block of a conversion table's lines.
void ReadFrame2TxtBlock(const std::vector<std::string>& dtxLines, FrameLayoutSettings& settings);

// The grid found from the tops of the pieces: the line height is the
// count-weighted mean of the two most frequent gaps between 0.2 and 1 cm
// (each cut to 3 decimals), truncated to 3 decimals; the page lines reach
// past the lowest top and are rounded up to the next multiple of 10. Both
// are 0 when no gap counts.
struct FrameLineGrid {
  double LineHeightCm = 0;
  int PageLines = 0;
};
FrameLineGrid AutomaticFrameLineGrid(const std::vector<FramePiece>& pieces);

// The nearest whole number, an exact half going to the even neighbour.
long RoundHalfEven(double value);

// The text lines of the pieces (sorted by page, top, left) laid out on the
// grid of the settings.
std::vector<std::string> LayoutFramePieces(std::vector<FramePiece> pieces,
                                           const FrameLayoutSettings& settings);

struct WordFramesRequest {
  std::string Source;  // .doc, .rtf or .docx
  std::string TextFile;
  std::string DtxFile;  // may be empty
  bool TabStops = false;
  double LineHeightMm = 0;  // above 0: given
  double CharWidthMm = 0;
  ConverterProgress Progress;
};

// Converts; false with the reason in message, no text file written then (a
// stop the user asked for ends with `ConversionStoppedMessage`).
bool ConvertWordFramesHeadless(const WordFramesRequest& request, std::string& message);

}  // namespace vyr
