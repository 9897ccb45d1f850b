/*
 * Asks which rows or fields of a body are to be deleted and collects the answer in Result; nothing
 * is deleted here. Leaving an item number or picking a field adjusts the other end of its range
 * and may tick the matching box, so the user seldom has to tick it by hand. OK copies the controls
 * into Result, and RunBodyDeleteForm hands that to the caller only when the window was accepted.
 */
#include "editors/bodytools/ui/BodyDeleteFrm.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/forms/ui/PrepareForm.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/bodytools/ParameterDialogChecks.h"
#include "editors/bodytools/ui/ParameterDialogWidgets.h"
#include "platform/db/DbError.h"
#include "platform/text/render/QtText.h"

namespace vyr {

TBodyDeleteFrm::TBodyDeleteFrm(const std::string& bodyType, QWidget* parent) : QDialog(parent) {
  setObjectName("BodyDeleteFrm");
  setWindowTitle(QString::fromUtf8("刪除表身資料"));
  // Set once here and not touched by OKBtnClick, so the body type travels back to the caller with
  // the choices.
  Result.BodyType = bodyType;
  auto* layout = new QVBoxLayout(this);
  deleteAllBox_ = ParamDlgCheck(this, "刪除表身全部資料", "DeleteAllCBox");
  subtotalBox_ = ParamDlgCheck(this, "刪除全部小計(Subtotal)及加總資料", "DeleteSubtotalCbox");
  itemBox_ = ParamDlgCheck(this, "刪除項次範圍資料 (水平的)", "DeleteItemCBox");
  headingBox_ = ParamDlgCheck(this, "包含刪除範圍間的大品名", "DeleteBMarkCBox");
  fieldBox_ = ParamDlgCheck(this, "刪除欄位範圍資料 (垂直的)", "DeleteFieldCBox");
  spaceBox_ = ParamDlgCheck(this, "刪除全部空白行", "DeleteSpaceCBox");
  fromItemEdit_ = ParamDlgEdit(this, "FromItemEdit");
  toItemEdit_ = ParamDlgEdit(this, "ToItemEdit");
  fromFieldBox_ = new QComboBox(this);
  fromFieldBox_->setObjectName("FromFieldCBox");
  toFieldBox_ = new QComboBox(this);
  toFieldBox_->setObjectName("ToFieldCBox");
  std::vector<std::string> fields;
  try {
    fields = BodyDeleteFieldItems(bodyType);
  } catch (const DbError&) {
    // Without the field list only the field range cannot be chosen.
  }
  for (QComboBox* box : {fromFieldBox_, toFieldBox_}) {
    for (const std::string& field : fields) box->addItem(QtFromBig5(field));
    // Index -1 means no field chosen. Filling a combo box selects its first entry, so without this
    // reset a range would seem to be picked already; the range handlers rely on -1 as well.
    box->setCurrentIndex(-1);
  }
  layout->addWidget(deleteAllBox_);
  layout->addWidget(subtotalBox_);
  layout->addWidget(itemBox_);
  auto* items = new QHBoxLayout;
  items->addWidget(ParamDlgLabel(this, "從 第"));
  items->addWidget(fromItemEdit_);
  items->addWidget(ParamDlgLabel(this, "項  至 第"));
  items->addWidget(toItemEdit_);
  items->addWidget(ParamDlgLabel(this, "項"));
  layout->addLayout(items);
  layout->addWidget(headingBox_);
  layout->addWidget(fieldBox_);
  auto* fieldRange = new QHBoxLayout;
  fieldRange->addWidget(ParamDlgLabel(this, "從"));
  fieldRange->addWidget(fromFieldBox_);
  fieldRange->addWidget(ParamDlgLabel(this, "至"));
  fieldRange->addWidget(toFieldBox_);
  layout->addLayout(fieldRange);
  layout->addWidget(spaceBox_);
  auto* buttons = new QHBoxLayout;
  auto* ok = ParamDlgButton(this, "確 定(&O)", "OKBtn");
  auto* cancel = ParamDlgButton(this, "取 消(&X)", "CancelBtn");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(fromItemEdit_, &QLineEdit::editingFinished, this, &TBodyDeleteFrm::FromItemEditExit);
  connect(toItemEdit_, &QLineEdit::editingFinished, this, &TBodyDeleteFrm::ToItemEditExit);
  // activated fires only for a choice made by the user, so the setCurrentIndex calls in the two
  // handlers do not set each other off.
  connect(fromFieldBox_, &QComboBox::activated, this, &TBodyDeleteFrm::FromFieldCBoxClick);
  connect(toFieldBox_, &QComboBox::activated, this, &TBodyDeleteFrm::ToFieldCBoxClick);
  connect(ok, &QPushButton::clicked, this, &TBodyDeleteFrm::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);
}

// AfterFromItemExit decides both texts, so both edits are rewritten, not just the one left. When
// it asks for the range, the headings box is ticked along with the item box.
void TBodyDeleteFrm::FromItemEditExit() {
  const ItemRangeTexts range =
      AfterFromItemExit(Big5FromQt(fromItemEdit_->text()), Big5FromQt(toItemEdit_->text()));
  fromItemEdit_->setText(QtFromBig5(range.From));
  toItemEdit_->setText(QtFromBig5(range.To));
  if (range.CheckRange) {
    headingBox_->setChecked(true);
    itemBox_->setChecked(true);
  }
}

// Counterpart for the upper end; it rewrites both texts too but ticks no box.
void TBodyDeleteFrm::ToItemEditExit() {
  const ItemRangeTexts range =
      AfterToItemExit(Big5FromQt(fromItemEdit_->text()), Big5FromQt(toItemEdit_->text()));
  fromItemEdit_->setText(QtFromBig5(range.From));
  toItemEdit_->setText(QtFromBig5(range.To));
}

// Keeps the end from lying before the start: with from 3 and to 1, to becomes 3. An unset end (-1)
// is also below from, so a first pick gives a range of one field.
void TBodyDeleteFrm::FromFieldCBoxClick() {
  const int from = fromFieldBox_->currentIndex(), to = toFieldBox_->currentIndex();
  if (from >= 0 && to < from) toFieldBox_->setCurrentIndex(from);
  if (from >= 0 || to >= 0) fieldBox_->setChecked(true);
}

// The start wins when both are set: with from 4 and to 1, to goes back to 4. With no start yet,
// picking 2 sets from to 2 as well, a range of one field.
void TBodyDeleteFrm::ToFieldCBoxClick() {
  const int from = fromFieldBox_->currentIndex(), to = toFieldBox_->currentIndex();
  if (from < 0 && to >= 0)
    fromFieldBox_->setCurrentIndex(to);
  else if (to < from)
    toFieldBox_->setCurrentIndex(from);
  if (fromFieldBox_->currentIndex() >= 0) fieldBox_->setChecked(true);
}

// Copies every control whether or not its box is ticked, so item and field texts may be filled
// while their flag is false; the flags tell which of them count. An unset field box gives an empty
// text.
void TBodyDeleteFrm::OKBtnClick() {
  Result.DeleteAll = deleteAllBox_->isChecked();
  Result.DeleteItems = itemBox_->isChecked();
  Result.FromItem = Big5FromQt(fromItemEdit_->text());
  Result.ToItem = Big5FromQt(toItemEdit_->text());
  Result.WithHeadings = headingBox_->isChecked();
  Result.DeleteFields = fieldBox_->isChecked();
  Result.FromField = Big5FromQt(fromFieldBox_->currentText());
  Result.ToField = Big5FromQt(toFieldBox_->currentText());
  Result.DeleteSubtotals = subtotalBox_->isChecked();
  Result.DeleteBlankRows = spaceBox_->isChecked();
  accept();
}

// Only the body type goes into the form, so earlier choices in dialog are not shown. After OK the
// whole structure is replaced by Result; after Cancel it is unchanged.
int RunBodyDeleteForm(BodyDeleteDialog& dialog) {
  TBodyDeleteFrm form(dialog.BodyType, QApplication::activeWindow());
  if (form.exec() != QDialog::Accepted) return kDialogCancel;
  dialog = form.Result;
  return kDialogOK;
}

}  // namespace vyr
