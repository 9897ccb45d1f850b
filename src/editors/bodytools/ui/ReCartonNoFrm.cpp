/*
 * Collects the start values and options for renumbering cartons, without renumbering anything
 * itself. The constructor sets the defaults, and OKBtnClick moves the controls into Result,
 * letting TakeRenumberStarts check the three start numbers. The dialog closes only when that check
 * returns no message, and RunReCartonNoForm then copies Result to the caller.
 */
#include "editors/bodytools/ui/ReCartonNoFrm.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/bodytools/ParameterDialogChecks.h"
#include "editors/bodytools/ui/ParameterDialogWidgets.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

TReCartonNoFrm::TReCartonNoFrm(bool blockMarked, QWidget* parent) : QDialog(parent) {
  setObjectName("ReCartonNoFrm");
  setWindowTitle(QString::fromUtf8("設定重編箱號的起始值"));
  // The flag is kept in Result because OKBtnClick tests it and because the whole struct later
  // replaces the caller's. Left out, the caller's own flag would be lost on OK.
  Result.BlockMarked = blockMarked;
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  noEdit_ = ParamDlgEdit(this, "NoEdit", "1");
  diffSetBox_ = ParamDlgCheck(this, "不同箱號表示式時則分開算", "DiffSetCBox", true);
  startEdit_ = ParamDlgEdit(this, "StartEdit", "1");
  breakNoBox_ = ParamDlgCheck(this, "箱號有 '/NO' 時則分開算", "BreakNoCBox", true);
  breakNoEdit_ = ParamDlgEdit(this, "BreakNoEdit", "1");
  // With a marked block the box starts checked and can be cleared. Without one it is unchecked and
  // disabled.
  markOnlyBox_ = ParamDlgCheck(this, "只作區段內的資料", "MarkOnlyCBox", blockMarked);
  markOnlyBox_->setEnabled(blockMarked);
  prefixBox_ = ParamDlgCheck(this, "只作固定前/後識別符號的箱號", "PrefixCBox");
  prefixEdit_ = ParamDlgEdit(this, "PrefixEdit");
  tailerEdit_ = ParamDlgEdit(this, "TailerEdit");
  grid->addWidget(ParamDlgLabel(this, "箱號的起始值："), 0, 0);
  grid->addWidget(noEdit_, 0, 1);
  grid->addWidget(diffSetBox_, 1, 0, 1, 2);
  grid->addWidget(ParamDlgLabel(this, "分開算時的箱號起始值："), 2, 0);
  grid->addWidget(startEdit_, 2, 1);
  grid->addWidget(breakNoBox_, 3, 0);
  grid->addWidget(breakNoEdit_, 3, 1);
  grid->addWidget(markOnlyBox_, 4, 0, 1, 2);
  grid->addWidget(prefixBox_, 5, 0, 1, 2);
  grid->addWidget(ParamDlgLabel(this, "前置碼："), 6, 0);
  grid->addWidget(prefixEdit_, 6, 1);
  grid->addWidget(ParamDlgLabel(this, "後置碼："), 7, 0);
  grid->addWidget(tailerEdit_, 7, 1);
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  auto* ok = ParamDlgButton(this, "確 定(&O)", "OKBtn");
  auto* cancel = ParamDlgButton(this, "取 消(&X)", "CancelBtn");
  // ParamDlgButton turns auto-default off, so OK must be made the default for Enter in an edit to
  // press it.
  ok->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &TReCartonNoFrm::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);
}

void TReCartonNoFrm::OKBtnClick() {
  // Both restart flags go into Result before the check below, which receives Result along with the
  // texts.
  Result.RestartOnNewExpression = diffSetBox_->isChecked();
  Result.RestartAtNo = breakNoBox_->isChecked();
  int badField = -1;
  // The order of these texts must match the edits array below, since badField indexes it: 0 is
  // noEdit_, 1 is startEdit_ and 2 is breakNoEdit_.
  const RenumberTexts texts{Big5FromQt(noEdit_->text()), Big5FromQt(startEdit_->text()),
                            Big5FromQt(breakNoEdit_->text())};
  const std::string message = TakeRenumberStarts(Result, texts, badField);
  if (!message.empty()) {
    ShowMessageBox(message, mtError, mbOK);
    QLineEdit* edits[] = {noEdit_, startEdit_, breakNoEdit_};
    // The focus goes to the rejected number and the dialog stays open, with the remaining options
    // not yet taken over.
    edits[badField]->setFocus();
    return;
  }
  // The block limit holds only if a block was marked, whatever the box says.
  Result.BlockOnly = Result.BlockMarked && markOnlyBox_->isChecked();
  Result.FixedAffixesOnly = prefixBox_->isChecked();
  // Both affixes are passed on as typed, even when the box is unchecked. FixedAffixesOnly is what
  // tells the two cases apart.
  Result.Prefix = Big5FromQt(prefixEdit_->text());
  Result.Suffix = Big5FromQt(tailerEdit_->text());
  accept();
}

void TReCartonNoFrm::keyPressEvent(QKeyEvent* event) {
  // Keys other than F1 must reach QDialog, which handles Enter and Escape.
  if (!OpenParamHelpOnF1(event, this, 1056)) QDialog::keyPressEvent(event);
}

int RunReCartonNoForm(RenumberCartonsDialog& dialog) {
  TReCartonNoFrm form(dialog.BlockMarked, QApplication::activeWindow());
  if (form.exec() != QDialog::Accepted) return kDialogCancel;
  // The whole struct is copied, so each field of the caller's dialog takes the form's value.
  // Cancel returns earlier and changes nothing.
  dialog = form.Result;
  return kDialogOK;
}

}  // namespace vyr
