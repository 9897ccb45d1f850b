/*
 * Asks how data is to be transferred: into which of two target fields, with per-carton quantities
 * or subtotals, and whether to clear first. The constructor loads the caller's values into the
 * controls and only then connects the carton handlers. OKBtnClick reads the controls back into
 * Result, and RunIPSelectionForm returns it to the caller on OK.
 */
#include "editors/bodytools/ui/IPSelectionFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "editors/body/BodyToolHooks.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

template <class Widget>
Widget* SelectionControl(Widget* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

// Result begins as a copy of the values, so the texts and flags without a control come back
// unchanged.
TIPSelectionFrm::TIPSelectionFrm(const TransferSelectionDialog& values, QWidget* parent)
    : QDialog(parent), Result(values) {
  setObjectName("IPSelectionFrm");
  setWindowTitle(QString::fromUtf8("資料互傳選項"));
  auto* layout = new QVBoxLayout(this);

  auto* fields = new QGroupBox(this);
  auto* fieldLayout = new QVBoxLayout(fields);
  fromLabel_ = SelectionControl(new QLabel(QString::fromUtf8("來源資料名稱"), fields), "FromLabel");
  obj1Box_ = SelectionControl(new QCheckBox(QString::fromUtf8("目的欄位 1 的名稱"), fields), "Obj1CBox");
  obj2Box_ = SelectionControl(new QCheckBox(QString::fromUtf8("目的欄位 2 的名稱"), fields), "Obj2CBox");
  // An empty text keeps the general caption given above.
  if (!values.FromText.empty()) fromLabel_->setText(QtFromBig5(values.FromText));
  if (!values.Target1Text.empty()) obj1Box_->setText(QtDataCaption(values.Target1Text));
  if (!values.Target2Text.empty()) obj2Box_->setText(QtDataCaption(values.Target2Text));
  obj1Box_->setChecked(values.Target1);
  obj2Box_->setChecked(values.Target2);
  // Disabled boxes still show the caller's ticks, and OKBtnClick returns them as they were.
  obj1Box_->setEnabled(values.FieldPartEnabled);
  obj2Box_->setEnabled(values.FieldPartEnabled);
  for (QWidget* widget :
       {static_cast<QWidget*>(fromLabel_), static_cast<QWidget*>(obj1Box_), static_cast<QWidget*>(obj2Box_)})
    fieldLayout->addWidget(widget);
  layout->addWidget(fields);

  auto* carton = new QGroupBox(this);
  carton->setObjectName("CartonGroup");
  auto* cartonLayout = new QVBoxLayout(carton);
  doCartonBox_ =
      SelectionControl(new QCheckBox(QString::fromUtf8("需要換算出單箱數量"), carton), "DoCartonCBox");
  const char* totals[] = {"依原 [欄位參數] 的設定", "使用小計(#)", "不使用小計(#)"};
  const char* totalNames[] = {"Total0RBtn", "Total1RBtn", "Total2RBtn"};
  cartonLayout->addWidget(doCartonBox_);
  for (int i = 0; i < 3; ++i) {
    totalBtns_[i] = SelectionControl(new QRadioButton(QString::fromUtf8(totals[i]), carton), totalNames[i]);
    cartonLayout->addWidget(totalBtns_[i]);
  }
  // A value outside 0 to 2, such as -1 or 3, becomes 0, which keeps the array index below in
  // range.
  const int subtotal = values.SubtotalChoice >= 0 && values.SubtotalChoice <= 2 ? values.SubtotalChoice : 0;
  // Set before the handlers are connected, so a caller's pair such as per-carton with subtotal
  // choice 1 is shown as given and not adjusted.
  totalBtns_[subtotal]->setChecked(true);
  doCartonBox_->setChecked(values.PerCarton);
  // Per-carton quantities go without subtotals; a subtotal choice drops them.
  connect(doCartonBox_, &QCheckBox::toggled, this, [this](bool on) {
    // Checking this button unticks another one, but the handlers below react only to a button
    // going on, so the box is not cleared again.
    if (on) totalBtns_[2]->setChecked(true);
  });
  // Only the first two choices drop the per-carton tick. Going back to the third leaves the box as
  // it is and does not tick it again.
  for (int i = 0; i < 2; ++i)
    connect(totalBtns_[i], &QRadioButton::toggled, this, [this](bool on) {
      if (on) doCartonBox_->setChecked(false);
    });
  // Hiding the group does not reset it: its buttons keep the loaded state and are still read on
  // OK.
  carton->setVisible(values.CartonPartEnabled);
  layout->addWidget(carton);

  clearBox_ = SelectionControl(new QCheckBox(QString::fromUtf8("先清空再傳"), this), "ClearCBox");
  clearBox_->setChecked(values.ClearFirst);
  layout->addWidget(clearBox_);

  auto* buttons = new QHBoxLayout;
  auto* ok = SelectionControl(new QPushButton(QString::fromUtf8("確 定(&O)"), this), "OKBtn");
  auto* cancel = SelectionControl(new QPushButton(QString::fromUtf8("取 消(&X)"), this), "CancelBtn");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TIPSelectionFrm::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);
}

void TIPSelectionFrm::keyPressEvent(QKeyEvent* event) {
  // Only F1 without modifiers opens the help; other keys, Enter and Escape among them, go to
  // QDialog.
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    ShowHelpPage(1104);
    return;
  }
  QDialog::keyPressEvent(event);
}

void TIPSelectionFrm::OKBtnClick() {
  Result.Target1 = obj1Box_->isChecked();
  Result.Target2 = obj2Box_->isChecked();
  Result.PerCarton = doCartonBox_->isChecked();
  // The three buttons share one parent and one is checked from the start, so exactly one index is
  // stored.
  for (int i = 0; i < 3; ++i)
    if (totalBtns_[i]->isChecked()) Result.SubtotalChoice = i;
  Result.ClearFirst = clearBox_->isChecked();
  accept();
}

// The caller's values change only on OK.
int RunIPSelectionForm(TransferSelectionDialog& dialog) {
  TIPSelectionFrm form(dialog, QApplication::activeWindow());
  if (form.exec() != QDialog::Accepted) return kDialogCancel;
  dialog = form.Result;
  return kDialogOK;
}

}  // namespace vyr
