/*
 * Shows the choice that PrepareDirectSending worked out and, on OK, hands the same choice with the
 * selected index to ConfirmDirectSending. OpenEditorsEDICommand decides by a setting whether this
 * dialog or the logic check opens.
 */
#include "edi/flat/ui/DoToEDIFrm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/flat/ui/LogicalCheckFrm.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

TDoToEDIFrm::TDoToEDIFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("DoToEDIFrm");
  setWindowTitle(Caption("傳送 EDI 通關資料"));
  // Fetched before the widgets are made, because the labels, the list and the folder or box
  // wording are taken from it. It stays a member since OK needs it again.
  choice_ = PrepareDirectSending();
  auto* layout = new QVBoxLayout(this);
  FileNameLabel = new QLabel(Caption("資料檔名稱：") + QtFromBig5(choice_.FileName), this);
  FileNameLabel->setObjectName("FileNameLabel");
  CustomerLabel = new QLabel(Caption("進出口商名稱：") + QtFromBig5(choice_.Customer), this);
  CustomerLabel->setObjectName("CustomerLabel");
  EDIPathLabel = new QLabel(Caption(choice_.BoxMode ? "EDI 箱號：" : "請選擇 EDI 系統資料夾："), this);
  EDIPathLabel->setObjectName("EDIPathLabel");
  EDIPathCBox = new QComboBox(this);
  EDIPathCBox->setObjectName("EDIPathCBox");
  for (const std::string& entry : choice_.Entries) EDIPathCBox->addItem(QtFromBig5(entry));
  // Set after the entries are in; an index outside the list would leave nothing selected.
  EDIPathCBox->setCurrentIndex(choice_.Index);
  for (QWidget* w : std::initializer_list<QWidget*>{FileNameLabel, CustomerLabel, EDIPathLabel, EDIPathCBox})
    layout->addWidget(w);
  auto* buttons = new QHBoxLayout;
  OkBtn = CaptionButton(this, "OkBtn", "確   定  (&O)");
  CancelBtn = CaptionButton(this, "CancelBtn", "取   消  (&X)");
  buttons->addStretch();
  buttons->addWidget(OkBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  // OK does not accept directly, so that OkBtnClick can keep the dialog open.
  connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TDoToEDIFrm::OkBtnClick() {
  // The index is that of choice_.Entries, as the list was filled in the same order; it is -1 when
  // nothing is selected. A refusal leaves the dialog open for another choice.
  if (ConfirmDirectSending(choice_, EDIPathCBox->currentIndex())) accept();
}

void OpenEditorsEDICommand() {
  if (Global.Settings.On("F5_DoToEDI")) {
    TDoToEDIFrm form;
    form.exec();
    return;
  }
  TLogicalCheckFrm check;
  check.exec();
}

void TDoToEDIFrm::keyPressEvent(QKeyEvent* event) {
  // Keys the help does not take go on to QDialog, which handles Enter and Esc.
  if (!ShowHelpOnF1(this, event, 1073)) QDialog::keyPressEvent(event);
}

}  // namespace vyr
