/*
 * Builds the listing report once from the format's heading, then reads the format's rows afresh
 * for each set of pages it lays out and previews.
 */
#include "exchange/export/ui/ExpXPrintFrm.h"

#include "formats/tablenames/TableNames.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/text/render/QtText.h"

namespace vyr {

// report_ is built from heading_, not from the moved-out parameter, so heading_ must stay declared
// before report_.
TExpXPrintFrm::TExpXPrintFrm(ExportFormatHeading heading, QWidget* parent)
    : QWidget(parent), heading_(std::move(heading)), report_(BuildExportFormatListing(heading_)) {
  setObjectName("ExpXPrintFrm");
  setWindowTitle(QtFromBig5(Utf8ToBig5("匯出文字檔格式")));
  setVisible(false);
  PrepareForm(this);
}

ReportDocument TExpXPrintFrm::PrepareDocument() {
  if (!printed_) {
    printed_ = true;
    ReportPrintHook(Big5FromQt(windowTitle()));
  }
  RowListSource rows = ExportFormatListingRows(ReadExportFieldRows(heading_.Code));
  QtTextMeasurer measurer;
  return PrepareReport(report_, &rows, measurer);
}

void TExpXPrintFrm::Preview() { PreviewReport(PrepareDocument(), parentWidget()); }

}  // namespace vyr
