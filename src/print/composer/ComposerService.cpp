#include "print/composer/ComposerService.h"

#include <filesystem>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/printing/PageCounts.h"
#include "platform/report/TextMeasurer.h"
#include "platform/system/FileSystem.h"
#include "print/composer/ComposerGraphics.h"
#include "print/composer/FormPageComposer.h"

namespace vyr {

namespace {

class WindowlessComposer : public PageComposer {
 public:
  WindowlessComposer(std::unique_ptr<TextMeasurer> measurer, std::unique_ptr<ComposerGraphics> graphics,
                     const PageComposerRequest& request)
      : measurer_(std::move(measurer)), graphics_(std::move(graphics)), composer_(*measurer_, *graphics_) {
    composer_.SourceFormFolder = request.FormTableFolder;
    composer_.FormRefList = request.FormNames;
    composer_.Windowless = true;
    if (request.DataFolder.empty()) {
      // The data file is read into a numbered folder of the batch folder.
      composer_.DataFileList = {request.DataFilePath};
      composer_.SetDataFolder(AddPathBackslash(Global.WorkRootPath) + "Data" + kPathDelim + "DataX" +
                              kPathDelim);
    } else {
      composer_.CurrentDataFilePath = request.DataFilePath;
      composer_.SetDataFolder(request.DataFolder);
    }
  }
  bool ComposePages() override { return composer_.ComposePages(); }
  int PageCount() const override { return composer_.PageCount(); }
  // Writing composed pages to files comes with the export of pages.
  bool ExportPagesToFile(const std::string&, int) override { return false; }

 private:
  std::unique_ptr<TextMeasurer> measurer_;
  std::unique_ptr<ComposerGraphics> graphics_;
  FormPageComposer composer_;
};

}  // namespace

void InstallFormPageComposer(TextMeasurerSource measurer, ComposerGraphicsSource graphics) {
  InstallPageComposerFactory(
      [measurer, graphics](const PageComposerRequest& request) -> std::unique_ptr<PageComposer> {
        std::unique_ptr<TextMeasurer> m = measurer ? measurer() : std::make_unique<FixedCellTextMeasurer>();
        std::unique_ptr<ComposerGraphics> g = graphics ? graphics() : std::make_unique<ComposerGraphics>();
        return std::make_unique<WindowlessComposer>(std::move(m), std::move(g), request);
      });
}

}  // namespace vyr
