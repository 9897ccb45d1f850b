#include "exchange/export/ui/ExpXPrintFrm.h"

#include "platform/report/ReportEngine.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/ui/ReportPreviewFrm.h"

namespace vyr {

void ShowExportFormatListing(const ExportFormatHeading& heading, QWidget* parent) {
  Report report = BuildExportFormatListing(heading);
  RowListSource rows = ExportFormatListingRows(ReadExportFieldRows(heading.Code));
  QtTextMeasurer measurer;
  PreviewReport(PrepareReport(report, &rows, measurer), parent);
}

}  // namespace vyr
