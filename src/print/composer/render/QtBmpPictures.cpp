/*
 * Moves pictures between files and RgbPicture, whose pixels lie row after row from the top as
 * 24-bit values, and hands both directions out as a pair of callbacks for the folder conversion. A
 * pixel at column x of row y stands at y × Width + x in both.
 */
#include "print/composer/render/QtBmpPictures.h"

#include <QImage>
#include <QString>

#include <cstring>

#include "platform/picture/render/PictureFile.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

bool ReadBmpPicture(const std::string& path, RgbPicture& picture) {
  QImage image = ReadPictureFile(QString::fromStdString(Big5ToUtf8(path)));
  if (image.isNull()) return false;
  // RGB32 gives one QRgb a pixel whatever the file's depth, which the row pointer below needs; the
  // mask then drops the alpha byte, so white 0xFFFFFFFF is kept as 0xFFFFFF.
  image = image.convertToFormat(QImage::Format_RGB32);
  picture.Width = image.width();
  picture.Height = image.height();
  picture.Pixels.resize(static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height));
  for (int y = 0; y < picture.Height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < picture.Width; ++x)
      picture.Pixels[static_cast<std::size_t>(y) * picture.Width + x] = row[x] & 0xFFFFFF;
  }
  return true;
}

bool WriteBmpPicture(const std::string& path, const RgbPicture& picture) {
  if (picture.Width <= 0 || picture.Height <= 0) return false;
  QImage image(picture.Width, picture.Height, QImage::Format_RGB32);
  if (image.isNull()) return false;
  for (int y = 0; y < picture.Height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < picture.Width; ++x)
      row[x] = 0xFF000000u | picture.Pixels[static_cast<std::size_t>(y) * picture.Width + x];
  }
  // Thresholding judges each pixel by itself, where Qt's default dithering would spread errors to
  // its neighbours.
  if (picture.IsBilevel()) image = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
  return WriteFileThroughTemporary(path, [&image](const std::string& temporary) {
    return image.save(QString::fromStdString(temporary), "BMP");
  });
}

}  // namespace

BmpPictureFiles QtBmpPictureFiles() { return {ReadBmpPicture, WriteBmpPicture}; }

}  // namespace vyr
