/*
 * Sends pages to PDF, printer or picture, all through DrawReportPage, with a scale of the device's
 * resolution over 96. PDF and printer share ReportPageLayout and DrawPages, which asks the device
 * for a new sheet between pages. The files are written by callbacks that get a temporary path from
 * WriteFileThroughTemporary and report success or failure. Printing by options sets up a QPrinter
 * and hands it to the other PrintReport.
 */
#include "platform/report/render/ReportOutput.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QString>

#include <algorithm>
#include <cmath>

#include "platform/report/render/ReportPainter.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {
namespace {

// Draws the pages first to last (1-based, inclusive) onto a paged device.
bool DrawPages(QPagedPaintDevice& device, QPainter& painter, const ReportDocument& document, int first,
               int last, double scale) {
  for (int page = first; page <= last; ++page) {
    // The device opens with its first sheet ready, so a new one is asked for only from the second
    // page on; asking earlier would put a blank sheet in front.
    if (page > first && !device.newPage()) return false;
    DrawReportPage(painter, document, static_cast<std::size_t>(page - 1), scale);
  }
  return true;
}

}  // namespace

QPageLayout ReportPageLayout(const ReportDocument& document) {
  const double width = document.SheetMm.Width;
  const double height = document.SheetMm.Height;
  // Qt wants the size upright and the turn given apart: a sheet of 297 by 210 mm becomes 210 by
  // 297 in landscape. Passing the wide size as it is would turn it twice.
  const QPageSize size(QSizeF(std::min(width, height), std::max(width, height)), QPageSize::Millimeter,
                       QString(), QPageSize::FuzzyMatch);
  return QPageLayout(size, width > height ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool SaveReportPdf(const ReportDocument& document, const std::string& fileName, int firstPage, int lastPage) {
  // Counting at least one page keeps the clamps valid for an empty report, which then gives a
  // single blank page.
  const int pages = std::max<int>(1, static_cast<int>(document.Pages.size()));
  const int first = std::clamp(firstPage, 1, pages);
  // Of 5 pages, 4 to 9 becomes 4 to 5, and 4 to 2 becomes page 4 alone.
  const int last = lastPage <= 0 ? pages : std::clamp(lastPage, first, pages);
  return WriteFileThroughTemporary(fileName, [&](const std::string& tempPath) {
    QPdfWriter writer(QString::fromStdString(tempPath));
    writer.setPageLayout(ReportPageLayout(document));
    writer.setTitle(QtFromBig5(document.Title));
    writer.setCreator(QStringLiteral("VYR"));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    const bool drawn = DrawPages(writer, painter, document, first, last, writer.resolution() / kDotsPerInch);
    // The painter is ended first, whether or not all pages were drawn, since ending it completes
    // the PDF; only then does the result count.
    return painter.end() && drawn;
  });
}

bool PrintReport(const ReportDocument& document, QPrinter& printer) {
  const int pageCount = static_cast<int>(document.Pages.size());
  if (pageCount == 0) return false;
  // Puts the origin at the corner of the sheet instead of the printable area; the pages carry
  // their own margins and would otherwise be shifted.
  printer.setFullPage(true);
  printer.setPageLayout(ReportPageLayout(document));
  // A name the caller has already given the print job is kept.
  if (printer.docName().isEmpty()) printer.setDocName(QtFromBig5(document.Title));
  int first = 1;
  int last = pageCount;
  // A start page of 0 is Qt's sign that no range was set.
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    first = std::clamp(printer.fromPage(), 1, pageCount);
    last = std::clamp(printer.toPage() > 0 ? printer.toPage() : pageCount, first, pageCount);
  }
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const bool drawn = DrawPages(printer, painter, document, first, last, printer.resolution() / kDotsPerInch);
  // The spooler may fail or the user may cancel while pages are being drawn, so the state is asked
  // after the painter has ended.
  return painter.end() && drawn && printer.printerState() != QPrinter::Aborted &&
         printer.printerState() != QPrinter::Error;
}

bool PrintReport(const ReportDocument& document, const ReportPrintOptions& options) {
  QPrinter printer(QPrinter::HighResolution);
  if (!options.PrinterName.empty()) printer.setPrinterName(QtFromBig5(options.PrinterName));
  if (!printer.isValid()) return false;
  printer.setCopyCount(std::max(1, options.Copies));
  if (options.FromPage > 0) {
    printer.setPrintRange(QPrinter::PageRange);
    // A start page without an end page prints that page alone: 3 and 0 give 3 to 3.
    printer.setFromTo(options.FromPage, options.ToPage > 0 ? options.ToPage : options.FromPage);
  }
  return PrintReport(document, printer);
}

QImage RenderReportPage(const ReportDocument& document, std::size_t page, double dpi) {
  const double scale = dpi / kDotsPerInch;
  // At 300 dpi the scale is 3.125, so a sheet 800 dots wide becomes 2500 pixels.
  QImage image(static_cast<int>(std::lround(document.SheetWidthDots() * scale)),
               static_cast<int>(std::lround(document.SheetHeightDots() * scale)), QImage::Format_RGB32);
  // The resolution must be set before the painter begins: DrawReportPage reads it from the device
  // to size its fonts, and text would otherwise not match the boxes and lines.
  const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  QPainter painter(&image);
  DrawReportPage(painter, document, page, scale);
  painter.end();
  return image;
}

bool SaveReportPageImage(const ReportDocument& document, std::size_t page, const std::string& fileName,
                         double dpi) {
  if (page >= document.Pages.size()) return false;
  const QImage image = RenderReportPage(document, page, dpi);
  // The format comes from the final name and is passed to save outright, since the temporary path
  // need not end in the same extension. A name without one gives PNG.
  const QByteArray format = QFileInfo(QtFromBig5(fileName)).suffix().toLatin1();
  return WriteFileThroughTemporary(fileName, [&](const std::string& tempPath) {
    return image.save(QString::fromStdString(tempPath), format.isEmpty() ? "PNG" : format.constData());
  });
}

}  // namespace vyr
