// 編輯 › CTCOL 提單資料 and CTSOD 託運資料: the partner system's air waybill
// and shipping order data, each in its own modal form.
#include "edi/partner/ui/VrundCTCOLFrm.h"
#include "edi/partner/ui/VrundCTSODFrm.h"
#include "mainwindow/ui/VYRFrm.h"

namespace vyr {

void TVYRFrm::CTCOLMenuItemClick() {
  TVrundCTCOLFrm form(this);
  form.exec();
}

void TVYRFrm::CTSODMenuItemClick() {
  TVrundCTSODFrm form(this);
  form.exec();
}

}  // namespace vyr
