/*
 * Asks how a net weight is to be apportioned over a range of items: by amount, by quantity or by
 * count. It does no apportioning itself: SetValues loads the caller's values into the controls,
 * OKBtnClick puts the user's choices into Result, and RunDispatchNetWeightForm copies Result back
 * to the caller only after an OK. The weight, range and minimum travel as Big5 text and aren't
 * parsed here.
 */
#include "editors/bodytools/ui/DispatchNetWeightFrm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "editors/body/BodyToolHooks.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// Names the widget and returns it with its own type, so each member can be assigned in the
// expression that creates it.
template <class Widget>
Widget* ApportionControl(Widget* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

TDispatchNetWeightFrm::TDispatchNetWeightFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("DispatchNetWeightFrm");
  setWindowTitle(QString::fromUtf8("分攤報單淨重"));
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QFormLayout;
  rangeEdit_ = ApportionControl(new QLineEdit(this), "RangeEdit");
  netWeightEdit_ = ApportionControl(new QLineEdit(this), "NetWeightEdit");
  fields->addRow(QString::fromUtf8("請輸入欲攤重的範圍：如 (1-2,5,7)"), rangeEdit_);
  fields->addRow(QString::fromUtf8("分攤的重量"), netWeightEdit_);
  layout->addLayout(fields);
  auto* methods = new QButtonGroup(this);
  totalBtn_ = ApportionControl(new QRadioButton(QString::fromUtf8("按金額分攤"), this), "TotalRBtn");
  qtyBtn_ = ApportionControl(new QRadioButton(QString::fromUtf8("按數量分攤"), this), "QtyRBtn");
  unitBtn_ = ApportionControl(new QRadioButton(QString::fromUtf8("按個數分攤"), this), "UnitRBtn");
  // Connected here, before checkMinBox_ and minEdit_ are created. MethodChosen uses both, so no
  // button may be checked until they exist; the preset is therefore left to SetValues.
  for (QRadioButton* button : {totalBtn_, qtyBtn_, unitBtn_}) {
    methods->addButton(button);
    layout->addWidget(button);
    connect(button, &QRadioButton::toggled, this, &TDispatchNetWeightFrm::MethodChosen);
  }
  specifyBox_ =
      ApportionControl(new QCheckBox(QString::fromUtf8("設為指定淨重"), this), "SpecifyNetWeightCBox");
  minusBox_ = ApportionControl(new QCheckBox(QString::fromUtf8("先扣除指定淨重"), this), "MinusNWCBox");
  layout->addWidget(specifyBox_);
  layout->addWidget(minusBox_);
  auto* minimum = new QHBoxLayout;
  checkMinBox_ =
      ApportionControl(new QCheckBox(QString::fromUtf8("分攤後的淨重不得小於"), this), "CheckMinCBox");
  minEdit_ = ApportionControl(new QLineEdit(this), "MinKGMEdit");
  minimum->addWidget(checkMinBox_);
  minimum->addWidget(minEdit_);
  minimum->addWidget(ApportionControl(new QLabel(QString::fromUtf8("KGM。"), this), "KGMLabel"));
  minimum->addStretch();
  layout->addLayout(minimum);
  orderByBox_ = ApportionControl(new QCheckBox(QString::fromUtf8("表身資料內的項次號碼沒有按順序排列"), this),
                                 "OrderByCBox");
  layout->addWidget(orderByBox_);
  auto* buttons = new QHBoxLayout;
  auto* ok = ApportionControl(new QPushButton(QString::fromUtf8("確 定(&O)"), this), "OKBtn");
  auto* cancel = ApportionControl(new QPushButton(QString::fromUtf8("取 消(&X)"), this), "CancelBtn");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TDispatchNetWeightFrm::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Stays in place when the caller passes an empty MinimumText.
  minEdit_->setText(QStringLiteral("0.1"));
  PrepareForm(this);
}

// Call this before showing the form: it copies the whole dialog value into Result, and OKBtnClick
// later replaces only the members of Choice that it sets.
void TDispatchNetWeightFrm::SetValues(const NetWeightApportionDialog& values) {
  Result = values;
  const NetWeightApportionChoice& choice = values.Choice;
  rangeEdit_->setText(QtFromBig5(choice.RangeText));
  netWeightEdit_->setText(QtFromBig5(choice.NetWeightText));
  if (!choice.MinimumText.empty()) minEdit_->setText(QtFromBig5(choice.MinimumText));
  // Sizes the field to the text it holds now: "0.1" has 3 characters, giving 8 * 3 + 8 + 16 = 48
  // pixels. The width is fixed and doesn't follow later typing.
  minEdit_->setFixedWidth(8 * static_cast<int>(minEdit_->text().size()) + 8 + 16);
  QRadioButton* const preset[] = {totalBtn_, qtyBtn_, unitBtn_};
  // Basis is one-based and the array zero-based, so 2 checks preset[1], the quantity button. A
  // value outside 1 to 3, such as 0, checks nothing, and the user has to choose before OK is
  // accepted.
  if (choice.Basis >= 1 && choice.Basis <= 3) preset[choice.Basis - 1]->setChecked(true);
  checkMinBox_->setChecked(choice.CheckMinimum);
  specifyBox_->setChecked(choice.MarkSpecified);
  minusBox_->setChecked(choice.MinusSpecified);
  orderByBox_->setChecked(choice.ItemsOutOfOrder);
  // If no button changed state, no toggled signal was sent, so the enabled state is set explicitly
  // here.
  MethodChosen();
}

// The minimum doesn't apply to apportioning by count. Its controls are only disabled, so the check
// mark and the text survive a switch to count and back.
void TDispatchNetWeightFrm::MethodChosen() {
  const bool byCount = unitBtn_->isChecked();
  checkMinBox_->setEnabled(!byCount);
  minEdit_->setEnabled(!byCount);
}

// Refuses to close without a method; the return comes before Result is touched, so a refused OK
// leaves the earlier values intact.
void TDispatchNetWeightFrm::OKBtnClick() {
  int basis = 0;
  if (totalBtn_->isChecked()) basis = NetWeightApportionChoice::ByAmount;
  if (qtyBtn_->isChecked()) basis = NetWeightApportionChoice::ByQuantity;
  if (unitBtn_->isChecked()) basis = NetWeightApportionChoice::ByCount;
  if (basis == 0) {
    ShowMessageBox("沒有選擇分攤算法"_b5, mtWarning, mbOK);
    return;
  }
  NetWeightApportionChoice& choice = Result.Choice;
  choice.Basis = basis;
  choice.RangeText = Big5FromQt(rangeEdit_->text());
  choice.NetWeightText = Big5FromQt(netWeightEdit_->text());
  choice.MarkSpecified = specifyBox_->isChecked();
  choice.MinusSpecified = minusBox_->isChecked();
  // A disabled box can still be checked, so the method is tested as well; otherwise a mark set
  // before switching to count would be passed on. MinimumText is stored in either case.
  choice.CheckMinimum = checkMinBox_->isChecked() && basis != NetWeightApportionChoice::ByCount;
  choice.MinimumText = Big5FromQt(minEdit_->text());
  choice.ItemsOutOfOrder = orderByBox_->isChecked();
  accept();
}

// On cancel the caller's dialog is left unchanged, because the form works on its own copy.
int RunDispatchNetWeightForm(NetWeightApportionDialog& dialog) {
  TDispatchNetWeightFrm form(QApplication::activeWindow());
  form.SetValues(dialog);
  if (form.exec() != QDialog::Accepted) return kDialogCancel;
  dialog = form.Result;
  return kDialogOK;
}

}  // namespace vyr
