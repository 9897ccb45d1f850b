// Pictures, barcodes and fonts of the page composer drawn with Qt, and the
// installation of the composer with the installed fonts' real measures.
#pragma once

#include <string>

#include "print/composer/ComposerGraphics.h"
#include "print/composer/ComposerService.h"

namespace vyr {

class QtComposerGraphics : public ComposerGraphics {
 public:
  bool LoadPicture(const std::string& name, bool showMessage, PictureInfo& info) override;
  bool MakeBarcode(const std::string& text, const std::string& kind, const std::string& fileName,
                   bool checksum, double height, double width, bool showText, int& rowHeight,
                   int& rowWidth) override;
  bool FontInstalled(const std::string& name) override;
};

// The composer's PDF writer: the pages drawn as printed, their background
// pictures when asked for.
bool WriteComposedPagesToPdf(const std::string& fileName, const NextComposedPage& next, bool background,
                             std::string& error);

// Installs the page-composer factory with QtTextMeasurer,
// QtComposerGraphics and WriteComposedPagesToPdf; the program calls it at
// start-up.
void InstallQtFormPageComposer();

}  // namespace vyr
