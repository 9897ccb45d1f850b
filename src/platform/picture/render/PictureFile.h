// Reading a picture file the way the program's own pictures are named: by
// the format its name's suffix gives.
#pragma once

#include <QImage>
#include <QString>

namespace vyr {

// The picture in the file (a UTF-8 path), read by the reader of the format
// its suffix names (.BMP, .PNG, .JPG …); a file whose suffix does not name
// its format is read as its content shows. A null image when it cannot be
// read.
QImage ReadPictureFile(const QString& path);

}  // namespace vyr
