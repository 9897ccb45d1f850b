// BMP pictures read and written with Qt for the picture library tool.
#pragma once

#include "print/composer/PictureFolderConversion.h"

namespace vyr {

// Reads any picture Qt knows by its content; writes a BMP file through a
// temporary name, black-and-white pictures as one bit a pixel.
BmpPictureFiles QtBmpPictureFiles();

}  // namespace vyr
