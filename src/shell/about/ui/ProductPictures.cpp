/*
 * Draws the program icon in code, so it needs no picture file, and turns colour numbers and logo
 * files into Qt objects.
 */
#include "shell/about/ui/ProductPictures.h"

#include <QFont>
#include <QLabel>
#include <QPainter>

#include "platform/picture/render/PictureFile.h"
#include "platform/text/TextCodec.h"

namespace vyr {

QPixmap ProgramIconPixmap() {
  QPixmap icon(32, 32);
  // A new pixmap has undefined contents; the fill keeps the corners outside the rounded square
  // transparent.
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(0x36, 0x66, 0x36));
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
  QFont font;
  font.setBold(true);
  font.setPixelSize(13);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, "VYR");
  return icon;
}

QColor PlatformColour(int colour) {
  // Red is the low byte: 255 gives pure red, where Qt's own 0xRRGGBB order would give blue.
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

bool LoadPictureInto(QLabel* label, const std::string& file) {
  const QImage picture = file.empty() ? QImage() : ReadPictureFile(QString::fromStdString(Big5ToUtf8(file)));
  if (picture.isNull()) {
    label->clear();
    return false;
  }
  label->setPixmap(QPixmap::fromImage(picture));
  return true;
}

}  // namespace vyr
