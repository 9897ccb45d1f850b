// 工具 › 匯出 / 匯入特製資料... › 匯出Harnel SO 資料檔 (and its twin of the
// top-level menu) and 工具 › 其他... › 查詢海運訂艙單回覆: the shipping
// line's manifest of the open data file and the partner's booking replies.
#include "edi/partner/ui/ExportHarnelFrm.h"
#include "edi/partner/ui/KZWSOASKFrm.h"
#include "mainwindow/ui/VYRFrm.h"

namespace vyr {

void TVYRFrm::ExportHarnelSOClick() {
  if (!RequireDataFile(true)) return;
  TExportHarnelFrm form(this);
  form.exec();
}

void TVYRFrm::SOBookingConfirmationClick() {
  TKZWSOASKFrm form(this);
  form.exec();
}

}  // namespace vyr
