// Barcode and QR code pictures of print items, drawn for 300 dots an inch
// and saved as BMP files that the page composer stretches to their place.
#pragma once

#include <QImage>

#include <string>

#include "common/printing/Barcodes.h"

namespace vyr {

// The picture of a barcode: a linear barcode one pixel a module, with a blank
// column either side, the bars as high as the placement's bar height and the
// text in 10 points under them when asked; a QR code one pixel a module with
// a quiet zone of 4 modules. A null image when the text cannot be encoded.
QImage RenderBarcodeImage(const std::string& text, const BarcodeKind& kind, bool checksum, bool showText,
                          const BarcodePlacement& placement);

// Draws the barcode or QR code of the text into the BMP file and gives the
// size the picture is placed at (output pixels). True only when this call
// wrote the file; a text without lines draws nothing.
bool MakeBarcodeBitmap(const std::string& text, const std::string& kind, const std::string& fileName,
                       bool checksum, int& height, int& width, double heightIn, double widthIn,
                       bool showText);

}  // namespace vyr
