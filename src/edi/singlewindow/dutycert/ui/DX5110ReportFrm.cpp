/*
 * Loads one duty notice, lays out its certificate, previews it and marks the notice as printed;
 * LoadDutyPaymentData has to run before ShowReport, which does nothing until loaded_ is set.
 */
#include "edi/singlewindow/dutycert/ui/DX5110ReportFrm.h"

#include "edi/singlewindow/dutycert/DutyPaymentPage.h"
#include "formats/tablenames/TableNames.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/ui/ReportPreviewFrm.h"

namespace vyr {

bool TDX5110ReportFrm::LoadDutyPaymentData() {
  loaded_ = false;
  document_ = {};
  const DutyPaymentRequest request{AppNo, SendDateTime, RCVRefNo, DatabaseName};
  // The result is not needed: a missing notice still leaves data_ fit to lay out, with empty
  // fields.
  vyr::LoadDutyPaymentData(request, data_);
  QtTextMeasurer measurer;
  document_ =
      PrepareDutyPaymentDocument(data_, FullForm, FullForm ? 0 : HOffset, FullForm ? 0 : VOffset, measurer);
  loaded_ = true;
  return true;
}

void TDX5110ReportFrm::ShowReport() {
  if (!loaded_) return;
  if (firstPrint_) ReportPrintHook(document_.Title);
  firstPrint_ = false;
  PreviewReport(document_, owner_);
  AfterPrint();
}

void TDX5110ReportFrm::AfterPrint() {
  if (loaded_) MarkDutyPaymentPrinted({AppNo, SendDateTime, RCVRefNo, DatabaseName});
}

}  // namespace vyr
