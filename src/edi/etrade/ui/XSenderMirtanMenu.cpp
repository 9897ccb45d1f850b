// The sender's Mirtan menu: the broker's and the customer's policy data
// are checked and sent as the proposal is, in their own data mode.
#include <QMenu>
#include <QMenuBar>

#include "common/Global.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/etrade/ui/XSenderFrm.h"

namespace vyr {

void TXSenderFrm::AddKOVAMenu(QMenuBar* menus) {
  QMenu* kova = menus->addMenu(Caption("Mirtan保單"));
  kova->setObjectName("KOVAMenuItem");
  const struct {
    const char* Name;
    const char* Text;
    int Mode;
    bool Send;
  } kMirtanItems[] = {
      {"CheckBrokerMenuItem", "檢查報關行資料", 1, false},
      {"SendBrokerMenuItem", "傳送報關行資料", 1, true},
      {"CheckCustomerMenuItem", "檢查客戶資料", 2, false},
      {"SendCustomerMenuItem", "傳送客戶資料", 2, true},
  };
  for (const auto& entry : kMirtanItems) {
    QAction* item = kova->addAction(Caption(entry.Text));
    item->setObjectName(entry.Name);
    connect(item, &QAction::triggered, this,
            [this, mode = entry.Mode, send = entry.Send] { RunKOVA(mode, send); });
  }
  kova->menuAction()->setVisible(false);
}

void TXSenderFrm::RunKOVA(int dataMode, bool send) {
  Global.KOVADataMode = dataMode;
  try {
    if (send)
      SenderBtnClick(false);
    else
      LogicalCheckBtnClick();
  } catch (...) {
    Global.KOVADataMode = 0;
    throw;
  }
  Global.KOVADataMode = 0;
}

}  // namespace vyr
