/*
 * Builds the EDI 304 dialog on its base form and turns the choices made there into one call of
 * ExportEDI304. variant_ ties the steps together: it is the id of the checked radio button and
 * picks the kind used for the stored options, the export, the table editor and the accounts. It
 * starts from the open data file and follows the radio buttons, each click also reloading the
 * check boxes from the options of that kind. An export takes the check boxes as they stand, not
 * the stored options.
 */
#include "edi/partner/ui/ExportEDI304Form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/db/TableRoutines.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/etrade/ui/AccountsFrm.h"
#include "edi/partner/ShippingInstructionExport.h"
#include "edi/partner/WQEDIExport.h"
#include "edi/partner/ui/EditEDITableForm.h"

namespace vyr {

TExportEDI304Form::TExportEDI304Form(QWidget* parent)
    : TShippingInstructionForm(parent, 360, 350, "編 輯(&E)", "匯 出(&O)", "離 開(&X)", "離  開(&X)") {
  setObjectName("ExportEDI304Form");
  setWindowTitle(Caption("匯出 EDI304 資料檔"));
  ShipCORGroup = new QGroupBox(Caption(" 格式 "), this);
  ShipCORGroup->setObjectName("ShipCORGroup");
  lines_ = new QButtonGroup(this);
  auto* items = new QVBoxLayout(ShipCORGroup);
  // The ids run 0, 1, 2 in the order of the list and are used directly as variant_, so reordering
  // the names would pair a button with another line's layout.
  int id = 0;
  for (const char* item : {"Taveno", "Ruvo", "Pemrak"}) {
    auto* button = new QRadioButton(QString::fromLatin1(item), ShipCORGroup);
    items->addWidget(button);
    lines_->addButton(button, id++);
  }
  // The group goes in at position 0 and moves the base form's own entries down by one. The later
  // positions 3 and 4 already count it, so these inserts have to keep their order.
  Options->insertWidget(0, ShipCORGroup);
  EnglishOnlyCBox = new QCheckBox(Caption("只匯英文"), this);
  EnglishOnlyCBox->setObjectName("EnglishOnlyCBox");
  Options->insertWidget(3, EnglishOnlyCBox);
  auto* sendRow = new QHBoxLayout;
  SendToFTPeMailCBox = new QCheckBox(Caption("用FTP/eMail傳出"), this);
  SendToFTPeMailCBox->setObjectName("SendToFTPeMailCBox");
  SetSeaCargoIDSBtn = new QToolButton(this);
  SetSeaCargoIDSBtn->setObjectName("SetSeaCargoIDSBtn");
  SetSeaCargoIDSBtn->setText("...");
  SetSeaCargoIDSBtn->setToolTip(Caption("設定帳號及密碼"));
  sendRow->addWidget(SendToFTPeMailCBox);
  sendRow->addWidget(SetSeaCargoIDSBtn);
  sendRow->addStretch(1);
  Options->insertLayout(4, sendRow);

  // The data file decides which line is preselected. Checking a button from code does not emit
  // idClicked, so ShipCORGroupClick is called by hand to fill the check boxes for that line.
  variant_ = EDI304VariantOfOpenFile();
  lines_->button(variant_)->setChecked(true);
  ShipCORGroupClick();
  // Without the Ruvo layout only Taveno is offered; a Ruvo data file still
  // runs its own layout and so reports it missing.
  if (!DbTableExists("EDI304Ruvo")) ShipCORGroup->hide();

  connect(lines_, &QButtonGroup::idClicked, this, [this] { ShipCORGroupClick(); });
  connect(ExportBitBtn, &QPushButton::clicked, this, [this] { ExportBitBtnClick(); });
  connect(EditBitBtn, &QPushButton::clicked, this, [this] { EditBitBtnClick(); });
  connect(SetSeaCargoIDSBtn, &QToolButton::clicked, this, [this] { SetSeaCargoIDSBtnClick(); });
}

void TExportEDI304Form::ShipCORGroupClick() {
  // checkedId() is -1 when no button is checked; max turns that into 0, the first line.
  variant_ = std::max(0, lines_->checkedId());
  const EDI304Options options = ReadEDI304Options(EDI304Kind(variant_));
  EnglishOnlyCBox->setChecked(options.EnglishOnly);
  UppercaseCBox->setChecked(options.UpperCase);
  SendToFTPeMailCBox->setChecked(options.Send);
}

void TExportEDI304Form::ExportBitBtnClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ShowLog();
  // One moment serves both the time stamp kept in timeStamp_ and the export itself, so the two
  // cannot differ by a second.
  const TDateTime moment = Now();
  timeStamp_ = WQEDITimeStamp(moment);
  EDI304Options options;
  options.EnglishOnly = EnglishOnlyCBox->isChecked();
  options.UpperCase = UppercaseCBox->isChecked();
  options.Send = SendToFTPeMailCBox->isChecked();
  const ShippingInstructionResult result =
      ExportEDI304(variant_, MessageFunctionOfChoice(MessageChoice()), options, moment);
  ShowResult(result.Messages);
  QApplication::restoreOverrideCursor();
}

// Edits the conversion table of the line chosen now; for anyone but a supervisor the click does
// nothing.
void TExportEDI304Form::EditBitBtnClick() {
  if (!Global.Supervisor) return;
  const ShippingInstructionKind& kind = EDI304Kind(variant_);
  OpenEDITableEditorTitled(this, kind.Table, kind.EditorTitle);
}

void TExportEDI304Form::SetSeaCargoIDSBtnClick() {
  hide();
  {
    TSetXUVCFTPIDFrm form(parentWidget());
    if (form.OpenVANAccounts(EDI304Kind(variant_).Van)) form.exec();
  }
  show();
}

}  // namespace vyr
