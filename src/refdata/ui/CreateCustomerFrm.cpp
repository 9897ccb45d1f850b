/*
 * Asks how many bytes of a name or code are to become a short name, and changes no data itself.
 * OKBtnClick checks the typed number and puts the answers into the public members, which the
 * caller reads after exec() has returned Accepted.
 */
#include "refdata/ui/CreateCustomerFrm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/text/render/QtText.h"
#include "refdata/CustomerRules.h"

namespace vyr {

TCreateCustomerFrm::TCreateCustomerFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("CreateCustomerFrm");
  setWindowTitle(Caption("產生客戶簡稱"));
  auto* layout = new QVBoxLayout(this);
  HelpMemo = new QPlainTextEdit(this);
  HelpMemo->setObjectName("HelpMemo");
  HelpMemo->setReadOnly(true);
  HelpMemo->setPlainText(
      Caption("這個視窗的功能是取 [中文名稱] 欄\n的前幾個字至空白的 [客戶簡稱] 欄。\n\n"
              "    請在下面的資料框輸入字數。\n     ( 一個中文字的字數為 2 )"));
  layout->addWidget(HelpMemo);
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(Caption("字數"), this);
  label->setObjectName("ByteLabel");
  ByteEdit = new QLineEdit(this);
  ByteEdit->setObjectName("ByteEdit");
  label->setBuddy(ByteEdit);
  FromCodeCBox = new QCheckBox(Caption("從公司代碼欄轉入"), this);
  FromCodeCBox->setObjectName("FromCodeCBox");
  row->addWidget(label);
  row->addWidget(ByteEdit);
  row->addWidget(FromCodeCBox);
  layout->addLayout(row);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OKBtn = CaptionButton(this, "OKBtn", "確 定 (&O)");
  CancelBtn = CaptionButton(this, "CancelBtn", "取 消 (&X)", false);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, &TCreateCustomerFrm::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);
}

// The members are written only after the check has passed, so a wrong entry leaves them as they
// were and the dialog open for another try.
void TCreateCustomerFrm::OKBtnClick() {
  int length = 0;
  // The check returns an empty message for a usable entry and passes the number back through
  // length. The length counts a Chinese character as 2, as the help text says, so 8 asks for four
  // of them.
  const std::string message = CheckShortNameLength(Big5FromQt(ByteEdit->text()), length);
  if (!message.empty()) {
    ShowMessageBox(message, mtWarning, mbOK);
    return;
  }
  ShortNameLength = length;
  FromCode = FromCodeCBox->isChecked();
  accept();
}

}  // namespace vyr
