// The printer the print sequence drives: composed pages drawn onto a
// QPrinter (a CUPS queue or a PDF file), each page read once from the page
// table and drawn scaled from 96 dots an inch to the printer's resolution,
// placed by the adjustments and the printable area's offset.
#pragma once

#include <QPainter>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "print/preview/PreviewPage.h"
#include "print/printing/PrintSequence.h"

class QPrinter;

namespace vyr {

// The pause for paper: OK goes on, Cancel (false) ends the print.
bool AskForPaper();

// The printer's resolution and printable-area offset, and whether it faxes.
PrinterMetrics ReadPrinterMetrics(const QPrinter& printer);
bool IsFaxPrinter(const QPrinter& printer);

// Feeds the printer from the named tray: a standard name (in any case)
// chooses that source; on a print queue any name also goes to the queue as
// its input slot, so that a tray typed by the printer's own name is used.
// An empty name leaves the printer's own choice.
void ApplyPaperSource(QPrinter& printer, const std::string& source);

class QtPagePrinter : public PagePrinter {
 public:
  // load reads page `page` (from 1) of form `form` of the job into the
  // ShownPage; false leaves the page out.
  using PageLoader = std::function<bool(int form, int page, ShownPage& shown)>;
  QtPagePrinter(QPrinter& printer, PageLoader load);
  ~QtPagePrinter() override;

  void RenderPage(int form, int page, PageOffsets offsets) override;
  void RenderBackSide() override;
  void Print(PrintStep step) override;
  bool PauseForPaper(int form, int page) override;
  bool Interrupted() override { return interrupted_ && interrupted_(); }
  void ClearInterrupt() override {
    if (clearInterrupt_) clearInterrupt_();
  }
  void FormPrinted(int form) override {
    if (formPrinted_) formPrinted_(form);
  }
  // A print class's side: its printer and paper size by name, and its
  // adjustments; the page's own orientation still governs the job.
  void UseSide(const std::string& printer, const std::string& paperSource, const std::string& paperSize,
               bool portrait, int hAdjustMM, int vAdjustMM) override;
  bool IsFax() override { return IsFaxPrinter(printer_); }

  // Hooks of the window: the pause (default: the OK/Cancel question), the
  // interruption flag and the after-print steps.
  std::function<bool(int form, int page)> Pause;
  void SetInterrupt(std::function<bool()> interrupted, std::function<void()> clear) {
    interrupted_ = std::move(interrupted);
    clearInterrupt_ = std::move(clear);
  }
  void SetFormPrinted(std::function<void(int)> printed) { formPrinted_ = std::move(printed); }
  // Run whenever page 1 of a form is rendered for printing.
  std::function<void(int form)> PageOneRendered;

  // Background pictures print only when asked ("底圖"); printing at the
  // printer's positions keeps the vertical offset; the Chinese options.
  bool PrintBackground = false;
  bool KeepVerticalOffset = false;
  bool DropChinese = false, ChineseAsBlanks = false;

  // The PDF files the jobs were written to (Big5 paths), for telling the
  // user where the print went. Each job on a PDF printer is a file of its
  // own: the first takes the chosen name, later ones the name numbered
  // "-2", "-3" ..., so that a job does not overwrite the one before. An
  // older file of such a name is asked about once in the print; kept, the
  // jobs take the next numbers that are free.
  const std::vector<std::string>& PdfFiles() const { return pdfFiles_; }

 private:
  void Draw();
  void ChooseJobPdfFile();
  // The answer about older numbered PDF files: 0 not asked, 1 overwrite,
  // -1 keep; and the number the next job's file starts looking from.
  int overwriteNumbered_ = 0;
  std::size_t nextPdfNumber_ = 0;

  QPrinter& printer_;
  PageLoader load_;
  QPainter painter_;
  ShownPage page_;
  bool backSide_ = false;
  PageOffsets offsets_ = PageOffsets::None;
  int sideHAdjustMM_ = 0, sideVAdjustMM_ = 0;
  std::function<bool()> interrupted_;
  std::function<void()> clearInterrupt_;
  std::function<void(int)> formPrinted_;
  QString chosenPdfFile_;
  std::vector<std::string> pdfFiles_;
};

// Why a job could not start on the printer, and the way on: for a printer
// without a target (no printer installed, no file), a PDF file that cannot
// be written, or a system printer.
std::string PrintStartFailureText(const QPrinter& printer);

}  // namespace vyr
