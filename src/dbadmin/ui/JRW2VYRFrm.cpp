/*
 * Lets the user pick one of four transfer directions and runs it through RunCustomerTransfer. The
 * position of the checked radio button is all that is passed on, cast to the direction
 * enumeration. The buttons and the form-wide key hook end in the same two handlers, so mouse and
 * keyboard behave alike. The result brings back its own message, and two flags that pick the icon
 * of the box.
 */
#include "dbadmin/ui/JRW2VYRFrm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/FormKeyPreview.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "dbadmin/customers/CustomerTransfer.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

namespace {

constexpr int kCustomerTransferHelp = 1204;

}  // namespace

TJRW2VYRFrm::TJRW2VYRFrm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("JRW2VYRFrm"));
  setWindowTitle(Caption("系統間客戶資料互轉"));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(Caption("系統間客戶資料轉換"), this);
  title->setObjectName(QStringLiteral("TitleLabel"));
  title->setAlignment(Qt::AlignCenter);
  QFont big = title->font();
  // The product is taken before the division, so a 9 point font gives 27 / 2 = 13 points.
  big.setPointSize(big.pointSize() * 3 / 2);
  big.setBold(true);
  title->setFont(big);
  layout->addWidget(title);
  auto* group = new QGroupBox(this);
  group->setObjectName(QStringLiteral("ExecRGroup"));
  auto* items = new QVBoxLayout(group);
  // The order must follow CustomerTransferDirection, because ExecBtnClick casts the position to
  // it: the third caption has index 2 and runs direction 2.
  static const char* const kItems[] = {
      "VYR 的國內廠商資料轉至檔案管理員", "VYR 檔案管理員的客戶名單轉至國內廠商資料",
      "JRW 的客戶資料轉至 VYR 的國內廠商資料", "VYR 的國內廠商資料轉至 JRW 的客戶資料"};
  for (int i = 0; i < 4; ++i) {
    ExecItems[i] = new QRadioButton(Caption(kItems[i]), group);
    ExecItems[i]->setObjectName(QStringLiteral("ExecRGroupItem%1").arg(i));
    items->addWidget(ExecItems[i]);
  }
  // The radio buttons share one parent and so exclude each other; with one checked from the start,
  // a choice is there when Enter is pressed at once.
  ExecItems[0]->setChecked(true);
  layout->addWidget(group);
  auto* buttons = new QHBoxLayout;
  ExecBtn = new QPushButton(Caption("執  行 (&O)"), this);
  ExecBtn->setObjectName(QStringLiteral("ExecBtn"));
  ExitBtn = new QPushButton(Caption("離  開 (&X)"), this);
  ExitBtn->setObjectName(QStringLiteral("ExitBtn"));
  buttons->addStretch();
  buttons->addWidget(ExecBtn);
  buttons->addWidget(ExitBtn);
  layout->addLayout(buttons);
  connect(ExecBtn, &QPushButton::clicked, this, &TJRW2VYRFrm::ExecBtnClick);
  connect(ExitBtn, &QPushButton::clicked, this, &TJRW2VYRFrm::ExitBtnClick);
  PrepareForm(this);
  // The form sees its keys before its controls do: Enter runs the chosen
  // direction wherever the focus is.
  PreviewFormKeys(this, [this](QKeyEvent* key) {
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: ExecBtnClick(); return true;
      case Qt::Key_Escape: ExitBtnClick(); return true;
      case Qt::Key_F1: {
        THelpFrm help(this);
        help.HelpNo = kCustomerTransferHelp;
        help.exec();
        return true;
      }
      default: return false;
    }
  });
}

void TJRW2VYRFrm::ExecBtnClick() {
  int chosen = 0;
  for (int i = 0; i < 4; ++i)
    if (ExecItems[i]->isChecked()) chosen = i;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const CustomerTransferResult result = RunCustomerTransfer(static_cast<CustomerTransferDirection>(chosen));
  QApplication::restoreOverrideCursor();
  // Done is tested first, so NoJRW matters only for a transfer that was not done: it turns the
  // error icon into a warning.
  ShowMessageBox(result.Message, result.Done ? mtInformation : result.NoJRW ? mtWarning : mtError, mbOK);
}

void TJRW2VYRFrm::ExitBtnClick() { reject(); }

}  // namespace vyr
