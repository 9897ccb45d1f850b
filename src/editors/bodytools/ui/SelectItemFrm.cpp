/*
 * Lets the user tick body fields and hands the choice back in one of two forms. The constructor
 * fills the list once from BodyDeleteFieldItems; OK checks the ticks against the mode and, in
 * replace mode, also stores SelectedField. In add mode the choice is read through CheckedFields,
 * which parses the numbers out of the list lines.
 */
#include "editors/bodytools/ui/SelectItemFrm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "editors/bodytools/ParameterDialogChecks.h"
#include "platform/db/DbError.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

TSelectItemFrm::TSelectItemFrm(const std::string& bodyLetter, bool replace, QWidget* parent)
    : QDialog(parent) {
  setObjectName("SelectItemFrm");
  setWindowTitle(QString::fromUtf8("選擇表身欄位"));
  auto* layout = new QVBoxLayout(this);
  fieldNameLBox_ = new QListWidget(this);
  fieldNameLBox_->setObjectName("FieldNameLBox");
  layout->addWidget(fieldNameLBox_, 1);
  auto* modes = new QHBoxLayout;
  addRBtn_ = new QRadioButton(QString::fromUtf8("增加"), this);
  addRBtn_->setObjectName("AddRBtn");
  replaceRBtn_ = new QRadioButton(QString::fromUtf8("替換"), this);
  replaceRBtn_->setObjectName("ReplaceRBtn");
  (replace ? replaceRBtn_ : addRBtn_)->setChecked(true);
  modes->addWidget(addRBtn_);
  modes->addWidget(replaceRBtn_);
  modes->addStretch();
  okBtn_ = new QPushButton(QString::fromUtf8("確 定(&O)"), this);
  okBtn_->setObjectName("OkBtn");
  auto* cancel = new QPushButton(QString::fromUtf8("取 消(&X)"), this);
  cancel->setObjectName("CancelBtn");
  for (QPushButton* button : {okBtn_, cancel}) {
    // Without auto-default neither button claims Enter, which keyPressEvent handles instead.
    button->setAutoDefault(false);
    modes->addWidget(button);
  }
  layout->addLayout(modes);
  connect(okBtn_, &QPushButton::clicked, this, &TSelectItemFrm::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);

  std::vector<std::string> fields;
  try {
    fields = BodyDeleteFieldItems(bodyLetter);
  } catch (const DbError&) {
    // An unreadable master form lists no field.
  }
  for (const std::string& field : fields) {
    auto* item = new QListWidgetItem(QtFromBig5(field), fieldNameLBox_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // A list item shows its check box only once a check state is set.
    item->setCheckState(Qt::Unchecked);
  }
  // Also true after a read error, which leaves fields empty. The line added here gets no check
  // state, so it cannot be ticked and CheckedFields passes over it.
  if (fields.empty()) {
    okBtn_->setEnabled(false);
    fieldNameLBox_->addItem(QString::fromUtf8("主表單檔中沒有設定欄位 !"));
  }
}

bool TSelectItemFrm::ReplaceMode() const { return replaceRBtn_->isChecked(); }

std::vector<int> TSelectItemFrm::CheckedFields() const {
  std::vector<int> numbers;
  for (int row = 0; row < fieldNameLBox_->count(); ++row) {
    QListWidgetItem* item = fieldNameLBox_->item(row);
    if (item->checkState() != Qt::Checked) continue;
    // The number comes from the first three bytes of the Big5 text: a line starting with "12 "
    // gives 12.
    const std::string number = Trim(Big5FromQt(item->text()).substr(0, 3));
    try {
      numbers.push_back(std::stoi(number));
    } catch (const std::exception&) {
      // Only field lines carry a number.
    }
  }
  return numbers;
}

void TSelectItemFrm::OKBtnClick() {
  const std::vector<int> checked = CheckedFields();
  if (checked.empty()) {
    ShowMessageBox("要先選擇一個欄位名稱 !"_b5, mtError, mbOK);
    return;
  }
  if (ReplaceMode()) {
    if (checked.size() > 1) {
      ShowMessageBox("使用 [替換] 時，只能選一個欄位 !"_b5, mtError, mbOK);
      return;
    }
    // With field 12 ticked this becomes "F12"; add mode leaves SelectedField as it was.
    SelectedField = "F" + std::to_string(checked.front());
  }
  accept();
}

void TSelectItemFrm::keyPressEvent(QKeyEvent* event) {
  // An exact match: Alt held together with Shift or Ctrl does not count.
  const bool alt = event->modifiers() == Qt::AltModifier;
  // The keys are consumed here even while OK is disabled, so Enter on a form without fields does
  // nothing.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) ||
      (alt && event->key() == Qt::Key_O)) {
    // The keys act only through an enabled OK.
    if (okBtn_->isEnabled()) OKBtnClick();
    return;
  }
  if (event->key() == Qt::Key_Escape || (alt && event->key() == Qt::Key_X)) {
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace vyr
