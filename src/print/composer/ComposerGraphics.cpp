/*
 * Answers for a composer without drawing: pictures and barcodes fail, with the barcode's row size
 * set to zero, and every font counts as installed.
 */
#include "print/composer/ComposerGraphics.h"

namespace vyr {

bool ComposerGraphics::LoadPicture(const std::string&, bool, PictureInfo&) { return false; }

bool ComposerGraphics::MakeBarcode(const std::string&, const std::string&, const std::string&, bool, double,
                                   double, bool, int& rowHeight, int& rowWidth) {
  rowHeight = 0;
  rowWidth = 0;
  return false;
}

bool ComposerGraphics::FontInstalled(const std::string&) { return true; }

}  // namespace vyr
