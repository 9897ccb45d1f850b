/*
 * Prints the rows of one export format as a listing shown in a preview window. The report layout
 * is fixed at construction from the heading, while the rows are read separately by the heading's
 * code. They must be loaded before the document is prepared, because preparing lays out whatever
 * rows are held.
 */
#include "filemgr/dbexport/ui/ExportFormatPrintFrm.h"

#include "formats/tablenames/TableNames.h"
#include "platform/db/DbError.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/text/render/QtText.h"

namespace vyr {

// heading_ is declared ahead of report_, so the layout is built from the filled member and not
// from the parameter just moved from.
TDbExportPrintFrm::TDbExportPrintFrm(bool items, DbExportListingHeading heading, QWidget* parent)
    : QWidget(parent),
      items_(items),
      heading_(std::move(heading)),
      report_(BuildDbExportListing(items, heading_)) {
  setObjectName(items ? "ExportBodyPrintFrm" : "ExportFormPrintFrm");
  setWindowTitle(QtFromBig5(report_.Title));
  setVisible(false);
  PrepareForm(this);
}

bool TDbExportPrintFrm::LoadFormatRows() {
  rows_ = ReadDbExportFormatRows(items_, heading_.Code);
  return !rows_.empty();
}

ReportDocument TDbExportPrintFrm::PrepareDocument() {
  if (!printed_) {
    printed_ = true;
    ReportPrintHook(Big5FromQt(windowTitle()));
  }
  RowListSource rows = DbExportListingRows(items_, rows_);
  QtTextMeasurer measurer;
  return PrepareReport(report_, &rows, measurer);
}

void TDbExportPrintFrm::Preview() { PreviewReport(PrepareDocument(), parentWidget()); }

bool PreviewDbExportListing(QWidget* owner, bool items, const DbExportListingHeading& heading) {
  std::unique_ptr<TDbExportPrintFrm> form;
  if (items) {
    form = std::make_unique<TExportBodyPrintFrm>(heading, owner);
  } else {
    form = std::make_unique<TExportFormPrintFrm>(heading, owner);
  }
  // A failed read is answered like a format without rows: false, and no preview opens.
  try {
    if (!form->LoadFormatRows()) return false;
  } catch (const DbError&) {
    return false;
  }
  form->Preview();
  form->CloseFormatRows();
  return true;
}

}  // namespace vyr
