/*
 * Lets the user pick one grid column from a list and returns its field number. SetValues takes a
 * copy of the caller's column data and fills the list, so it has to run before the dialog is
 * executed. The sort box rebuilds the same list in another order, and the OK button or a double
 * click turns the selected line back into a number. Only an accepted dialog passes that number to
 * the caller.
 */
#include "editors/bodytools/ui/JumpToOneFieldFrm.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/bodytools/JumpFieldList.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

TJumpToOneFieldFrm::TJumpToOneFieldFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("JumpToOneFieldFrm");
  setWindowTitle(QString::fromUtf8("選擇要跳至的欄位"));
  auto* layout = new QVBoxLayout(this);
  formNameLabel_ = new QLabel(this);
  formNameLabel_->setObjectName("FormNameLabel");
  layout->addWidget(formNameLabel_);
  sortByBox_ = new QCheckBox(QString::fromUtf8("按欄位號碼排序"), this);
  sortByBox_->setObjectName("SortByCBox");
  layout->addWidget(sortByBox_);
  list_ = new QListWidget(this);
  list_->setObjectName("FNameLBox");
  layout->addWidget(list_);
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
  connect(ok, &QPushButton::clicked, this, &TJumpToOneFieldFrm::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(sortByBox_, &QCheckBox::toggled, this, &TJumpToOneFieldFrm::FillList);
  connect(list_, &QListWidget::itemDoubleClicked, this, &TJumpToOneFieldFrm::OKBtnClick);
  Result.ChosenFieldNo = -1;
  PrepareForm(this);
}

void TJumpToOneFieldFrm::SetValues(const JumpToOneFieldDialog& values) {
  Result = values;
  // Any choice carried in by the caller is dropped, so -1 stands until a line is accepted.
  Result.ChosenFieldNo = -1;
  formNameLabel_->setText(QtFromBig5(JumpFormLabel(values.FormNo)));
  FillList();
}

void TJumpToOneFieldFrm::FillList() {
  std::vector<std::string> lines;
  // The count is the smallest of the stated column count and the two list lengths, so neither list
  // is read past its end: 12 columns with 10 titles give 10 lines. A negative count is raised to 0
  // first, because the cast to size_t would make it huge.
  const std::size_t count = std::min({static_cast<std::size_t>(std::max(Result.FormColumnCount, 0)),
                                      Result.ColumnFields.size(), Result.ColumnTitles.size()});
  for (std::size_t i = 0; i < count; ++i)
    lines.push_back(JumpFieldLine(Result.ColumnFields[i], Result.ColumnTitles[i]));
  // Whole lines are compared as strings, so the order depends on how JumpFieldLine writes the
  // number. Unchecked, the lines keep the column order.
  if (sortByBox_->isChecked()) std::sort(lines.begin(), lines.end());
  // Rebuilding the list also drops the selection, so the user must choose again after toggling the
  // sort box.
  list_->clear();
  for (const std::string& line : lines) list_->addItem(QtFromBig5(line));
}

void TJumpToOneFieldFrm::OKBtnClick() {
  const QListWidgetItem* chosen = list_->currentItem();
  // A list can have a current item that is not selected, so both conditions are tested.
  if (chosen == nullptr || !chosen->isSelected()) {
    ShowMessageBox("沒有選擇欄位 !"_b5, mtWarning, mbOK);
    return;
  }
  // The number is read back from the line's text, not from its position, so it stays right in
  // either sort order. A line giving no positive number leaves the dialog open.
  const int fieldNo = JumpFieldNumber(Big5FromQt(chosen->text()));
  if (fieldNo <= 0) return;
  Result.ChosenFieldNo = fieldNo;
  accept();
}

// On cancel the caller's dialog is left untouched, and on OK only ChosenFieldNo is copied back.
int RunJumpToOneFieldForm(JumpToOneFieldDialog& dialog) {
  TJumpToOneFieldFrm form(QApplication::activeWindow());
  form.SetValues(dialog);
  if (form.exec() != QDialog::Accepted) return kDialogCancel;
  dialog.ChosenFieldNo = form.Result.ChosenFieldNo;
  return kDialogOK;
}

}  // namespace vyr
