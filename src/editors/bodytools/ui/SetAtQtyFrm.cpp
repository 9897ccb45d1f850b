/*
 * Asks whether cartons are counted from a subtotal or from a per-carton quantity, and carries the
 * answer in a PerCartonQuantityDialog. RunSetAtQtyForm loads the caller's values with SetValues,
 * runs the dialog and copies Result back only after OK. ApplyMode keeps the visible edit in step
 * with the radio buttons, and OKBtnClick lets TakePerCartonQuantity judge the input before Result
 * changes.
 */
#include "editors/bodytools/ui/SetAtQtyFrm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/text/NumberTexts.h"
#include "editors/bodytools/SmallDialogChecks.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

// Returns the widget with its own type, so creating, naming and storing it fit in one expression.
template <class Widget>
Widget* CartonQuantityControl(Widget* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

TSetAtQtyFrm::TSetAtQtyFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("SetAtQtyFrm");
  setWindowTitle(QString::fromUtf8("計算單箱數量"));
  auto* layout = new QVBoxLayout(this);
  qtyTitle_ = CartonQuantityControl(new QLabel(this), "QtyTitle");
  cartonsTitle_ = CartonQuantityControl(new QLabel(this), "CartonsTitle");
  layout->addWidget(qtyTitle_);
  layout->addWidget(cartonsTitle_);
  totalBtn_ = CartonQuantityControl(new QRadioButton(QString::fromUtf8("使用小計數量"), this), "TotalRBtn");
  totalEdit_ = CartonQuantityControl(new QLineEdit(this), "TotalEdit");
  qtyBtn_ = CartonQuantityControl(new QRadioButton(QString::fromUtf8("使用單箱數量"), this), "QtyRBtn");
  qtyEdit_ = CartonQuantityControl(new QLineEdit(this), "QtyEdit");
  mode9Btn_ = CartonQuantityControl(
      new QRadioButton(QString::fromUtf8("不用再提示，皆以本頁設定方式計算"), this), "Mode9RBtn");
  auto* mode9Note = CartonQuantityControl(
      new QLabel(QString::fromUtf8("(開啟其他檔案或再次執行資料互傳後才會再提示)"), this), "Mode9Label");
  // The three choices are one group: the do-not-ask choice replaces the other two.
  auto* modes = new QButtonGroup(this);
  for (QRadioButton* button : {totalBtn_, qtyBtn_, mode9Btn_}) modes->addButton(button);
  // The list type is spelled out because pointers to different widget classes give no common type
  // to deduce. The order here is the order on screen.
  for (QWidget* widget :
       std::initializer_list<QWidget*>{totalBtn_, totalEdit_, qtyBtn_, qtyEdit_, mode9Btn_, mode9Note})
    layout->addWidget(widget);
  qtyBox_ = CartonQuantityControl(new QCheckBox(QString::fromUtf8("算出的單箱數量取整數"), this), "QTYCBox");
  mixTailerBox_ =
      CartonQuantityControl(new QCheckBox(QString::fromUtf8("尾箱不混裝"), this), "MixTailerCBox");
  smallNoteBox_ =
      CartonQuantityControl(new QCheckBox(QString::fromUtf8("尾箱使用縮寫"), this), "SmallNoteCBox");
  smallNoteEdit_ = CartonQuantityControl(new QLineEdit(this), "SmallNoteEdit");
  for (QWidget* widget :
       std::initializer_list<QWidget*>{qtyBox_, mixTailerBox_, smallNoteBox_, smallNoteEdit_})
    layout->addWidget(widget);
  auto* buttons = new QHBoxLayout;
  auto* ok = CartonQuantityControl(new QPushButton(QString::fromUtf8("確 定(&O)"), this), "OKBtn");
  buttons->addStretch();
  buttons->addWidget(ok);
  layout->addLayout(buttons);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TSetAtQtyFrm::OKBtnClick);
  // The do-not-ask button needs no connection: choosing it unchecks one of these two, and that
  // signal runs ApplyMode.
  connect(totalBtn_, &QRadioButton::toggled, this, &TSetAtQtyFrm::ApplyMode);
  connect(qtyBtn_, &QRadioButton::toggled, this, &TSetAtQtyFrm::ApplyMode);
  connect(smallNoteBox_, &QCheckBox::toggled, smallNoteEdit_, &QWidget::setVisible);
  // Needs the controls above to exist, and gives the form a valid choice before the caller's
  // values arrive.
  SetValues(PerCartonQuantityDialog{});
  PrepareForm(this);
}

// A Mode other than 2, 9 included, opens on the subtotal choice. The values are kept whole in
// Result, so members without a control survive until OKBtnClick copies them.
void TSetAtQtyFrm::SetValues(const PerCartonQuantityDialog& values) {
  Result = values;
  qtyTitle_->setText(QtFromBig5(values.TotalText));
  cartonsTitle_->setText(QtFromBig5(values.CartonText));
  totalEdit_->setText(QtFromBig5(GeneralFloatText(values.Subtotal)));
  qtyEdit_->setText(QtFromBig5(GeneralFloatText(values.WholePerCarton)));
  (values.Mode == 2 ? qtyBtn_ : totalBtn_)->setChecked(true);
  qtyBox_->setChecked(values.WholeQuantities);
  mixTailerBox_->setChecked(values.LastCartonNotMixed);
  smallNoteBox_->setChecked(values.AbbreviatedNote);
  smallNoteEdit_->setText(QtFromBig5(values.NoteText));
  // Set directly because toggled fires only on a change: setting an unchecked box to false would
  // leave the edit showing.
  smallNoteEdit_->setVisible(values.AbbreviatedNote);
  ApplyMode();
}

void TSetAtQtyFrm::ApplyMode() {
  // Tests the per-carton button rather than the subtotal one, so that the do-not-ask choice also
  // counts as the subtotal way.
  const bool total = !qtyBtn_->isChecked();
  totalEdit_->setVisible(total);
  qtyEdit_->setVisible(!total);
  // Not asking again keeps the subtotal way.
  mode9Btn_->setEnabled(total);
}

void TSetAtQtyFrm::OKBtnClick() {
  PerCartonQuantityDialog values = Result;
  values.WholeQuantities = qtyBox_->isChecked();
  values.LastCartonNotMixed = mixTailerBox_->isChecked();
  values.AbbreviatedNote = smallNoteBox_->isChecked();
  values.NoteText = Utf8ToBig5(smallNoteEdit_->text().toStdString());
  const int mode = mode9Btn_->isChecked() ? 9 : qtyBtn_->isChecked() ? 2 : 1;
  // Both edits are passed, whichever is visible. The work is done on a copy, so a refusal leaves
  // Result untouched and the dialog open.
  const std::string problem = TakePerCartonQuantity(
      values, mode, Utf8ToBig5(totalEdit_->text().toStdString()), Utf8ToBig5(qtyEdit_->text().toStdString()));
  if (!problem.empty()) {
    ShowMessageBox(problem, mtWarning, mbOK);
    return;
  }
  Result = values;
  accept();
}

int RunSetAtQtyForm(PerCartonQuantityDialog& dialog) {
  TSetAtQtyFrm form(QApplication::activeWindow());
  form.SetValues(dialog);
  // The form has no Cancel button; Escape or closing the window ends here and leaves dialog as it
  // was.
  if (form.exec() != QDialog::Accepted) return kDialogCancel;
  dialog = form.Result;
  return kDialogOK;
}

}  // namespace vyr
