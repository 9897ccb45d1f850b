/*
 * Builds a modal dialog that gathers a find-and-replace request for a column and hands it back
 * only once it has passed its checks. RunBodyReplaceDataForm copies the caller's request into
 * Result and runs the dialog; OKBtnClick then overwrites Result from the controls, and an accepted
 * dialog has Result copied back. Text is turned from Qt strings into Big5 on its way into Result.
 */
#include "editors/bodytools/ui/BodyReplaceDataFrm.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/bodytools/ParameterDialogChecks.h"
#include "editors/bodytools/ui/ParameterDialogWidgets.h"
#include "platform/text/render/QtText.h"

namespace vyr {

TBodyReplaceDataFrm::TBodyReplaceDataFrm(bool blockMarked, QWidget* parent) : QDialog(parent) {
  setObjectName("BodyReplaceDataFrm");
  setWindowTitle(QString::fromUtf8("取代欄位資料"));
  auto* layout = new QVBoxLayout(this);
  auto* texts = new QGridLayout;
  searchEdit_ = ParamDlgEdit(this, "DataSearchEdit");
  replaceEdit_ = ParamDlgEdit(this, "DataReplaceEdit");
  texts->addWidget(ParamDlgLabel(this, "尋找字串"), 0, 0);
  texts->addWidget(searchEdit_, 0, 1);
  texts->addWidget(ParamDlgLabel(this, "取代字串"), 1, 0);
  texts->addWidget(replaceEdit_, 1, 1);
  layout->addLayout(texts);
  firstBtn_ = ParamDlgRadio(this, "從第一行資料開始", "FirstRBtn", true);
  cursorBtn_ = ParamDlgRadio(this, "只取代游標所在位置以下(含)的資料", "CursorRBtn");
  blockBtn_ = ParamDlgRadio(this, "只取代區段內的資料", "BlockRBtn");
  // With no block marked this choice is greyed, so the user can't pick a scope that has no rows.
  blockBtn_->setEnabled(blockMarked);
  itemNoBtn_ = ParamDlgRadio(this, "按項次號碼填入 (如：1,3,5-10)", "ItemNoRBtn");
  itemNoEdit_ = ParamDlgEdit(this, "ItemNoEdit");
  codeBtn_ = ParamDlgRadio(this, "縮減稅則號別的長度，為     字", "CCCodeRBtn");
  codeLengthEdit_ = ParamDlgEdit(this, "CCCodeLenEdit");
  codeBox_ = ParamDlgCheck(this, "不含 . 及 - 符號", "CCCodeCBox");
  // All five radios are handed the dialog as parent, and Qt keeps radios of one parent exclusive,
  // so splitting them over several rows still leaves a single choice.
  for (QRadioButton* button : {firstBtn_, cursorBtn_, blockBtn_}) layout->addWidget(button);
  auto* items = new QHBoxLayout;
  items->addWidget(itemNoBtn_);
  items->addWidget(itemNoEdit_);
  layout->addLayout(items);
  auto* codes = new QHBoxLayout;
  codes->addWidget(codeBtn_);
  codes->addWidget(codeLengthEdit_);
  codes->addWidget(codeBox_);
  layout->addLayout(codes);
  auto* buttons = new QHBoxLayout;
  auto* ok = ParamDlgButton(this, "確 定(&O)", "OKBtn");
  auto* cancel = ParamDlgButton(this, "取 消(&X)", "CancelBtn");
  ok->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &TBodyReplaceDataFrm::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);
}

void TBodyReplaceDataFrm::OKBtnClick() {
  // The order must follow ReplaceScope, whose values are taken to start at 1: cursorBtn_ at index
  // 1 becomes scope 2, codeBtn_ at index 4 becomes scope 5.
  const QRadioButton* scopes[] = {firstBtn_, cursorBtn_, blockBtn_, itemNoBtn_, codeBtn_};
  for (int scope = 0; scope < 5; ++scope)
    if (scopes[scope]->isChecked()) Result.Scope = static_cast<ReplaceScope>(scope + 1);
  Result.Find = Big5FromQt(searchEdit_->text());
  Result.ReplaceWith = Big5FromQt(replaceEdit_->text());
  Result.ItemList = Big5FromQt(itemNoEdit_->text());
  Result.WithoutPunctuation = codeBox_->isChecked();
  // A message leaves the dialog open; Result is already changed by then, but the next OK fills it
  // from the controls again.
  const std::string message = TakeReplaceRequest(Result, Big5FromQt(codeLengthEdit_->text()));
  if (!message.empty()) {
    ShowMessageBox(message, mtWarning, mbOK);
    return;
  }
  if (Result.Scope != ReplaceScope::ShortenTariffCode) {
    const std::string question = BlankReplacementQuestion(Result.ReplaceWith);
    // Any answer but Yes goes back to the dialog with the texts still in place.
    if (!question.empty() && ShowMessageBox(question, mtInformation, mbYes | mbNo) != mrYes) return;
  }
  accept();
}

void TBodyReplaceDataFrm::keyPressEvent(QKeyEvent* event) {
  if (!OpenParamHelpOnF1(event, this, 1036)) QDialog::keyPressEvent(event);
}

// On cancel dialog.Request is left as it was.
int RunBodyReplaceDataForm(BodyReplaceDialog& dialog) {
  TBodyReplaceDataFrm form(dialog.BlockMarked, QApplication::activeWindow());
  form.Result = dialog.Request;
  if (form.exec() != QDialog::Accepted) return kDialogCancel;
  dialog.Request = form.Result;
  return kDialogOK;
}

}  // namespace vyr
