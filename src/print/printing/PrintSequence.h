// The order in which composed pages go to a printer: jobs, sheets, copies,
// pauses for paper, fax runs and back-side sheets, against a printer
// interface, so that the same sequence drives a real printer and a test's
// recording one. Also the page-range and copies rules of the print dialog
// and the printer geometry of a page.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// The offsets a page is drawn with: none (preview), those of a fax printer
// (FaxHAdjust, FaxVAdjust) or of a Windows printer (WinHAdjust, WinVAdjust).
enum class PageOffsets { None = 0, Fax = 1, WindowsPrinter = 2 };

// The steps of a print job.
enum class PrintStep {
  StartJob = 0,    // start a job and draw the rendered page
  NewPage = 1,     // a new sheet and draw the rendered page
  EndJob = 2,      // end the job
  BlankSheet = 3,  // a new sheet, nothing drawn
};

// Where the sequence sends its pages. RenderPage makes page `page` (from 1)
// of the form in hand the page that the next StartJob or NewPage draws;
// RenderBackSide makes the back-side picture that page.
class PagePrinter {
 public:
  virtual ~PagePrinter() = default;
  virtual void RenderPage(int form, int page, PageOffsets offsets) = 0;
  virtual void RenderBackSide() = 0;
  // Throws on a printer error; the caller reports it.
  virtual void Print(PrintStep step) = 0;
  // Shows the page about to print and asks for paper: false on Cancel.
  virtual bool PauseForPaper(int form, int page) = 0;
  // The user's interruption of the running output.
  virtual bool Interrupted() { return false; }
  virtual void ClearInterrupt() {}
  // Runs the after-print steps of a form that was printed whole.
  virtual void FormPrinted(int /*form*/) {}
  // Sets up the printer of a print class's side (printer, paper, orientation
  // and the side's adjustments in mm) for the pages that follow.
  virtual void UseSide(const std::string& /*printer*/, const std::string& /*paperSource*/,
                       const std::string& /*paperSize*/, bool /*portrait*/, int /*hAdjustMM*/,
                       int /*vAdjustMM*/) {}
  // Whether the printer in hand is a fax printer.
  virtual bool IsFax() { return false; }
};

// What the simple print dialog hands over, and the page's back-side state.
struct DialogPrint {
  int PageCount = 1;
  int FirstPage = 1, LastPage = 1;
  int Copies = 1;
  bool Collate = true;
  bool Pause = false;
  bool Fax = false;
  // The back-side picture is printed after page 1 (AddPrintName given and
  // background pictures printed) and, with BlankBacks, a blank sheet after
  // every later page; only collated and without pauses.
  bool BackSide = false;
  bool BlankBacks = false;
  int Form = 0;
  // Whether the form counts as printed when the range is done (the
  // after-print steps run).
  bool ReportPrinted = true;
};

// Prints the dialog's range of the form in hand. False when a pause was
// cancelled or the output interrupted (the sheets already sent stay
// printed); the interruption flag is cleared as the output starts.
bool PrintDialogRange(const DialogPrint& print, PagePrinter& printer);

// Prints every page of the forms (their page counts in order), each form its
// own job; with pause, every sheet its own job and a pause before each but
// the very first (firstPauses: also before the very first). A fax printer
// takes everything as one job without pauses. False when cancelled.
bool PrintForms(const std::vector<int>& pageCounts, bool pause, bool fax, PagePrinter& printer,
                bool firstPauses = false);

// All pages of the forms as one job with the fax offsets, no pauses.
bool PrintAllPagesAsOneJob(const std::vector<int>& pageCounts, PagePrinter& printer);

// The dialog's edits as numbers, clamped: the first page 1 to last, the last
// page first to the page count, copies 1 to 99; a text that is no number
// gives 1 (first page, copies) or the page count (last page).
int ClampFirstPage(const std::string& text, int lastPage);
int ClampLastPage(const std::string& text, int firstPage, int pageCount);
int ClampCopies(const std::string& text);

// A printer whose name holds FAX in any case, or 傳真, is a fax printer.
bool IsFaxPrinterName(const std::string& big5Name);

// The printer's metrics: resolution and the offset of its printable area.
struct PrinterMetrics {
  int DpiX = 300, DpiY = 300;
  int OffsetX = 0, OffsetY = 0;
};

// Where a page of widthPx x heightPx page pixels (96 an inch) lands on the
// printer, in printer dots: scaled by the resolution, moved by the
// adjustments (mm, rounded to whole dots) and back by the printable area's
// offset (the vertical one kept when printing at the printer's positions).
struct PrinterRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
};
PrinterRect PagePrinterRect(int widthPx, int heightPx, const PrinterMetrics& metrics, double hAdjustMM,
                            double vAdjustMM, bool keepVerticalOffset = false);

}  // namespace vyr
