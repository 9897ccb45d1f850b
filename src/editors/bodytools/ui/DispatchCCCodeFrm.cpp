/*
 * Applies one tariff code to a typed range of items in the caller's body data set. The code can be
 * typed or picked in a second window; both ways end in the same edit, and OKBtnClick normalizes
 * its text before passing it on with the range. Each OK changes the body straight away and doesn't
 * close the dialog.
 */
#include "editors/bodytools/ui/DispatchCCCodeFrm.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/forms/ui/PrepareForm.h"
#include "common/text/CodeTexts.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/bodytools/DetailTariffCodes.h"
#include "platform/text/render/QtText.h"
#include "refdata/ui/SetCCCodeFrm.h"

namespace vyr {

// Keeps the caller's pointer without owning it, so the data set must outlive the dialog. It may be
// null, in which case OK does nothing.
TDispatchCCCodeFrm::TDispatchCCCodeFrm(DataSet* body, QWidget* parent) : QDialog(parent), body_(body) {
  setObjectName("DispatchCCCodeFrm");
  setWindowTitle(QString::fromUtf8("設定報單細項稅則"));
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QFormLayout;
  rangeEdit_ = new QLineEdit(this);
  rangeEdit_->setObjectName("RangeEdit");
  fields->addRow(QString::fromUtf8("請輸入欲設定的範圍：如 (1-5,7,9)"), rangeEdit_);
  auto* codeRow = new QHBoxLayout;
  codeEdit_ = new QLineEdit(this);
  codeEdit_->setObjectName("CCCodeEdit");
  auto* pick = new QPushButton(QStringLiteral("..."), this);
  pick->setObjectName("SelectCCCodeBtn");
  pick->setToolTip(QString::fromUtf8("選取稅則號別"));
  codeRow->addWidget(codeEdit_);
  codeRow->addWidget(pick);
  fields->addRow(QString::fromUtf8("稅則號別"), codeRow);
  layout->addLayout(fields);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QString::fromUtf8("確 定(&O)"), this);
  ok->setObjectName("OKBtn");
  auto* close = new QPushButton(QString::fromUtf8("離 開(&X)"), this);
  close->setObjectName("CancelBtn");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TDispatchCCCodeFrm::OKBtnClick);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(pick, &QPushButton::clicked, this, &TDispatchCCCodeFrm::SelectCCCodeBtnClick);
  PrepareForm(this);
}

// Opens the picker on the code already typed, normalized first as its key value. Cancelling leaves
// the edit as it was.
void TDispatchCCCodeFrm::SelectCCCodeBtnClick() {
  TSetCCCodeFrm picker(this);
  picker.KeyFieldName = "CCCode";
  picker.KeyValue = NormalizeTariffCode(Big5FromQt(codeEdit_->text()));
  picker.PickMode = 1;
  if (picker.exec() != QDialog::Accepted) return;
  // The edit shows the formatted code; OKBtnClick normalizes it again, so the display form never
  // reaches the body directly.
  codeEdit_->setText(QtFromBig5(FormatCCCCode(picker.KeyValue)));
}

void TDispatchCCCodeFrm::OKBtnClick() {
  if (body_ == nullptr) return;
  const std::string code = NormalizeTariffCode(Big5FromQt(codeEdit_->text()));
  SetDetailTariffCodes(*body_, Big5FromQt(rangeEdit_->text()), code);
}

// Returns kDialogOK however the window was closed, so the code doesn't tell whether a range was
// set. Closing it undoes nothing that an earlier OK applied.
int RunDispatchCCCodeForm(DetailTariffDialog& dialog) {
  TDispatchCCCodeFrm form(dialog.BodyTable, QApplication::activeWindow());
  form.exec();
  return kDialogOK;
}

}  // namespace vyr
