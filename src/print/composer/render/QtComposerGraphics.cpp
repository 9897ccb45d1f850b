/*
 * Connects the composer's needs for pictures, barcodes, fonts and PDF output to the program's Qt
 * routines, mostly by passing arguments on. The installation hands over two factories and the PDF
 * writer, so each factory call yields a new object owned by whoever asked for it.
 */
#include "print/composer/render/QtComposerGraphics.h"

#include "common/printing/render/BarcodeBitmaps.h"
#include "common/printing/render/PictureImages.h"
#include "platform/report/render/FontAliases.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "print/composer/ComposerService.h"
#include "print/printing/render/PageFiles.h"

namespace vyr {

bool QtComposerGraphics::LoadPicture(const std::string& name, bool showMessage, PictureInfo& info) {
  QImage picture;
  if (!LoadImageFile(picture, name, showMessage) || picture.isNull()) return false;
  info.Width = picture.width();
  info.Height = picture.height();
  // The stored resolution counts for both directions; a device bitmap of
  // the oldest systems gives its own; else none (0), and the caller
  // chooses.
  const int stored = GetBitmapDPI(picture);
  int horizontal = 0, vertical = 0, bits = 0;
  // A stored 300 becomes 300 by 300 without a second lookup. The second source counts only when
  // both its directions are above zero; otherwise DpiX and DpiY keep what the caller had put in
  // them.
  if (stored > 0) {
    info.DpiX = info.DpiY = stored;
  } else if (GetDIBResolution(picture, horizontal, vertical, bits) && horizontal > 0 && vertical > 0) {
    info.DpiX = horizontal;
    info.DpiY = vertical;
  }
  return true;
}

// The bitmap routine takes the resulting row sizes before the wanted height and width, the reverse
// of the order here.
bool QtComposerGraphics::MakeBarcode(const std::string& text, const std::string& kind,
                                     const std::string& fileName, bool checksum, double height, double width,
                                     bool showText, int& rowHeight, int& rowWidth) {
  return MakeBarcodeBitmap(text, kind, fileName, checksum, rowHeight, rowWidth, height, width, showText);
}

bool QtComposerGraphics::FontInstalled(const std::string& name) { return FontAvailable(name); }

bool WriteComposedPagesToPdf(const std::string& fileName, const NextComposedPage& next, bool background,
                             std::string& error) {
  // Printing is on for each PDF, so the background is the one choice left to the caller.
  PageDrawOptions options;
  options.Printing = true;
  options.PrintBackground = background;
  return WritePagesToPdf(fileName, next, options, error);
}

void InstallQtFormPageComposer() {
  InstallFormPageComposer([] { return std::make_unique<QtTextMeasurer>(); },
                          [] { return std::make_unique<QtComposerGraphics>(); }, WriteComposedPagesToPdf);
}

}  // namespace vyr
