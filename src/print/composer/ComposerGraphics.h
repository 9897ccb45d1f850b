// What the page composer needs of pictures, barcodes and fonts: loading a
// picture to size it, drawing a barcode picture into the page folder, and
// whether a font is installed. The running program installs the drawing
// implementation; without it pictures do not load and every font counts as
// installed.
#pragma once

#include <string>

namespace vyr {

struct PictureInfo {
  int Width = 0, Height = 0;  // pixels
  double DpiX = 0, DpiY = 0;  // the picture's resolution (300 when it gives none)
};

class ComposerGraphics {
 public:
  virtual ~ComposerGraphics() = default;
  // Loads the picture by the name a form gives it; false when there is
  // none, after the missing-picture message when asked.
  virtual bool LoadPicture(const std::string& name, bool showMessage, PictureInfo& info);
  // Draws the barcode or QR code of text into fileName; the row's size in
  // screen pixels. False when no file was written.
  virtual bool MakeBarcode(const std::string& text, const std::string& kind, const std::string& fileName,
                           bool checksum, double height, double width, bool showText, int& rowHeight,
                           int& rowWidth);
  virtual bool FontInstalled(const std::string& name);
};

}  // namespace vyr
