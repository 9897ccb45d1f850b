// 檔案 › 資料庫匯出至 Excel, 資料庫匯入至 DBD 檔, 系統間客戶資料轉換 and
// Ctrl+Alt+F12: the database tools that work on whole tables.
#include "common/MessageBox.h"
#include "common/text/Wording.h"
#include "dbadmin/ui/CopyRightFrm.h"
#include "dbadmin/ui/DBTable2ExcelFrm.h"
#include "dbadmin/ui/DBase2DBDFrm.h"
#include "dbadmin/ui/JRW2VYRFrm.h"
#include "mainwindow/ui/VYRFrm.h"
#include "refdata/CustomerRules.h"

namespace vyr {

void TVYRFrm::ExcelItemMenuClick() {
  TDBTable2ExcelFrm form(this);
  form.exec();
}

void TVYRFrm::MemuDBase2DBDClick() {
  TDBase2DBDFrm form(this);
  form.exec();
}

// The transfer writes the firm table and the customer list, so it needs the
// right that maintaining customers needs.
void TVYRFrm::TransferCustomerClick() {
  if (!CustomerEditAllowed()) {
    ShowMessageBox(CommandUnavailableText(HandlerCaption("TransferCustomerClick"), true), mtInformation,
                   mbOK);
    return;
  }
  TJRW2VYRFrm form(this);
  form.exec();
}

void TVYRFrm::ConvertTablesToGBClick() {
  TCopyRightFrm form(this);
  form.exec();
}

}  // namespace vyr
