// 工具 › 匯出 / 匯入特製資料... (and its twin 匯出匯入): the shipping
// instructions in the 95A and EDI 304 formats, which need the open data file,
// and the two forwarders' SO files.
#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/text/Wording.h"
#include "edi/partner/ui/ExportEDI304Form.h"
#include "edi/partner/ui/ExportSO95AForm.h"
#include "edi/partner/ui/SendOutSOFrm.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

bool ShippingInstructionFileLoaded() {
  if (!Global.MasterFormFile.empty() && !Global.OpenDataName.empty()) return true;
  ShowMessageBox(LocalizeWording("請先載入表單及資料檔 !"_b5), mtInformation, mbOK);
  return false;
}

}  // namespace

void TVYRFrm::Export95aMenuItemClick() {
  if (!ShippingInstructionFileLoaded()) return;
  TExportSO95AForm form(this);
  form.exec();
}

void TVYRFrm::ExportEDI304MenuItemClick() {
  if (!ShippingInstructionFileLoaded()) return;
  TExportEDI304Form form(this);
  form.exec();
}

void TVYRFrm::QuenmarSOItemMenuClick() { OpenSendOutSO(this, "Quenmar"); }

void TVYRFrm::VelkorSOItemMenuClick() { OpenSendOutSO(this, "Velkor"); }

}  // namespace vyr
