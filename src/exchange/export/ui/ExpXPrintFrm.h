// The listing of a text export format ("匯出文字檔格式") shown as a print preview.
#pragma once

#include <QWidget>

#include "common/forms/ui/PrepareForm.h"
#include "exchange/export/ExportFormatListing.h"
#include "platform/report/ReportDocument.h"

namespace vyr {

// The report form of the listing: never shown itself; it carries the report
// that PrepareForm prepares under the form's name.
class TExpXPrintFrm : public QWidget, public ReportFormHost {
  Q_OBJECT

 public:
  explicit TExpXPrintFrm(ExportFormatHeading heading, QWidget* parent = nullptr);

  Report& FormReport() override { return report_; }

  // The pages of the format's rows; the first call tells ReportPrintHook.
  ReportDocument PrepareDocument();
  // Shows the pages in a modal preview.
  void Preview();

 private:
  ExportFormatHeading heading_;
  Report report_;
  bool printed_ = false;
};

}  // namespace vyr
