/*
 * Exports the open data file as a 95A shipping instruction, using the message choice and uppercase
 * box of the base form. There is a single layout, so SI95AKind supplies the table and title for
 * the editor without any selection.
 */
#include "edi/partner/ui/ExportSO95AForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

#include "common/Global.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/partner/ShippingInstructionExport.h"
#include "edi/partner/WQEDIExport.h"
#include "edi/partner/ui/EditEDITableForm.h"

namespace vyr {

TExportSO95AForm::TExportSO95AForm(QWidget* parent)
    : TShippingInstructionForm(parent, 310, 330, "編 輯", "匯 出", "離 開", "離  開") {
  setObjectName("ExportSO95AForm");
  setWindowTitle(Caption("匯出95A格式"));
  connect(ExportBitBtn, &QPushButton::clicked, this, [this] { ExportBitBtnClick(); });
  connect(EditBitBtn, &QPushButton::clicked, this, [this] { EditBitBtnClick(); });
}

void TExportSO95AForm::ExportBitBtnClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ShowLog();
  // Taken once, so that the kept time stamp and the export carry the same time.
  const TDateTime moment = Now();
  timeStamp_ = WQEDITimeStamp(moment);
  const ShippingInstructionResult result =
      ExportSI95A(MessageFunctionOfChoice(MessageChoice()), UppercaseCBox->isChecked(), moment);
  ShowResult(result.Messages);
  QApplication::restoreOverrideCursor();
}

// Does nothing unless the user is a supervisor.
void TExportSO95AForm::EditBitBtnClick() {
  if (!Global.Supervisor) return;
  OpenEDITableEditorTitled(this, SI95AKind().Table, SI95AKind().EditorTitle);
}

}  // namespace vyr
