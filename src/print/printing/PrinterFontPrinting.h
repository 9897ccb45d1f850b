// Printing composed pages in a printer's own fonts: each page as lines of a
// 12-characters-an-inch grid in three overstruck layers (text, "_" and "v"
// underlines), and the bytes the three printer models take, with their page
// set-up, line ends, form feeds and end sequence.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "print/preview/PreviewPage.h"

namespace vyr {

// The printer models: 0 普美, 1 富士通 DL, 2 EPSON.
inline constexpr int kModelPumei = 0;
inline constexpr int kModelFujitsuDL = 1;
inline constexpr int kModelEpson = 2;

// A page on the character grid: the plain lines (the last a form feed) and
// the two underline layers, all of one length.
struct PrinterFontPage {
  std::vector<std::string> Plain, Under, Marks;
};

// Writes a text into its line of the list at page pixels (x, y), the line
// padded with blanks of a page line's width; a text above the page is left
// out.
void PlaceTextInLines(std::vector<std::string>& lines, int pageWidthPx, int x, const std::string& text,
                      int y);

// The page's texts (or only the selected shown ones) on the grid, moved by
// the adjustments (mm); with shiftToFirst the first selected text goes to
// the top line. A form feed ends the page unless formFeed is off.
PrinterFontPage BuildPageTextLines(const ShownPage& page, double hAdjustMM, double vAdjustMM,
                                   bool selectedOnly, bool shiftToFirst, bool formFeed = true);

// The page length sent to models 1 and 2, in 1/360 inch: an A4 page 4209, a
// letter page 3959, any other its own height.
int PageLengthUnits(int pageHeightPx);

struct PrinterFontJob {
  int Model = kModelPumei;
  int Copies = 1;
  bool NoneNewPageWhenEOF = false;
  // Double-byte characters of the texts dropped or turned into blanks; the
  // control bytes are never touched.
  bool DropChinese = false, ChineseAsBlanks = false;
  int PageHeightPx = 0;
  // Milliseconds waited before each text line goes out, for printers that
  // take lines slower than the port sends them; 0 none.
  int SleepMs = 0;
};

// The bytes of the pages, cut where the printer pauses for paper when
// toWait (after every form feed that more pages or copies follow; the first
// chunk begins with the page set-up), and the end sequence.
struct PrinterFontBytes {
  std::vector<std::string> Chunks;
  std::string End;
  // With a wait between lines: for each chunk, where its text lines begin.
  int SleepMs = 0;
  std::vector<std::vector<std::size_t>> LineStarts;
  // For each chunk, where each row begins: the interruption is looked at
  // there (none recorded: only between chunks).
  std::vector<std::vector<std::size_t>> RowStarts;
};
PrinterFontBytes PrinterFontChunks(const std::vector<PrinterFontPage>& pages, const PrinterFontJob& job,
                                   bool toWait);

// Sends the chunks to a configured port (only configured ports are opened),
// pausing between them and, with a wait between lines, waiting on the
// program's clock before each line (a spooled queue takes a chunk whole).
// The interruption is asked for before each row that has its start recorded
// and after each chunk; Cancel at a pause or an interruption stops the pages
// but still sends the end sequence. With checkReady a port that is not ready
// gets "印表機尚未準備好。" and nothing. False when a send failed.
bool PrintInPrinterFonts(const std::string& port, const PrinterFontBytes& bytes, bool checkReady,
                         const std::function<bool()>& pause, const std::function<bool()>& interrupted);

}  // namespace vyr
