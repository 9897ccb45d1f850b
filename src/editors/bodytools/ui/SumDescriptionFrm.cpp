/*
 * Translates between a SumDescriptionOptions value and a form of radio buttons and check boxes.
 * RunSumDescriptionForm loads the caller's options with SetOptions, runs the form and reads them
 * back with Options only after OK. Price and unit are two exclusive boxes on the form but two
 * flags that may both be true in the options, so SetOptions and Options have to stay mirror
 * images.
 */
#include "editors/bodytools/ui/SumDescriptionFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/forms/ui/PrepareForm.h"
#include "editors/body/BodyToolHooks.h"

namespace vyr {

TSumDescriptionFrm::TSumDescriptionFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("SumDescriptionFrm");
  setWindowTitle(QString::fromUtf8("同品名相加選項"));
  auto* layout = new QVBoxLayout(this);
  // The two helpers add each control to the layout as they create it, so the order of the calls
  // below is the order on screen.
  auto radio = [&](const char* name, const char* caption) {
    auto* button = new QRadioButton(QString::fromUtf8(caption), this);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
  };
  auto check = [&](const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), this);
    box->setObjectName(name);
    layout->addWidget(box);
    return box;
  };
  mode1RBtn_ = radio("Mode1RBtn", "直接以同品名相加");
  mode2RBtn_ = radio("Mode2RBtn", "以大品名分別相加");
  doMarkCBox_ = check("DoMarkCBox", "只作區段內的同品名相加");
  doSortCBox_ = check("DoSortCBox", "相加後以原項次號碼排列");
  unitPriceCBox_ = check("UnitPriceCBox", "品名相同但單價不同則不相加");
  unitCBox_ = check("UnitCBox", "品名相同但單價或單位不同則不相加");
  buyCodeCBox_ = check("BuyCodeCBox", "品名相同但買方料號不同則不相加");
  sellCodeCBox_ = check("SellCodeCBox", "品名相同但賣方料號不同則不相加");
  byTaxCBox_ = check("ByTaxCBox", "品名相同但納稅辦法不同則不相加");
  byCountryCBox_ = check("ByCountryCBox", "品名相同但生產國別不同則不相加");
  calPriceCBox_ = check("CalPriceCBox", "使用總金額(F7)除以數量(F5)重算單價(F6)");
  mode1RBtn_->setChecked(true);
  // The unit includes the price: one of the two boxes at a time.
  connect(unitPriceCBox_, &QCheckBox::toggled, this, [this](bool on) {
    // Only switching on acts; the uncheck it causes reaches the other handler as false and ends
    // there.
    if (on) unitCBox_->setChecked(false);
  });
  connect(unitCBox_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) unitPriceCBox_->setChecked(false);
  });
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QString::fromUtf8("確 定(&O)"), this);
  ok->setObjectName("OKBtn");
  auto* cancel = new QPushButton(QString::fromUtf8("取 消(&X)"), this);
  cancel->setObjectName("CancelBtn");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);
}

// A Mode other than 2 selects the first way. Checking one radio button clears the other, as both
// have the dialog as parent.
void TSumDescriptionFrm::SetOptions(const SumDescriptionOptions& options, bool blockMarked) {
  (options.Mode == 2 ? mode2RBtn_ : mode1RBtn_)->setChecked(true);
  doMarkCBox_->setEnabled(blockMarked);
  // Without a marked block the box is disabled and unchecked, even if BlockOnly comes in true.
  doMarkCBox_->setChecked(blockMarked && options.BlockOnly);
  doSortCBox_->setChecked(options.SortByItemNo);
  // When both flags are set only the unit box is ticked, and it stands for the two.
  unitPriceCBox_->setChecked(options.SamePrice && !options.SameUnit);
  unitCBox_->setChecked(options.SameUnit);
  buyCodeCBox_->setChecked(options.SameBuyerCode);
  sellCodeCBox_->setChecked(options.SameSellerCode);
  byTaxCBox_->setChecked(options.SameTaxMethod);
  byCountryCBox_->setChecked(options.SameOrigin);
  calPriceCBox_->setChecked(options.RecomputePrice);
}

SumDescriptionOptions TSumDescriptionFrm::Options() const {
  // Starts from defaults, not from what SetOptions received, so an option shown there must also be
  // read here or it is lost.
  SumDescriptionOptions options;
  options.Mode = mode2RBtn_->isChecked() ? 2 : 1;
  options.BlockOnly = doMarkCBox_->isEnabled() && doMarkCBox_->isChecked();
  options.SortByItemNo = doSortCBox_->isChecked();
  options.SameUnit = unitCBox_->isChecked();
  // The unit box alone gives SameUnit and SamePrice both true; the price box alone gives SamePrice
  // only. SameUnit has to be read before this line.
  options.SamePrice = unitPriceCBox_->isChecked() || options.SameUnit;
  options.SameBuyerCode = buyCodeCBox_->isChecked();
  options.SameSellerCode = sellCodeCBox_->isChecked();
  options.SameTaxMethod = byTaxCBox_->isChecked();
  options.SameOrigin = byCountryCBox_->isChecked();
  options.RecomputePrice = calPriceCBox_->isChecked();
  return options;
}

int RunSumDescriptionForm(SumDescriptionOptions& options, bool blockMarked) {
  TSumDescriptionFrm form(QApplication::activeWindow());
  form.SetOptions(options, blockMarked);
  if (form.exec() != QDialog::Accepted) return kDialogCancel;
  options = form.Options();
  return kDialogOK;
}

}  // namespace vyr
