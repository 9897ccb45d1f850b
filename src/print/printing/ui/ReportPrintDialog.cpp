/*
 * Prints a finished report through the print dialog, to the shared program printer or to a PDF
 * file. The dialog changes that printer while it is open, so the destination is read from the
 * printer after OK; the dialog itself gives the pages, copies and collation. The printer is reset
 * after the job, before the user is told the outcome.
 */
#include "print/printing/ui/ReportPrintDialog.h"

#include <QApplication>
#include <QDir>
#include <QPrinter>

#include <string>

#include "common/MessageBox.h"
#include "common/files/PathOptions.h"
#include "common/printing/render/PrinterDevice.h"
#include "platform/report/render/ReportOutput.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "print/printing/render/QtPagePrinter.h"
#include "print/printing/ui/PrintDlgForm.h"

namespace vyr {

using namespace literals;

namespace {

// The report's title as a file name: no folder separators; VYR when the
// report has no title.
std::string ReportPdfName(const std::string& title) {
  // The title "A/B" gives A-B.PDF. The replacement has to know Big5, because the second byte of a
  // Chinese character can equal the backslash.
  std::string name = Trim(Big5ReplaceAll(Big5ReplaceAll(title, "/", "-"), "\\", "-"));
  return (name.empty() ? std::string("VYR") : name) + ".PDF";
}

}  // namespace

void PrintReportWithDialog(const ReportDocument& document, int currentPage) {
  const int pages = static_cast<int>(document.Pages.size());
  if (pages == 0) return;
  TPrintDlgForm dialog(QApplication::activeWindow(), pages, currentPage, true, false);
  dialog.OfferPause(false);
  dialog.ProposePdfFile(UserFilesFolder() + ReportPdfName(document.Title));
  if (dialog.exec() != QDialog::Accepted) return;

  QApplication::setOverrideCursor(Qt::WaitCursor);
  QPrinter& printer = ProgramPrinter();
  const PrinterChoice choice = CurrentPrinterChoice(printer);
  const std::string pdfFile = Big5FromQt(QDir::toNativeSeparators(choice.PdfFile));
  bool printed = false;
  if (!pdfFile.empty()) {
    // A file takes only the page range; copies and collation go to a printer job alone.
    printed = SaveReportPdf(document, pdfFile, dialog.FirstPage, dialog.LastPage);
  } else {
    printer.setCopyCount(dialog.Copies);
    printer.setCollateCopies(dialog.Collate);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(dialog.FirstPage, dialog.LastPage);
    printed = PrintReport(document, printer);
  }
  // The reason is read from the printer before ResetPrinterDevice clears away the state of the
  // failed job.
  const std::string failure = printed ? std::string() : PrintStartFailureText(printer);
  ResetPrinterDevice();
  QApplication::restoreOverrideCursor();
  if (!printed)
    ShowMessageBox("列印時發生錯誤 !\r\n\r\n"_b5 + failure, mtError, mbOK, 0);
  else if (!pdfFile.empty())
    ShowMessageBox("報表已印到 PDF 檔：\r\n"_b5 + pdfFile, mtInformation, mbOK, 0);
}

}  // namespace vyr
