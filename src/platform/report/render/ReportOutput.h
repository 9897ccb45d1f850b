// Computed report pages sent to a PDF file, a printer or pictures.
#pragma once

#include <QImage>
#include <QPageLayout>

#include <string>

#include "platform/report/ReportDocument.h"

class QPrinter;

namespace vyr {

// The sheet of the report as a Qt page layout without margins (the pages
// carry their own margins).
QPageLayout ReportPageLayout(const ReportDocument& document);

// Writes the pages first to last (1-based; lastPage 0 for the last page)
// into a PDF file (fonts embedded) through a temporary file; false when the
// file cannot be written (the previous file stays).
bool SaveReportPdf(const ReportDocument& document, const std::string& fileName, int firstPage = 1,
                   int lastPage = 0);

// Prints to a set-up printer: its page range (all pages when none is set)
// and copies are used. False when printing cannot start or is aborted.
bool PrintReport(const ReportDocument& document, QPrinter& printer);

struct ReportPrintOptions {
  // A CUPS printer; empty for the default printer.
  std::string PrinterName;
  int Copies = 1;
  // 1-based page range; 0 for all pages.
  int FromPage = 0;
  int ToPage = 0;
};

// Prints on a printer chosen by name, without a dialog.
bool PrintReport(const ReportDocument& document, const ReportPrintOptions& options);

// One page as a picture on white at the given dots an inch.
QImage RenderReportPage(const ReportDocument& document, std::size_t page, double dpi);

// Saves one page as a picture file, the format by the file name's extension
// (PNG, JPEG, BMP, TIFF ...), through a temporary file.
bool SaveReportPageImage(const ReportDocument& document, std::size_t page, const std::string& fileName,
                         double dpi);

}  // namespace vyr
