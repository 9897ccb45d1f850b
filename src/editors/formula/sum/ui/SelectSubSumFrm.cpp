/*
 * Lets the user tick which steps a simple sum performs, starting from values the caller supplies.
 * The constructor keeps a copy of the caller's struct and sets five boxes from it; Result lays the
 * ticks over that copy. RunSelectSubSumForm joins the two and writes back to the caller only after
 * the dialog is accepted. InstallSelectSubSumForm registers that function as the SimpleSumOptions
 * hook.
 */
#include "editors/formula/sum/ui/SelectSubSumFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"

namespace vyr {

namespace {

constexpr int kSimpleSumHelpPage = 1069;

QCheckBox* SumGroupBox(QWidget* parent, const char* name, const char* caption, bool checked) {
  auto* box = new QCheckBox(Caption(caption), parent);
  box->setObjectName(name);
  box->setChecked(checked);
  return box;
}

}  // namespace

TSelectSubSumFrm::TSelectSubSumFrm(const SimpleSumDialog& dialog, QWidget* parent)
    : QDialog(parent), dialog_(dialog) {
  setObjectName("SelectSubSumFrm");
  setWindowTitle(Caption("執行簡易加總"));
  auto* layout = new QVBoxLayout(this);
  reItemNo_ = SumGroupBox(this, "ReItemNoCBox", "重編項次號碼", dialog.ReItemNo);
  reCalculate_ = SumGroupBox(this, "ReCalculateCBox", "重算橫向公式", dialog.ReCalculate);
  sumTotal_ = SumGroupBox(this, "SumTotalCBox", "重算直向加總", dialog.SumTotal);
  reDuty_ = SumGroupBox(this, "ReDutyCBox", "重算參數表數值及稅費", dialog.ReDuty);
  reDistribute_ = SumGroupBox(this, "ReDistributeCBox", "重新分算數值 (如：淨重...)", dialog.ReDistribute);
  for (QCheckBox* box : {reItemNo_, reCalculate_, sumTotal_, reDuty_, reDistribute_}) layout->addWidget(box);
  // For BodyType "P" the last two boxes are greyed but keep their tick, so a ReDuty that comes in
  // true still leaves Result as true.
  const bool packing = dialog.BodyType == "P";
  reDuty_->setEnabled(!packing);
  reDistribute_->setEnabled(!packing);
  auto* buttons = new QHBoxLayout;
  auto* ok = CaptionButton(this, "OkBtn", "執 行 (&O)");
  auto* cancel = CaptionButton(this, "CancelBtn", "取 消 (&X)");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  ok->setDefault(true);
  PrepareForm(this);
}

SimpleSumDialog TSelectSubSumFrm::Result() const {
  // Starting from the copy keeps the fields that have no box, such as BodyType, at the caller's
  // values.
  SimpleSumDialog result = dialog_;
  result.ReItemNo = reItemNo_->isChecked();
  result.ReCalculate = reCalculate_->isChecked();
  result.SumTotal = sumTotal_->isChecked();
  result.ReDuty = reDuty_->isChecked();
  result.ReDistribute = reDistribute_->isChecked();
  return result;
}

void TSelectSubSumFrm::keyPressEvent(QKeyEvent* event) {
  // Only F1 without modifiers is taken. Other keys must reach QDialog, which turns Enter into the
  // default button and Escape into reject.
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    ShowHelpPage(kSimpleSumHelpPage);
    return;
  }
  QDialog::keyPressEvent(event);
}

int RunSelectSubSumForm(SimpleSumDialog& dialog) {
  TSelectSubSumFrm form(dialog, QApplication::activeWindow());
  // Cancel, Escape and the window's close button all end here, with 0 returned and the caller's
  // struct untouched.
  if (form.exec() != QDialog::Accepted) return 0;
  dialog = form.Result();
  return kSimpleSumOK;
}

void InstallSelectSubSumForm() { InstallHook(&SumHooks::SimpleSumOptions, RunSelectSubSumForm); }

}  // namespace vyr
