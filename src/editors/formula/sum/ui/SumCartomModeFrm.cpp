/*
 * Asks how cartons are to be counted and hands the answers back through the caller's struct. The
 * constructor sets two radio buttons and two check boxes from the struct, and Result reads them
 * into a new one. RunSumCartomModeForm shows the form and copies the result back, and
 * InstallSumCartomModeForm registers it as the CartonMode hook.
 */
#include "editors/formula/sum/ui/SumCartomModeFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"

namespace vyr {

TSumCartomModeFrm::TSumCartomModeFrm(const CartonModeDialog& dialog, QWidget* parent) : QDialog(parent) {
  setObjectName("SumCartomModeFrm");
  setWindowTitle(Caption("箱號的加總方式"));
  auto* layout = new QVBoxLayout(this);
  auto* reading = new QGroupBox(Caption("特殊的箱號表示方式"), this);
  auto* readingLayout = new QVBoxLayout(reading);
  // Both radio buttons are children of the same group box, which makes them exclusive. Result can
  // therefore look at carton2_ alone: if it is off, the first reading holds.
  carton1_ = new QRadioButton(Caption("AA1-3 視為 3 箱，AA  為前置碼"), reading);
  carton1_->setObjectName("Carton1RBtn");
  carton2_ = new QRadioButton(Caption("AA1-3 視為 1 箱，AA1 為前置碼"), reading);
  carton2_->setObjectName("Carton2RBtn");
  readingLayout->addWidget(carton1_);
  readingLayout->addWidget(carton2_);
  (dialog.SecondReading ? carton2_ : carton1_)->setChecked(true);
  layout->addWidget(reading);
  sameAsOne_ = new QCheckBox(Caption("同箱號視為同一箱"), this);
  sameAsOne_->setObjectName("SameAsOneCBox");
  sameAsOne_->setChecked(dialog.SameAsOne);
  sumByBigMark_ = new QCheckBox(Caption("以大品名分開計算"), this);
  sumByBigMark_->setObjectName("SumByBigMarkCBox");
  sumByBigMark_->setChecked(dialog.ByHeading);
  layout->addWidget(sameAsOne_);
  layout->addWidget(sumByBigMark_);
  auto* buttons = new QHBoxLayout;
  auto* ok = CaptionButton(this, "OKBtn", "確 定 (&O)");
  buttons->addStretch();
  buttons->addWidget(ok);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  ok->setDefault(true);
  PrepareForm(this);
}

CartonModeDialog TSumCartomModeFrm::Result() const {
  // Built from a default struct, not from the one passed in, so a field added to CartonModeDialog
  // without a control here would come back with its default.
  CartonModeDialog result;
  result.SecondReading = carton2_->isChecked();
  result.SameAsOne = sameAsOne_->isChecked();
  result.ByHeading = sumByBigMark_->isChecked();
  return result;
}

int RunSumCartomModeForm(CartonModeDialog& dialog) {
  TSumCartomModeFrm form(dialog, QApplication::activeWindow());
  // Closing a dialog only hides it. The controls keep their state while form is in scope, so
  // Result can read them after Escape as well as after OK.
  form.exec();
  dialog = form.Result();
  return kCartonModeOK;
}

void InstallSumCartomModeForm() { InstallHook(&SumHooks::CartonMode, RunSumCartomModeForm); }

}  // namespace vyr
