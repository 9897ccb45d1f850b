/*
 * Lets the user confirm one item's goods-tax rate and passes an edited rate on to
 * SaveGoodsTaxRate. RunEditGoodsTaxForm loads the caller's values through SetValues, runs the
 * window modally and copies Result back on OK alone. User edits set changed_, and leaving the rate
 * field with a different text reveals the tick box for storing it. OKBtnClick reads both when it
 * decides what to save.
 */
#include "editors/bodytools/ui/EditGoodsTaxFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/text/NumberTexts.h"
#include "editors/bodytools/GoodsTaxRates.h"
#include "editors/bodytools/SmallDialogChecks.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

// Returns the widget with its own type, so a control can be created, named and assigned in one
// expression.
template <class Widget>
Widget* GoodsTaxControl(Widget* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

TEditGoodsTaxFrm::TEditGoodsTaxFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("EditGoodsTaxFrm");
  setWindowTitle(QString::fromUtf8("輸入貨物稅稅率"));
  auto* layout = new QVBoxLayout(this);
  ccCodeLabel_ = GoodsTaxControl(new QLabel(this), "CCCodeLabel");
  titleLabel_ = GoodsTaxControl(new QLabel(this), "TTitleLabel");
  inputBtn_ = GoodsTaxControl(new QRadioButton(QString::fromUtf8("輸入貨物稅"), this), "InputRBtn");
  noTaxBtn_ = GoodsTaxControl(new QRadioButton(QString::fromUtf8("不徵貨物稅"), this), "NoTaxRBtn");
  byQtyBox_ = GoodsTaxControl(new QCheckBox(QString::fromUtf8("為從量貨物稅"), this), "ByQTYCBox");
  taxEdit_ = GoodsTaxControl(new QLineEdit(this), "TaxEdit");
  changeBox_ = GoodsTaxControl(new QCheckBox(QString::fromUtf8("數值異動"), this), "ChangeCBox");
  changeLabel_ = GoodsTaxControl(new QLabel(QString::fromUtf8("更改至資料庫"), this), "ChangeLabel");
  auto* change = new QHBoxLayout;
  change->addWidget(changeBox_);
  change->addWidget(changeLabel_);
  for (QWidget* widget :
       std::initializer_list<QWidget*>{ccCodeLabel_, titleLabel_, inputBtn_, noTaxBtn_, byQtyBox_, taxEdit_})
    layout->addWidget(widget);
  layout->addLayout(change);
  auto* buttons = new QHBoxLayout;
  auto* ok = GoodsTaxControl(new QPushButton(QString::fromUtf8("確 定(&O)"), this), "OKBtn");
  auto* cancel = GoodsTaxControl(new QPushButton(QString::fromUtf8("取 消(&X)"), this), "CancelBtn");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TEditGoodsTaxFrm::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // textEdited and, below, clicked come from the user and not from setText or setChecked, so
  // loading values does not count as a change.
  connect(taxEdit_, &QLineEdit::textEdited, this, [this] { changed_ = true; });
  connect(taxEdit_, &QLineEdit::editingFinished, this, &TEditGoodsTaxFrm::TaxEditExit);
  connect(byQtyBox_, &QCheckBox::clicked, this, [this] { changed_ = true; });
  // A QLabel has no clicked signal, so its mouse presses are caught in eventFilter.
  changeLabel_->installEventFilter(this);
  // Needs every control to exist already, hence its place after the building.
  SetValues(GoodsTaxDialog{});
  PrepareForm(this);
}

void TEditGoodsTaxFrm::SetValues(const GoodsTaxDialog& values) {
  // The tariff code and mode text have no input control; OKBtnClick takes them from this copy.
  Result = values;
  ccCodeLabel_->setText(QtFromBig5(values.TariffCode));
  titleLabel_->setText(QtFromBig5(values.ModeText));
  (values.NoTaxSelected ? noTaxBtn_ : inputBtn_)->setChecked(true);
  noTaxBtn_->setEnabled(values.NoTaxEnabled);
  byQtyBox_->setChecked(values.ByQuantity);
  taxEdit_->setText(QtFromBig5(GeneralFloatText(values.Rate)));
  // Read back from the field so that TaxEditExit compares like with like. The comparison is by
  // text: with "5" loaded, "5.0" counts as different.
  enteredRate_ = taxEdit_->text();
  changeBox_->setChecked(false);
  changeBox_->hide();
  changeLabel_->hide();
  changed_ = false;
}

bool TEditGoodsTaxFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == changeLabel_ && event->type() == QEvent::MouseButtonPress) {
    changeBox_->toggle();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Offers the store only when the text differs from the loaded one. A change of the by-quantity box
// alone sets changed_ but leaves the offer hidden and unticked.
void TEditGoodsTaxFrm::TaxEditExit() {
  if (taxEdit_->text() == enteredRate_) return;
  changeBox_->setChecked(true);
  changeBox_->show();
  changeLabel_->show();
}

void TEditGoodsTaxFrm::OKBtnClick() {
  double rate = 0;
  // The rate is checked before anything is saved or put into Result, even with "no tax" chosen. A
  // problem keeps the window open with the focus on the rate.
  const std::string problem = ReadGoodsTaxRate(Utf8ToBig5(taxEdit_->text().toStdString()), rate);
  if (!problem.empty()) {
    ShowMessageBox(problem, mtWarning, mbOK);
    taxEdit_->setFocus();
    return;
  }
  if (changed_) {
    // OK by its shortcut leaves the edit without its exit: offer the store
    // then, but keep the user's choice once the box is shown.
    if (changeBox_->isHidden()) TaxEditExit();
    GoodsTaxEntry entry;
    entry.TariffCode = Result.TariffCode;
    entry.ModeText = Result.ModeText;
    // False when the user unticked the box or the rate text is as loaded; the entry is still
    // handed over.
    entry.RateChanged = changeBox_->isChecked();
    entry.Rate = rate;
    entry.ByQuantity = byQtyBox_->isChecked();
    // A rate the table does not take is still the item's rate.
    SaveGoodsTaxRate(entry);
  }
  Result.NoTax = noTaxBtn_->isChecked();
  Result.ByQuantity = byQtyBox_->isChecked();
  Result.Rate = rate;
  accept();
}

// On cancel the caller's dialog stays untouched.
int RunEditGoodsTaxForm(GoodsTaxDialog& dialog) {
  TEditGoodsTaxFrm form(QApplication::activeWindow());
  form.SetValues(dialog);
  if (form.exec() != QDialog::Accepted) return kDialogCancel;
  dialog = form.Result;
  return kDialogOK;
}

}  // namespace vyr
