/*
 * Turns a print request into ordered calls on a PagePrinter: a page is rendered, then a step draws
 * it. In PrintDialogRange and PrintForms a pause makes each sheet a job of its own; otherwise
 * sheets share a job, and a local flag notes its start so that EndJob only follows a StartJob.
 * Each run clears the interruption first and asks for it after sheets have gone out. The other
 * functions clamp the dialog's edits, recognise fax printer names and place a page in printer
 * dots.
 */
#include "print/printing/PrintSequence.h"

#include <algorithm>
#include <cmath>

#include "common/printing/PrintUnits.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The number in an edit, or fallback when it holds none.
int EditNumber(const std::string& text, int fallback) {
  std::int64_t value = 0;
  if (!TryTextToInt(Trim(text), value)) return fallback;
  // Limited before the cast, so a number too large for int cannot wrap into a plausible page.
  return static_cast<int>(std::clamp<std::int64_t>(value, -1000000, 1000000));
}

// A sheet of a run that is one job: the first starts it.
void PrintSheet(PagePrinter& printer, bool& started) {
  printer.Print(started ? PrintStep::NewPage : PrintStep::StartJob);
  started = true;
}

// A sheet that is a job of its own.
void PrintOwnJob(PagePrinter& printer) {
  printer.Print(PrintStep::StartJob);
  printer.Print(PrintStep::EndJob);
}

}  // namespace

bool PrintDialogRange(const DialogPrint& print, PagePrinter& printer) {
  printer.ClearInterrupt();
  const int first = std::max(print.FirstPage, 1);
  const int last = std::min(print.LastPage, print.PageCount);
  const int copies = std::max(print.Copies, 1);
  const bool pause = print.Pause && !print.Fax;
  const PageOffsets offsets = print.Fax ? PageOffsets::Fax : PageOffsets::WindowsPrinter;
  bool started = false;
  // Leaves no job open on an early end. With pauses started stays false, as PrintOwnJob closes its
  // job itself; a cancelled pause can therefore return directly.
  auto stop = [&] {
    if (started && !pause) printer.Print(PrintStep::EndJob);
    return false;
  };
  if (print.Collate) {
    for (int copy = 1; copy <= copies; ++copy) {
      for (int page = first; page <= last; ++page) {
        if (pause) {
          if ((page > first || copy > 1) && !printer.PauseForPaper(print.Form, page)) return false;
          printer.RenderPage(print.Form, page, offsets);
          PrintOwnJob(printer);
        } else {
          printer.RenderPage(print.Form, page, offsets);
          PrintSheet(printer, started);
          if (!print.Fax && print.BackSide) {
            // Goes by page number, not by place in the range: a range from page 2 gets no picture.
            // Two copies of pages 1-2 with BlankBacks send page 1, picture, page 2, blank sheet,
            // twice over: eight sheets in one job.
            if (page == 1) {
              printer.RenderBackSide();
              printer.Print(PrintStep::NewPage);
            } else if (print.BlankBacks) {
              printer.Print(PrintStep::BlankSheet);
            }
          }
        }
        if (printer.Interrupted()) return stop();
      }
    }
  } else {
    for (int page = first; page <= last; ++page) {
      // Rendered once for all its copies, since each StartJob or NewPage draws the page last
      // rendered.
      printer.RenderPage(print.Form, page, offsets);
      for (int copy = 1; copy <= copies; ++copy) {
        if (pause) {
          if ((page > first || copy > 1) && !printer.PauseForPaper(print.Form, page)) return false;
          PrintOwnJob(printer);
        } else {
          PrintSheet(printer, started);
        }
        if (printer.Interrupted()) return stop();
      }
    }
  }
  if (started && !pause) printer.Print(PrintStep::EndJob);
  if (print.ReportPrinted) printer.FormPrinted(print.Form);
  return true;
}

bool PrintForms(const std::vector<int>& pageCounts, bool pause, bool fax, PagePrinter& printer,
                bool firstPauses) {
  if (fax) return PrintAllPagesAsOneJob(pageCounts, printer);
  printer.ClearInterrupt();
  for (int form = 0; form < static_cast<int>(pageCounts.size()); ++form) {
    bool started = false;
    for (int page = 1; page <= pageCounts[form]; ++page) {
      if (pause) {
        // Page counts {2, 1} give three jobs, with pauses before page 2 of form 0 and page 1 of
        // form 1.
        const bool veryFirst = form == 0 && page == 1 && !firstPauses;
        if (!veryFirst && !printer.PauseForPaper(form, page)) return false;
        printer.RenderPage(form, page, PageOffsets::WindowsPrinter);
        PrintOwnJob(printer);
      } else {
        printer.RenderPage(form, page, PageOffsets::WindowsPrinter);
        PrintSheet(printer, started);
      }
      // Asked after a form's last page too; an interruption there skips its FormPrinted.
      if (printer.Interrupted()) {
        if (started) printer.Print(PrintStep::EndJob);
        return false;
      }
    }
    if (started) printer.Print(PrintStep::EndJob);
    printer.FormPrinted(form);
  }
  return true;
}

bool PrintAllPagesAsOneJob(const std::vector<int>& pageCounts, PagePrinter& printer) {
  printer.ClearInterrupt();
  bool started = false;
  for (int form = 0; form < static_cast<int>(pageCounts.size()); ++form) {
    for (int page = 1; page <= pageCounts[form]; ++page) {
      printer.RenderPage(form, page, PageOffsets::Fax);
      PrintSheet(printer, started);
      if (printer.Interrupted()) {
        printer.Print(PrintStep::EndJob);
        return false;
      }
    }
  }
  if (started) printer.Print(PrintStep::EndJob);
  return true;
}

int ClampFirstPage(const std::string& text, int lastPage) {
  // The inner max keeps the bounds in order, which std::clamp requires.
  return std::clamp(EditNumber(text, 1), 1, std::max(lastPage, 1));
}

int ClampLastPage(const std::string& text, int firstPage, int pageCount) {
  const int last = std::min(EditNumber(text, pageCount), pageCount);
  // The lower bound comes last and wins: with first page 3 of 5, "9" gives 5 and "2" gives 3.
  return std::max(last, firstPage);
}

int ClampCopies(const std::string& text) { return std::clamp(EditNumber(text, 1), 1, 99); }

bool IsFaxPrinterName(const std::string& big5Name) {
  // The second byte of a Big5 character can be an ASCII letter, so bytewise upper-casing or
  // searching could hit half a character.
  const std::string upper = Big5UpperCase(big5Name);
  return Big5Find(upper, "FAX") != std::string::npos ||
         Big5Find(upper, LocalizeWording("傳真"_b5)) != std::string::npos;
}

PrinterRect PagePrinterRect(int widthPx, int heightPx, const PrinterMetrics& metrics, double hAdjustMM,
                            double vAdjustMM, bool keepVerticalOffset) {
  PrinterRect rect;
  const int screen = ScreenPixelsPerInch();
  // Multiplied before the integer division to keep the scale: 794 pixels at 300 dpi and 96 pixels
  // an inch give 2481 dots.
  rect.Width = widthPx * metrics.DpiX / screen;
  rect.Height = heightPx * metrics.DpiY / screen;
  const int dx = static_cast<int>(std::lround(hAdjustMM * metrics.DpiX / 25.4));
  const int dy = static_cast<int>(std::lround(vAdjustMM * metrics.DpiY / 25.4));
  // May be negative: 2 mm at 300 dpi is 24 dots, less an OffsetX of 50 gives -26.
  rect.Left = dx - metrics.OffsetX;
  rect.Top = keepVerticalOffset ? dy : dy - metrics.OffsetY;
  return rect;
}

}  // namespace vyr
