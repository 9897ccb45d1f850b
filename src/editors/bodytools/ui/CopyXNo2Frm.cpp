/*
 * Lets the user choose the source body and the copy options for a transfer into the body type
 * given by the caller, then runs that transfer. The constructor builds the controls and uses the
 * target type and the form name to decide which are enabled, visible or checked. OKBtnClick
 * gathers their state into one TradeTransferOptions and hands it to TransferTradeItems. The three
 * KeyBox lists tie each certificate check box to a field key, so the same lists serve the presets
 * and the collecting of keys. The dialog is accepted only when the transfer reports success.
 */
#include "editors/bodytools/ui/CopyXNo2Frm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/db/DatabaseErrors.h"
#include "common/db/WorkTableHelpers.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/text/Wording.h"
#include "editors/bodytools/TradeItemTransfer.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

// Returns the widget with its own type, so a control can be created, named and stored in its typed
// member in one expression.
template <class Widget>
Widget* CopyXNoControl(Widget* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

// Target "X" gets the certificate boxes, the part-number prefix and the big-total option; target
// "I" gets the goods-name prefix. Hidden or disabled controls still exist, so OKBtnClick can read
// all of them without null checks.
TCopyXNo2Frm::TCopyXNo2Frm(bool fi36Active, int fi36Parameter, const std::string& bodyType,
                           const std::string& formName, QWidget* parent)
    : QDialog(parent), fi36Active_(fi36Active), fi36Parameter_(fi36Parameter), target_(bodyType) {
  setObjectName("CopyXNo2Frm");
  setWindowTitle(QString::fromUtf8("表身資料互傳"));
  auto* layout = new QVBoxLayout(this);
  auto* sources = new QHBoxLayout;
  itemBtn_ = CopyXNoControl(new QRadioButton("Item", this), "ItemRBtn");
  eTradeBtn_ = CopyXNoControl(new QRadioButton("eTrade", this), "eTradeRBtn");
  bodyBtn_ = CopyXNoControl(new QRadioButton("Body", this), "BodyRBtn");
  for (QRadioButton* button : {itemBtn_, eTradeBtn_, bodyBtn_}) sources->addWidget(button);
  layout->addLayout(sources);
  // A body can't be its own source, so the button matching the target is disabled.
  itemBtn_->setEnabled(bodyType != "I");
  eTradeBtn_->setEnabled(bodyType != "X");
  bodyBtn_->setEnabled(bodyType != "T");
  // "X" starts from Item and "I" from eTrade. Any other target, such as "T", gets no preset here,
  // and SourceType stays empty until a button is chosen.
  if (bodyType == "X") itemBtn_->setChecked(true);
  if (bodyType == "I") eTradeBtn_->setChecked(true);

  // Adds each box to the main layout at once, so the order of the calls below is the order on
  // screen.
  const auto box = [this, layout](const char* name, const char* caption, bool checked) {
    auto* check = CopyXNoControl(new QCheckBox(QString::fromUtf8(caption), this), name);
    check->setChecked(checked);
    layout->addWidget(check);
    return check;
  };
  defaultBox_ = box("DefaultCBox", "按表單維護內 [表身互傳] 的設定拷貝", true);
  clearBox_ = box("ClearCBox", "先清空再拷貝", false);
  totalLineBox_ = box("TotalLineCBox", "傳加總資料", false);
  bigTotalBox_ = box("BigTotalCBox", "只拷貝大品名及總計值", false);
  bigTotalBox_->setEnabled(bodyType == "X");
  partNoPrefixBox_ = box("F4IncludeF3CBox", "貨品名稱前面加賣方料號", false);
  partNoPrefixBox_->setVisible(bodyType == "X");
  // Must run before namePrefixBox_ is made, because its caption depends on namePrefix_.Chinese.
  // The field to prefix is kept in namePrefix_ for OKBtnClick.
  if (bodyType == "I") {
    RunWithDBErrorHandler("TCopyXNo2Frm.FormCreate", [&] { namePrefix_ = DeclarationGoodsNamePrefix(); });
  }
  namePrefixBox_ = box("F4IncludeENGCBox",
                       namePrefix_.Chinese ? "貨品名稱前面加中文貨名" : "貨品名稱前面加英文貨名", false);
  // LocalizeWording is given Big5 text, so the caption is converted from Qt's Unicode string and
  // back again.
  namePrefixBox_->setText(QtFromBig5(LocalizeWording(Big5FromQt(namePrefixBox_->text()))));
  namePrefixBox_->setVisible(bodyType == "I");
  deleteDotBox_ = box("DeleteDotCBox", "稅則去掉章節符號", true);
  cccode8Box_ = box("CCCode8CBox", "稅則只傳8碼", false);

  // The panel and its layout must exist before the first AddKeyBox call, which parents its box to
  // the panel and adds it to that layout.
  certificatePanel_ = new QGroupBox(this);
  certificatePanel_->setLayout(new QVBoxLayout);
  layout->addWidget(certificatePanel_);
  AddKeyBox(itemBoxes_, "X201ItemCBox", "拷貝項次至文件項次    (NX201)", "X201370", false);
  AddKeyBox(itemBoxes_, "X301ItemCBox", "拷貝項次至檢驗項次    (NX301)", "X301252", true);
  AddKeyBox(itemBoxes_, "X303ItemCBox", "拷貝項次至免驗項次    (NX303)", "X303112", true);
  AddKeyBox(itemBoxes_, "X401ItemCBox", "拷貝項次至檢疫項次    (NX401)", "X401250", false);
  AddKeyBox(itemBoxes_, "X601ItemCBox", "拷貝項次至食品查驗項次(NX601)", "X601292", true);
  AddKeyBox(itemBoxes_, "X101ItemCBox", "拷貝項次至產證項次    (NX101)", "X101275", false);
  AddKeyBox(nameBoxes_, "X301CDESCBox", "拷貝貨品名稱至檢驗中文貨名(NX301)", "X301275", true);
  AddKeyBox(nameBoxes_, "X301EDESCBox", "拷貝貨品名稱至檢驗英文貨名(NX301)", "X301280", true);
  AddKeyBox(nameBoxes_, "X303CDESCBox", "拷貝貨品名稱至免驗中文貨名(NX303)", "X303125", true);
  AddKeyBox(nameBoxes_, "X401CDESCBox", "拷貝貨品名稱至檢疫中文貨名(NX401)", "X401265", false);
  AddKeyBox(nameBoxes_, "X401EDESCBox", "拷貝貨品名稱至檢疫英文貨名(NX401)", "X401270", false);
  AddKeyBox(nameBoxes_, "X601CDESCBox", "拷貝貨名至食品查驗中文貨名(NX601)", "X601305", true);
  AddKeyBox(nameBoxes_, "X601EDESCBox", "拷貝貨名至食品查驗英文貨名(NX601)", "X601310", true);
  AddKeyBox(quantityBoxes_, "X301CQTYCBox",
            "(NX301)檢驗的內裝數量先由統計數量拷貝，沒有統計數量則由報關數量拷貝", "X301320", true);
  AddKeyBox(quantityBoxes_, "X601CQTYCBox",
            "(NX601)食品查驗內裝數量由統計數量拷貝，沒有統計數量則由報關數量拷貝", "X601350", true);
  certificatePanel_->setVisible(bodyType == "X");

  // The current form's kind checks its own boxes.
  std::string kind = formName.substr(0, 4);
  // Form names starting with "X2SP" share the boxes of X201, so "X2SP" ends up checking the box
  // with key "X201370".
  if (kind == "X2SP") kind = "X201";
  // Checks a box when its key is in the given list, the key's first four characters equal the form
  // kind, and the box is enabled. For kind "X301" on an import these are X301252, X301280 and
  // X301320; X301275 isn't listed, so it stays unchecked. On a non-import the X301 boxes are
  // disabled and none is checked.
  const auto checkOwn = [&kind](std::vector<KeyBox>& boxes, std::initializer_list<const char*> keys) {
    for (KeyBox& key : boxes)
      for (const char* own : keys)
        if (std::string(key.Key) == own && kind == std::string(own).substr(0, 4) && key.Box->isEnabled())
          key.Box->setChecked(true);
  };
  checkOwn(itemBoxes_, {"X101275", "X201370", "X301252", "X303112", "X401250", "X601292"});
  checkOwn(nameBoxes_, {"X301280", "X401270", "X601310"});
  checkOwn(quantityBoxes_, {"X301320", "X601350"});

  auto* buttons = new QHBoxLayout;
  auto* ok = CopyXNoControl(new QPushButton(QString::fromUtf8("確 定 (&O)"), this), "OKBtn");
  auto* exit = CopyXNoControl(new QPushButton(QString::fromUtf8("取 消 (&X)"), this), "ExitBtn");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(exit);
  layout->addLayout(buttons);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TCopyXNo2Frm::OKBtnClick);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);
}

// Creates one certificate box and records it with its key in the given list. The key pointer is
// stored as it is, so it must outlive the dialog; the callers pass string literals.
QCheckBox* TCopyXNo2Frm::AddKeyBox(std::vector<KeyBox>& boxes, const char* name, const char* caption,
                                   const char* key, bool importOnly) {
  auto* check = CopyXNoControl(new QCheckBox(QString::fromUtf8(caption), certificatePanel_), name);
  certificatePanel_->layout()->addWidget(check);
  // An item-number box needs its field in the field map.
  const bool mapped = &boxes != &itemBoxes_ || !ETradeFieldName(key).empty();
  // The list's address tells item-number boxes from the others, so callers must pass the member
  // vector itself, not a copy. Name and quantity boxes skip the field map lookup. Import-only
  // boxes also need Global.IEType to be "I".
  check->setEnabled(target_ == "X" && mapped && (!importOnly || Global.IEType == "I"));
  boxes.push_back({check, key});
  return check;
}

// Reads the controls once, runs the transfer and closes the window only if it succeeded, so after
// a failure the user's choices remain for another try.
void TCopyXNo2Frm::OKBtnClick() {
  TradeTransferOptions options;
  options.SourceType = itemBtn_->isChecked()     ? "I"
                       : eTradeBtn_->isChecked() ? "X"
                       : bodyBtn_->isChecked()   ? "T"
                                                 : "";
  options.TargetType = target_;
  options.ByFieldSettings = defaultBox_->isChecked();
  options.ClearFirst = clearBox_->isChecked();
  options.TotalLines = totalLineBox_->isChecked();
  // The box is enabled only for target "X", so the option can't be set for any other target.
  options.BigTotals = bigTotalBox_->isEnabled() && bigTotalBox_->isChecked();
  // Each prefix box counts only for its own target, so at most one of these two lines sets
  // PrefixField.
  if (target_ == "X" && partNoPrefixBox_->isChecked()) options.PrefixField = Global.Roles.BodyField("IV76");
  if (target_ == "I" && namePrefixBox_->isChecked()) options.PrefixField = namePrefix_.Field;
  options.DeleteDots = deleteDotBox_->isChecked();
  options.CCCode8 = cccode8Box_->isChecked();
  options.FI36Active = fi36Active_;
  options.FI36Parameter = fi36Parameter_;
  // Only enabled and checked boxes add their keys, in the order the boxes were created. For other
  // targets the three key lists aren't filled here.
  if (target_ == "X") {
    const auto keys = [](const std::vector<KeyBox>& boxes, std::vector<std::string>& into) {
      for (const KeyBox& key : boxes)
        if (key.Box->isEnabled() && key.Box->isChecked()) into.push_back(key.Key);
    };
    keys(itemBoxes_, options.ItemNumberKeys);
    keys(nameBoxes_, options.GoodsNameKeys);
    keys(quantityBoxes_, options.InnerQuantityKeys);
  }
  // Stays false if the handler catches a database error before the transfer returns, which keeps
  // the dialog open.
  bool done = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  RunWithDBErrorHandler("TCopyXNo2Frm.OKBtnClick", [&] { done = TransferTradeItems(options); });
  // Qt stacks override cursors, so this must pair with the set call above or the wait cursor would
  // stay on.
  QApplication::restoreOverrideCursor();
  if (done) accept();
}

bool RunCopyXNo2Form(bool fi36Active, int fi36Parameter, const std::string& bodyType,
                     const std::string& formName) {
  TCopyXNo2Frm form(fi36Active, fi36Parameter, bodyType, formName, QApplication::activeWindow());
  return form.exec() == QDialog::Accepted;
}

}  // namespace vyr
