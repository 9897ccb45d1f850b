// Turning a PDF into a text file whose lines and columns follow the places
// of the text on its pages, for the page-layout text reader: positioned
// pieces (from the built-in extractor, or from the HTML an outside converter
// writes) are laid out on a character grid.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

// How a conversion reports to its window: each step's text (Big5) and
// whether it can be stopped during that step; while pieces are read, how
// many of how many; whether the user asked to stop (asked between pieces).
// Members left empty: a headless run, nothing shown, never stopped.
struct ConverterProgress {
  std::function<void(const std::string& step, bool canStop)> Step;
  std::function<void(int done, int total)> Count;
  std::function<bool()> StopAsked;

  void ShowStep(const std::string& step, bool canStop = true) const {
    if (Step) Step(step, canStop);
  }
  void ShowCount(int done, int total) const {
    if (Count) Count(done, total);
  }
  bool Stopped() const { return StopAsked && StopAsked(); }
};

// The message a conversion the user stopped ends with.
std::string ConversionStoppedMessage();

// A positioned piece of text: top and left in the extractor's units.
struct TextPiece {
  int Top = 0;
  int Left = 0;
  std::string Text;  // Big5
};

// A column rule of a "::PDF2TXT::" block: text starting in the columns
// Start..End is placed at the anchor: "L" starting there, "R" ending there,
// "R1" its first word ending there.
struct PdfColumnRule {
  int Start = 0, End = 0, Anchor = 0;
  std::string Align;
};

struct PdfLayoutSettings {
  int LineHeight = -1;  // -1: found from the most common gap of the tops
  int CharWidth = 6;
  std::string StartMark;
  int StartOffset = 1;
  std::string EndMark;
  std::vector<PdfColumnRule> Rules;
  bool EnglishOnly = false;
};

// The pieces both converters' blocks share: a keyword value (the line as
// written behind the keyword, cut at "*:", trimmed); a start mark with its
// line offset "text<<n>>" (default 1); a column rule "name,start,length,
// anchor,alignment" (false when it does not count: start or end not above 0).
std::string ConverterBlockValue(const std::string& line, std::size_t keywordSize);
void ReadConverterStartMark(const std::string& value, std::string& mark, int& offset);
bool ReadConverterColumnRule(const std::string& line, PdfColumnRule& rule);
// The lines of a converter's conversion table, comments removed; none for an
// empty name; false with the message when the named table is missing.
bool LoadConverterTable(const std::string& dtxFile, std::vector<std::string>& lines, std::string& message);

// Reads the "::PDF2TXT::" block of a conversion table's lines into the
// settings (the block's values override those given).
void ReadPdf2TxtBlock(const std::vector<std::string>& dtxLines, PdfLayoutSettings& settings);
// Whether the named conversion table asks for the built-in extractor
// ("::ENGLISHONLY::YES" in its "::PDF2TXT::" block); false when none is named
// or it is missing.
bool EnglishOnlyTable(const std::string& dtxFile);

// Decodes "&#n;" entities into Big5 (through the codec, so a character below
// 256 is the Unicode one, never a lone Big5 lead byte); an entity that is
// not closed or not a decimal number stays as text.
std::string DecodeNumericEntities(const std::string& text);

// The pieces of the built-in extractor's text file lines ("top left text" in
// fixed columns) and of the outside converter's HTML lines.
std::vector<TextPiece> PiecesFromExtractorLines(const std::vector<std::string>& lines);
std::vector<TextPiece> PiecesFromHtmlLines(const std::vector<std::string>& lines, bool newLayout);
// Whether an outside converter's HTML is in its newer layout (each piece a
// "<div class" line) rather than the older one ("<div id", the text on the
// line after).
bool IsNewHtmlLayout(const std::vector<std::string>& lines);

// The line height of the tops: the gap of 5 to 100 seen most often between
// consecutive tops (the smallest on a tie); -1 when there is none.
int AutomaticLineHeight(const std::vector<TextPiece>& pieces);

// The text lines of the pieces laid out on the grid: the line of a piece is
// its top divided by the line height, its column its left divided by the
// character width; pieces of one top are placed left to right; a piece that
// would overwrite text moves to the next line when its top differs from the
// previous piece's, else to the right until it fits. Trailing blanks and
// empty lines are dropped. A line height of -1 is found from the pieces; a
// line height or character width that is still below 1 gives no lines.
// A stop asked between pieces ends the placing with the lines placed so far.
std::vector<std::string> LayoutPositionedText(std::vector<TextPiece> pieces,
                                              const PdfLayoutSettings& settings,
                                              const ConverterProgress& progress = {});

struct PdfConvertRequest {
  std::string Source;    // a PDF, or the HTML an outside converter wrote
  std::string TextFile;  // the text file written
  std::string DtxFile;   // may be empty
  std::string Password;
  bool TopLeftOrigin = false;
  bool Fine = false;
  bool BuiltIn = true;
  // The outside converter (mode 1 without the built-in extractor): the
  // program and its arguments, "%PDF%" and "%DEST%" standing for the source
  // and the folder of the text file.
  std::string Converter;
  std::vector<std::string> ConverterArguments;
  std::string LineHeight;  // empty: from the conversion table, else automatic
  std::string CharWidth = "6";
  ConverterProgress Progress;
};

// Converts; false with the reason in message (nothing written then). A stop
// the user asked for while the pieces were placed writes the lines placed so
// far and answers false with `ConversionStoppedMessage`.
bool ConvertPDFHeadless(const PdfConvertRequest& request, std::string& message);

}  // namespace vyr
