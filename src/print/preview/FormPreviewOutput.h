// How the plain form preview's pages leave it without a window: as rows of
// the 12-characters-an-inch text grid (text file and Word document), and as
// printer-font bytes for a printer port.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "print/preview/FormPreviewPages.h"
#include "print/printing/PrinterFontPrinting.h"

namespace vyr {

// The page text of one or more pages: the main rows and the two overprint
// layers, all of one count. Each page's last main row ends in a form feed.
struct PreviewPageText {
  std::vector<std::string> Main, Over1, Over2;
};

enum class PreviewTextMode { Text, Word, PrinterFont };

// Appends a page's rows: round(height / line height) rows of blanks, each
// line written at row round(y / line height) and column round(x / 2.1166667)
// + 1. Text mode keeps only the main rows; Word and printer-font modes put
// the underlines into the first overprint layer. Printer-font rows are half
// as high, moved by the shifts (mm), trimmed, and the page's empty rows at
// its end are cut to one.
void AppendPreviewPageText(const PreviewDrawing& page, PreviewTextMode mode, PreviewPageText& text,
                           double hAdjustMM = 0, double vAdjustMM = 0);

// The page length a printer-font job sets on models 1 and 2, in 1/360
// inch, for a form height in millimetres.
int PreviewPageLength(double heightMM);

struct PreviewPrinterFontJob {
  int Model = kModelPumei;
  int Copies = 1;
  bool ToWait = false;  // pause at each form feed; no page length then
  double PageHeightMM = 297;
  int SleepMs = 0;
};

// The bytes of a job: the start sequence and rows in the first chunk, a new
// chunk after every row that ends a page (but the last), and the end
// sequence.
PrinterFontBytes PreviewPrinterFontBytes(const PreviewPageText& text, const PreviewPrinterFontJob& job);

enum class PrinterFontOutcome { Done, Interrupted, Failed };

// Sends a job to the port (only configured ports are opened; a port not
// ready gets "印表機尚未準備好。" and nothing). askPaper answers whether to go
// on at a pause; interrupted is polled after every page. A failed send is
// reported in a message box naming the port.
PrinterFontOutcome SendPreviewPrinterFontJob(const std::string& port, const PreviewPageText& text,
                                             const PreviewPrinterFontJob& job,
                                             const std::function<bool()>& askPaper,
                                             const std::function<bool()>& interrupted);

// Writes the page text's main rows to a text file (".TXT" added when the
// name has none); false, after a message, when it cannot be written.
bool WritePreviewText(const std::string& fileName, const PreviewPageText& text, std::string& written);

// Writes pages (each a page text of its own) as a Word document in the Word
// font settings, exact line spacing by the rows of a page, the form's
// picture behind each page; false, after a message, when it cannot.
bool WritePreviewWord(const std::string& fileName, const std::vector<PreviewPageText>& pages,
                      const PreviewDrawing& form, std::string& written);

// The page as the shown-page drawing takes it: texts and their underline
// lines at page pixels of 96 an inch, pictures and the form's background.
ShownPage ShownPageOfDrawing(const PreviewDrawing& page);

// Lays out the form of the batch line over the data file of the work data
// folder and writes all its pages to fileName: kind 1 a text file, 2 a Word
// document. The name written comes back in written. False, after the
// message that says why, when the form cannot be loaded or the file cannot
// be written.
bool ExportPreviewFormToFile(const std::string& formLine, const std::string& fileName, int kind,
                             std::string& written);

}  // namespace vyr
