#include "platform/picture/render/PictureFile.h"

#include <QFileInfo>
#include <QImageReader>

namespace vyr {

// Asked to detect a format, the toolkit loads every image plugin installed
// (with the libraries behind them) to ask each whether it reads the file,
// even for a bitmap it reads itself. Reading by the suffix's format asks
// only that format's reader, which keeps the start from loading a dozen
// libraries for the logo.
QImage ReadPictureFile(const QString& path) {
  const QFileInfo file(path);
  // A reader told the format reads from a file that is not there too, and
  // warns of it; a missing picture is no fault here.
  if (!file.isFile()) return {};
  const QByteArray format = file.suffix().toLower().toLatin1();
  if (!format.isEmpty()) {
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    QImage picture = reader.read();
    if (!picture.isNull()) return picture;
  }
  return QImageReader(path).read();
}

}  // namespace vyr
