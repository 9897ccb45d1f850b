/*
 * Turns the chooser's request into a user report run on the same database, SQL and parameters,
 * builds it and shows the preview, then saves the export list. A missing row source or a failed
 * build ends it with false before anything is shown.
 */
#include "filemgr/userreports/ui/PrintFileMgrReport0Frm.h"

#include <QApplication>

#include "common/MessageBox.h"
#include "filemgr/reports/ReportHooks.h"
#include "filemgr/userreports/UserReportRun.h"
#include "platform/db/Query.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

bool PrintFileMgrUserReport(const FileMgrReportRequest& request) {
  if (request.Rows == nullptr) return false;
  UserReportRequest user;
  user.ReportName = request.ReportName;
  user.DatabaseName = request.Rows->DatabaseName();
  user.Sql = request.Rows->SQL();
  user.Params = request.Rows->Params();
  user.CustomFields = request.CustomFields;
  user.Export = request.Export;
  user.ExportFile = request.ExportFile;
  UserReportRun run(std::move(user));
  // The wait cursor covers both building and layout, and is restored ahead of the early return and
  // the preview, so neither leaves it on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool built = run.Build();
  QtTextMeasurer measurer;
  ReportDocument document;
  if (built) document = run.Run(measurer);
  QApplication::restoreOverrideCursor();
  if (!built) return false;
  PreviewReport(std::move(document), QApplication::activeWindow());
  std::string error;
  // A failed export brings up a message but does not change the result, since the report was
  // shown.
  if (!run.SaveExportList(request.Export, error))
    ShowMessageBox("寫入檔案 ["_b5 + request.ExportFile + "] 失敗 !"_b5 + "\r\n" + error, mtError, mbOK);
  return true;
}

}  // namespace vyr
