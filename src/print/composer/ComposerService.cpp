/*
 * Composes form pages without a window and writes them to PDF. For each request the installed
 * factory builds one composer object with a measurer and graphics of its own, and the constructor
 * turns the request into the settings of the inner FormPageComposer. ComposePages then makes the
 * pages, and ExportPagesToFile reads them back from the composer's page folder one by one, handing
 * them to the PDF writer. Export therefore has to follow composing on the same object.
 */
#include "print/composer/ComposerService.h"

#include <filesystem>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "common/printing/PageCounts.h"
#include "platform/report/TextMeasurer.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "print/composer/ComposerGraphics.h"
#include "print/composer/FormPageComposer.h"
#include "print/preview/ComposedPageWalk.h"

namespace vyr {

using namespace literals;

namespace {

class WindowlessComposer : public PageComposer {
 public:
  WindowlessComposer(std::unique_ptr<TextMeasurer> measurer, std::unique_ptr<ComposerGraphics> graphics,
                     ComposedPdfWriter pdfWriter, const PageComposerRequest& request)
      : measurer_(std::move(measurer)),
        graphics_(std::move(graphics)),
        pdfWriter_(std::move(pdfWriter)),
        background_(request.BackgroundPicture),
        composer_(*measurer_, *graphics_) {
    composer_.SourceFormFolder = request.FormTableFolder;
    composer_.FormRefList = request.FormNames;
    if (request.DataFolder.empty()) {
      // The data file is read into a numbered folder of the batch folder.
      composer_.DataFileList = {request.DataFilePath};
      composer_.SetDataFolder(AddPathBackslash(Global.WorkRootPath) + "Data" + kPathDelim + "DataX" +
                              kPathDelim);
    } else {
      // DataFileList is not filled here, and ExportPagesToFile takes an empty list to mean a
      // single data file with all its forms.
      composer_.CurrentDataFilePath = request.DataFilePath;
      composer_.SetDataFolder(request.DataFolder);
    }
  }
  bool ComposePages() override { return composer_.ComposePages(); }
  int PageCount() const override { return composer_.PageCount(); }
  bool ExportPagesToFile(const std::string& fileName, int outputKind) override;

 private:
  std::unique_ptr<TextMeasurer> measurer_;
  std::unique_ptr<ComposerGraphics> graphics_;
  ComposedPdfWriter pdfWriter_;
  bool background_;
  // Stays last, because it is built from *measurer_ and *graphics_ and members are initialised in
  // declaration order.
  FormPageComposer composer_;
};

// Without a window only PDF files are written: the pages of every form of
// the data file, or of the first form of each listed data file. The callers
// report a failure in their own words.
bool WindowlessComposer::ExportPagesToFile(const std::string& fileName, int outputKind) {
  if (outputKind != kComposerOutputPdf) {
    ShowMessageBox("背景轉出只能產生 PDF 檔。"_b5, mtWarning, mbOK, 0);
    return false;
  }
  // Without a writer the export fails before any page is read.
  if (!pdfWriter_) return false;
  const bool eachFile = !composer_.DataFileList.empty();
  // Three listed data files give the walk 3 and form 0; with no list it gets 1 and -1, which
  // stands for every form.
  ComposedPageWalk walk(
      composer_.PageFolder(), eachFile ? static_cast<int>(composer_.DataFileList.size()) : 1,
      static_cast<int>(composer_.FormRefList.size()), eachFile ? 0 : -1, [this](const std::string& name) {
        PictureInfo info;
        return graphics_->LoadPicture(name, false, info);
      });
  std::string error;
  return pdfWriter_(
      fileName, [&walk](ShownPage& page) { return walk.Next(page); }, background_, error);
}

}  // namespace

void InstallFormPageComposer(TextMeasurerSource measurer, ComposerGraphicsSource graphics,
                             ComposedPdfWriter pdfWriter) {
  // The sources and the writer are captured by value, so the factory stays usable after this call
  // returns, and the sources are called anew for each request.
  InstallPageComposerFactory(
      [measurer, graphics, pdfWriter](const PageComposerRequest& request) -> std::unique_ptr<PageComposer> {
        std::unique_ptr<TextMeasurer> m = measurer ? measurer() : std::make_unique<FixedCellTextMeasurer>();
        std::unique_ptr<ComposerGraphics> g = graphics ? graphics() : std::make_unique<ComposerGraphics>();
        return std::make_unique<WindowlessComposer>(std::move(m), std::move(g), pdfWriter, request);
      });
}

}  // namespace vyr
