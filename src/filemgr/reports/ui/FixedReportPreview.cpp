/*
 * Runs a fixed registry report under the wait cursor and opens its pages in the preview.
 */
#include "filemgr/reports/ui/FixedReportPreview.h"

#include <QApplication>

#include "filemgr/reports/FixedReportLayout.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/ui/ReportPreviewFrm.h"

namespace vyr {

bool PrintFixedFileMgrReport(const FileMgrReportRequest& request) {
  QtTextMeasurer measurer;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool cursor = true;
  const bool shown = RunFixedReport(request, measurer, [&cursor](ReportDocument document) {
    QApplication::restoreOverrideCursor();
    cursor = false;
    PreviewReport(std::move(document), QApplication::activeWindow());
  });
  // Qt stacks override cursors, so the callback's restore must not be repeated; without a preview
  // it happens here.
  if (cursor) QApplication::restoreOverrideCursor();
  return shown;
}

}  // namespace vyr
