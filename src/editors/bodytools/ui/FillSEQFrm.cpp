/*
 * Collects the settings for filling a column with a running series: start, end, step, identifier
 * and starting place. RunFillSEQForm puts the caller's dialog into Result, runs the window and
 * copies Result back on OK. OKBtnClick first lets TakeFillSequence check the typed texts against
 * Result, then adds the choices from the buttons and boxes itself.
 */
#include "editors/bodytools/ui/FillSEQFrm.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/bodytools/ParameterDialogChecks.h"
#include "editors/bodytools/ui/ParameterDialogWidgets.h"
#include "platform/text/render/QtText.h"

namespace vyr {

TFillSEQFrm::TFillSEQFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("FillSEQFrm");
  setWindowTitle(QString::fromUtf8("產生連續數值"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  startEdit_ = ParamDlgEdit(this, "StartNoEdit");
  endEdit_ = ParamDlgEdit(this, "EndNoEdit");
  plusEdit_ = ParamDlgEdit(this, "PlusNoEdit");
  idCodeEdit_ = ParamDlgEdit(this, "IDCodeEdit");
  idBefore_ = ParamDlgRadio(this, "前置", "IDCode1RBtn");
  idAfter_ = ParamDlgRadio(this, "後置", "IDCode2RBtn");
  auto* idRow = new QHBoxLayout;
  idRow->addWidget(idCodeEdit_);
  idRow->addWidget(idBefore_);
  idRow->addWidget(idAfter_);
  startPosBox_ = new QComboBox(this);
  startPosBox_->setObjectName("StartPosCBox");
  // The index in this list is what OKBtnClick stores as StartPosition, and SeriesStart is cast to
  // it below, so the order must match that enum.
  for (const char* item : {"從檔頭開始", "從游標處開始", "從檔尾開始", "只填區段頭至區段尾"})
    startPosBox_->addItem(QString::fromUtf8(item));
  startPosBox_->setCurrentIndex(static_cast<int>(SeriesStart::AfterLastRow));
  form->addRow(ParamDlgLabel(this, "起始數值："), startEdit_);
  form->addRow(ParamDlgLabel(this, "截止數值："), endEdit_);
  form->addRow(ParamDlgLabel(this, "間隔數值："), plusEdit_);
  form->addRow(ParamDlgLabel(this, "識別符號："), idRow);
  form->addRow(ParamDlgLabel(this, "開始位置："), startPosBox_);
  layout->addLayout(form);
  leadingBox_ = ParamDlgCheck(this, "補前置零", "Leading0CBox");
  tailerBox_ = ParamDlgCheck(this, "小數位補齊", "Tailer0CBox");
  overwriteBox_ = ParamDlgCheck(this, "用覆蓋的方式，覆蓋區則對齊項次號碼", "OverwriteCBox");
  for (QCheckBox* box : {leadingBox_, tailerBox_, overwriteBox_}) layout->addWidget(box);
  auto* buttons = new QHBoxLayout;
  auto* ok = ParamDlgButton(this, "確 定(&O)", "OKBtn");
  auto* cancel = ParamDlgButton(this, "取 消(&X)", "CancelBtn");
  ok->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(idCodeEdit_, &QLineEdit::editingFinished, this, &TFillSEQFrm::IDCodeEditExit);
  connect(ok, &QPushButton::clicked, this, &TFillSEQFrm::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);
}

// An identifier needs a side: without a choice it goes after the value. A side already chosen
// stands, and a text of blanks counts as no identifier.
void TFillSEQFrm::IDCodeEditExit() {
  if (!idCodeEdit_->text().trimmed().isEmpty() && !idBefore_->isChecked() && !idAfter_->isChecked())
    idAfter_->setChecked(true);
}

void TFillSEQFrm::OKBtnClick() {
  // OK by its shortcut can come while the edit still has the focus, before its exit has run.
  IDCodeEditExit();
  int badField = -1;
  const FillSequenceTexts texts{Big5FromQt(idCodeEdit_->text()), Big5FromQt(startEdit_->text()),
                                Big5FromQt(endEdit_->text()), Big5FromQt(plusEdit_->text())};
  const std::string message = TakeFillSequence(Result, texts, badField);
  if (!message.empty()) {
    ShowMessageBox(message, mtError, mbOK);
    // badField is an index into this array: 0 start, 1 end, 2 step. The order must match what
    // TakeFillSequence reports, and each message must come with such an index.
    QLineEdit* edits[] = {startEdit_, endEdit_, plusEdit_};
    edits[badField]->setFocus();
    return;
  }
  // 1 puts the identifier before the value, 2 after it, and 0 means neither side was chosen.
  Result.IdPosition = idBefore_->isChecked() ? 1 : idAfter_->isChecked() ? 2 : 0;
  Result.StartPosition = startPosBox_->currentIndex();
  Result.LeadingZeros = leadingBox_->isChecked();
  Result.TrailingZeros = tailerBox_->isChecked();
  Result.Overwrite = overwriteBox_->isChecked();
  accept();
}

void TFillSEQFrm::keyPressEvent(QKeyEvent* event) {
  // Keys the help call does not take go on to QDialog, which handles Enter and Escape.
  if (!OpenParamHelpOnF1(event, this, 1055)) QDialog::keyPressEvent(event);
}

int RunFillSEQForm(FillSequenceDialog& dialog) {
  TFillSEQFrm form(QApplication::activeWindow());
  // Starting from the caller's copy keeps the values that OK does not set.
  form.Result = dialog;
  if (form.exec() != QDialog::Accepted) return kDialogCancel;
  dialog = form.Result;
  return kDialogOK;
}

}  // namespace vyr
