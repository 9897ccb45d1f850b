/*
 * Turns a text into a grid of modules, paints the grid one pixel a module across and saves it as a
 * BMP file. MakeBarcodeBitmap works out the placement first, and RenderBarcodeImage then encodes
 * the text and picks the QR or the linear painter. The image is as wide as its modules, while the
 * width handed back is the placement's, so the two normally differ and the picture has to be
 * stretched.
 */
#include "common/printing/render/BarcodeBitmaps.h"

#include <QFont>
#include <QPainter>
#include <QString>

#include "platform/system/AtomicFile.h"

namespace vyr {
namespace {

constexpr int kQuietZoneModules = 4;
constexpr int kTextFontSize = 10;

QImage QrImage(const BarcodeModules& modules) {
  // The quiet zone counts on both sides: a code of 21 modules gives an image 29 pixels wide.
  const int side = modules.Width + 2 * kQuietZoneModules;
  QImage image(side, modules.Height + 2 * kQuietZoneModules, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int y = 0; y < modules.Height; ++y) {
    for (int x = 0; x < modules.Width; ++x) {
      if (modules.IsDark(x, y)) image.setPixel(x + kQuietZoneModules, y + kQuietZoneModules, qRgb(0, 0, 0));
    }
  }
  return image;
}

QImage LinearImage(const BarcodeModules& modules, bool showText, const BarcodePlacement& placement) {
  QImage image(modules.Width + 2, placement.Height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  for (int x = 0; x < modules.Width; ++x) {
    // A linear code is read from row 0 alone, each dark module becoming a bar one pixel wide. Bars
    // cover rows 1 to BarHeight, so the text box can start at BarHeight + 1 without touching them.
    if (modules.IsDark(x, 0)) painter.fillRect(x + 1, 1, 1, placement.BarHeight, Qt::black);
  }
  if (showText) {
    QFont font = painter.font();
    font.setPointSize(kTextFontSize);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(
        QRect(0, placement.BarHeight + 1, image.width(), placement.Height - placement.BarHeight - 1),
        Qt::AlignHCenter | Qt::AlignTop, QString::fromStdString(modules.Text));
  }
  return image;
}

}  // namespace

QImage RenderBarcodeImage(const std::string& text, const BarcodeKind& kind, bool checksum, bool showText,
                          const BarcodePlacement& placement) {
  BarcodeModules modules;
  if (!EncodeBarcode(text, kind, checksum, modules)) return {};
  return kind.Symbol == Symbology::QrCode ? QrImage(modules) : LinearImage(modules, showText, placement);
}

bool MakeBarcodeBitmap(const std::string& text, const std::string& kind, const std::string& fileName,
                       bool checksum, int& height, int& width, double heightIn, double widthIn,
                       bool showText) {
  if (text.empty()) return false;
  const BarcodeKind parsed = ParseBarcodeKind(kind);
  const BarcodePlacement placement =
      BarcodePlacementSize(parsed.Symbol == Symbology::QrCode, heightIn, widthIn, showText);
  // Set before encoding, so the caller has the size even when the text cannot be encoded; an empty
  // text leaves both untouched.
  height = placement.Height;
  width = placement.Width;
  const QImage image = RenderBarcodeImage(text, parsed, checksum, showText, placement);
  if (image.isNull()) return false;
  return WriteFileThroughTemporary(fileName, [&image](const std::string& temporaryPath) {
    return image.save(QString::fromStdString(temporaryPath), "BMP");
  });
}

}  // namespace vyr
