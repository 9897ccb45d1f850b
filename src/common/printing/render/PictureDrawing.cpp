/*
 * Draws a picture file onto a canvas at a size worked out from its pixels and resolution. The
 * resolution is settled for each axis separately, so a bitmap with unequal values is stretched
 * accordingly.
 */
#include "common/printing/render/PictureDrawing.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QString>

#include <cmath>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/printing/render/PictureImages.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

// Only bitmaps on the oldest systems carried a trusted resolution; everything
// else is taken as 300 dots per inch.
int ResolutionOf(bool isBitmap, int dotsPerMeter) {
  if (!isBitmap || Global.WindowsVersionCode != 1) return kDefaultPictureDpi;
  // Dots per metre to dots per inch: 11811 * 2.54 / 100 rounds to 300. A file that states no
  // resolution gives 0 and falls back to the default.
  const int dpi = static_cast<int>(std::lround(dotsPerMeter * 2.54 / 100.0));
  return dpi < 1 ? kDefaultPictureDpi : dpi;
}

}  // namespace

PhysicalSize PhysicalPictureSize(int pixelWidth, int pixelHeight, int dpiX, int dpiY) {
  // Pixels to millimetres to canvas units, cut off rather than rounded: 300 pixels at 300 dpi are
  // 25.4 mm, or 96.012, giving 96.
  return {static_cast<int>(pixelWidth * 25.4 / dpiX * 3.78),
          static_cast<int>(pixelHeight * 25.4 / dpiY * 3.78)};
}

void DrawImageAtPhysicalSize(QPainter& canvas, const std::string& pictureFile, int left, int top) {
  if (pictureFile.empty() || !LocalFileExists(pictureFile)) return;
  QImageReader reader(QString::fromStdString(Big5ToUtf8(pictureFile)));
  const bool isBitmap = reader.format() == "bmp";
  const QImage image = reader.read();
  if (image.isNull()) return;
  const PhysicalSize size =
      PhysicalPictureSize(image.width(), image.height(), ResolutionOf(isBitmap, image.dotsPerMeterX()),
                          ResolutionOf(isBitmap, image.dotsPerMeterY()));
  canvas.drawImage(QRect(left, top, size.Width, size.Height), image);
}

}  // namespace vyr
