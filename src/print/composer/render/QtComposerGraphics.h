// Pictures, barcodes and fonts of the page composer drawn with Qt, and the
// installation of the composer with the installed fonts' real measures.
#pragma once

#include "print/composer/ComposerGraphics.h"

namespace vyr {

class QtComposerGraphics : public ComposerGraphics {
 public:
  bool LoadPicture(const std::string& name, bool showMessage, PictureInfo& info) override;
  bool MakeBarcode(const std::string& text, const std::string& kind, const std::string& fileName,
                   bool checksum, double height, double width, bool showText, int& rowHeight,
                   int& rowWidth) override;
  bool FontInstalled(const std::string& name) override;
};

// Installs the page-composer factory with QtTextMeasurer and
// QtComposerGraphics; the program calls it at start-up.
void InstallQtFormPageComposer();

}  // namespace vyr
