/*
 * Draws composed pages through DrawShownPage into a PDF or a picture, scaling from screen pixels
 * to the dots of the target. The PDF pulls its pages one at a time from a callback, so only one is
 * held in memory, and it is built under a temporary name beside the target until it is complete.
 * The picture takes a single page, is drawn in full colour and is reduced to its file format only
 * when saved.
 */
#include "print/printing/render/PageFiles.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/printing/PrintUnits.h"
#include "platform/text/TextCodec.h"
#include "print/printing/BatchOutput.h"

namespace vyr {

namespace {

constexpr int kPdfDpi = 600;
constexpr int kPictureDpi = 300;

QString PageFilePath(const std::string& big5) { return QString::fromStdString(Big5ToUtf8(big5)); }

// The page is measured in screen pixels: at 96 an inch, a width of 960 is 10 inches, or 254 mm.
QPageSize PaperOf(const ShownPage& page) {
  const double perInch = ScreenPixelsPerInch();
  return QPageSize(QSizeF(page.Width * 25.4 / perInch, page.Height * 25.4 / perInch), QPageSize::Millimeter);
}

}  // namespace

bool WritePagesToPdf(const std::string& fileName, const NextPage& next, const PageDrawOptions& drawing,
                     std::string& error) {
  // The texts of a PDF take the character spacing set for PDF files.
  PageDrawOptions options = drawing;
  options.CharSpacingMM = Global.Settings.Decimal("PDFCharSpacing");
  const QString path = PageFilePath(fileName);
  const QString temporary = path + QStringLiteral(".part");
  ShownPage page;
  // The first page is fetched before any file is made, so a job without pages leaves an existing
  // target alone.
  if (!next(page)) {
    error = Utf8ToBig5("沒有可轉出的頁");
    return false;
  }
  {
    // The inner block destroys the writer, and so closes the file, before the rename below.
    QPdfWriter writer(temporary);
    writer.setResolution(kPdfDpi);
    writer.setCreator(QStringLiteral("VYR"));
    writer.setPageMargins({});
    writer.setPageSize(PaperOf(page));
    QPainter painter;
    if (!painter.begin(&writer)) {
      error = Utf8ToBig5("無法建立 PDF 檔");
      QFile::remove(temporary);
      return false;
    }
    // At 96 screen pixels an inch this is 600 / 96 = 6.25 dots for each pixel.
    const double scale = static_cast<double>(kPdfDpi) / ScreenPixelsPerInch();
    for (bool first = true;; first = false) {
      if (!first) {
        // A new size applies to pages begun after it, so it must be set before newPage.
        writer.setPageSize(PaperOf(page));
        if (!writer.newPage()) {
          error = Utf8ToBig5("PDF 檔無法換頁");
          painter.end();
          QFile::remove(temporary);
          return false;
        }
      }
      DrawShownPage(painter, page, scale, options);
      // Emptied so that nothing of the page just drawn is left in the next one.
      page = ShownPage{};
      if (!next(page)) break;
    }
    painter.end();
  }
  // Renamed over the target in one step: a failed rename keeps the old file.
  std::error_code renamed;
  std::filesystem::rename(std::filesystem::path(temporary.toStdString()),
                          std::filesystem::path(path.toStdString()), renamed);
  if (renamed) {
    QFile::remove(temporary);
    error = Utf8ToBig5("無法寫入 ") + fileName;
    return false;
  }
  return true;
}

bool WritePageImage(const std::string& fileName, const ShownPage& page, int kind,
                    const PageDrawOptions& options) {
  const int perInch = ScreenPixelsPerInch();
  // Multiplying before the whole-number division keeps the precision: 794 pixels at 96 an inch
  // give 794 * 300 / 96 = 2481 dots.
  QImage image(page.Width * kPictureDpi / perInch, page.Height * kPictureDpi / perInch, QImage::Format_RGB32);
  // The image is null for an empty page size or when its memory cannot be had.
  if (image.isNull()) return false;
  image.setDotsPerMeterX(static_cast<int>(kPictureDpi / 0.0254));
  image.setDotsPerMeterY(static_cast<int>(kPictureDpi / 0.0254));
  // A new QImage holds undefined pixels, so the paper has to be painted first.
  image.fill(Qt::white);
  {
    // The painter's block ends before the image is converted, so that all drawing is finished by
    // then.
    QPainter painter(&image);
    DrawShownPage(painter, page, static_cast<double>(kPictureDpi) / perInch, options);
  }
  const QString path = PageFilePath(fileName);
  if (kind == kOutputTif) {
    // Sixteen colours keep a form's pages small, as the old picture files were.
    static const QList<QRgb> kSixteen = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    // This mode takes the nearest of the sixteen colours for each pixel, without a dot pattern
    // that would roughen the text.
    const QImage sixteen = image.convertToFormat(QImage::Format_Indexed8, kSixteen, Qt::ThresholdDither);
    return sixteen.save(path, "TIFF");
  }
  return image.convertToFormat(QImage::Format_RGB888).save(path, "JPEG", 60);
}

}  // namespace vyr
