// The field arithmetic dialog of the line-item editor.
#include "editors/body/ui/FieldOperatorFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <cstdio>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "editors/body/BodyToolHooks.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

// The literals here are UTF-8 while LocalizeWording is given Big5, so the text is encoded first,
// looked up, and only then decoded into the QString the widgets take.
QString OperatorWording(const char* utf8) { return QtFromBig5(LocalizeWording(Utf8ToBig5(utf8))); }

// Gives back the pointer it was handed with its own type kept, so a control can be created, named
// and stored in its member in one expression.
template <typename Widget>
Widget* OperatorControl(Widget* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// The field chosen in a list; 0 when none is.
int ChosenFieldNo(const QListWidget* list) {
  // A QListWidget can have a current item that is not selected, so both are tested. The number
  // comes from the UserRole data that SetDialog stores, not from the shown text.
  const QListWidgetItem* item = list->currentItem();
  return item != nullptr && item->isSelected() ? item->data(Qt::UserRole).toInt() : 0;
}

}  // namespace

TFieldOperatorFrm::TFieldOperatorFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("FieldOperatorFrm");
  setWindowTitle(OperatorWording("四則運算及拷貝"));
  auto* lists = new QGridLayout;
  lists->addWidget(new QLabel(OperatorWording("來源欄位名稱"), this), 0, 0);
  lists->addWidget(new QLabel(OperatorWording("目的欄位名稱"), this), 0, 1);
  srcLBox_ = OperatorControl(new QListWidget(this), "SrcLBox");
  srcLBox_->setToolTip(
      OperatorWording("判斷該行是否需計算或拷貝的欄位，計算時選取的欄位有值才會計算，"
                      "拷貝則不分是否空白皆拷貝。"));
  objLBox_ = OperatorControl(new QListWidget(this), "ObjLBox");
  objLBox_->setToolTip(OperatorWording("存計算結果的欄位"));
  lists->addWidget(srcLBox_, 1, 0);
  lists->addWidget(objLBox_, 1, 1);

  auto* expressions = new QGridLayout;
  expressions->addWidget(new QLabel(OperatorWording("計算時可用下列二者之一"), this), 0, 0, 1, 3);
  opEdit_ = OperatorControl(new QLineEdit(this), "OPEdit");
  expressions->addWidget(new QLabel(OperatorWording("1. 簡單運算式"), this), 1, 0);
  expressions->addWidget(opEdit_, 1, 1);
  expressions->addWidget(new QLabel(OperatorWording("(只作 + - * / 的單一運算，如 *5PCE)"), this), 1, 2);
  stdEdit_ = OperatorControl(new QLineEdit(this), "StdEdit");
  expressions->addWidget(new QLabel(OperatorWording("2. 複合運算式"), this), 2, 0);
  expressions->addWidget(stdEdit_, 2, 1);
  unitEdit_ = OperatorControl(new QLineEdit(this), "UnitEdit");
  unitEdit_->setToolTip(OperatorWording("計算結果所用的單位(只適用於複合運算式)"));
  expressions->addWidget(new QLabel(OperatorWording("單位"), this), 2, 2);
  expressions->addWidget(unitEdit_, 2, 3);
  expressions->addWidget(new QLabel(OperatorWording("支援標準的四則運算式，來源欄位的名稱由欄位號碼加 'F' "
                                                    "定義，如 F5 代表數量。例子 (F5+10)*F6/5。"),
                                    this),
                         3, 0, 1, 4);
  onlySrcCBox_ = OperatorControl(new QCheckBox(this), "OnlySRcCBox");
  onlySrcCBox_->setToolTip(OperatorWording("只計算特定的來源單位"));
  srcUnitEdit_ = OperatorControl(new QLineEdit(this), "SrcUnitEdit");
  srcUnitEdit_->setToolTip(OperatorWording("只計算來源單位與此相同的資料(適用於簡單及複合運算式)"));
  expressions->addWidget(onlySrcCBox_, 4, 0);
  expressions->addWidget(srcUnitEdit_, 4, 1);

  everyRBox_ = OperatorControl(new QRadioButton(OperatorWording("每一行資料皆處理"), this), "EveryRBox");
  cursorRBox_ =
      OperatorControl(new QRadioButton(OperatorWording("只處理游標(含)以下的資料"), this), "CursorRBox");
  blockRBox_ = OperatorControl(new QRadioButton(OperatorWording("只處理區塊內的資料"), this), "BlockRBox");
  // The three radio buttons share this dialog as parent, so Qt treats them as one exclusive group:
  // checking one unchecks the others.
  everyRBox_->setChecked(true);
  // Stays disabled until SetDialog reports a marked block.
  blockRBox_->setEnabled(false);
  sumTotalCBox_ = OperatorControl(new QCheckBox(OperatorWording("自動作加總"), this), "SumTotalCBox");
  sumTotalCBox_->setChecked(true);
  copyOnlyCBox_ =
      OperatorControl(new QCheckBox(OperatorWording("只作拷貝欄位上的資料"), this), "CopyOnlyCBox");
  auto* options = new QVBoxLayout;
  for (QWidget* option :
       std::initializer_list<QWidget*>{everyRBox_, cursorRBox_, blockRBox_, sumTotalCBox_, copyOnlyCBox_})
    options->addWidget(option);

  auto* okBtn = OperatorControl(new QPushButton(OperatorWording("確 定(O)"), this), "OKBtn");
  auto* cancelBtn = OperatorControl(new QPushButton(OperatorWording("離 開(X)"), this), "CancelBtn");
  // Neither button is auto-default, which leaves plain Enter to keyPressEvent, where it means OK.
  okBtn->setAutoDefault(false);
  cancelBtn->setAutoDefault(false);
  connect(okBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  // RunFieldOperatorForm reads outcome_ and ignores the result code of QDialog, so the outcome is
  // set before the dialog closes.
  connect(cancelBtn, &QPushButton::clicked, this, [this] {
    outcome_ = kDialogCancel;
    reject();
  });
  // Alt+O and Alt+X reach the buttons ahead of the focused edit, which
  // would type the letter.
  for (const auto& [keys, button] : {std::pair{"Alt+O", okBtn}, {"Alt+X", cancelBtn}})
    connect(new QShortcut(QKeySequence(QString::fromLatin1(keys)), this), &QShortcut::activated, button,
            &QPushButton::click);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okBtn);
  buttons->addWidget(cancelBtn);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists, 1);
  layout->addLayout(expressions);
  layout->addLayout(options);
  layout->addLayout(buttons);
  PrepareForm(this);
  // Comes after the controls are built and prepared, so that typing starts in the simple
  // operation.
  opEdit_->setFocus();
}

// Call before exec. It may be called again: the lists are emptied first and the block choice is
// worked out anew.
void TFieldOperatorFrm::SetDialog(const FieldOperatorDialog& dialog) {
  for (QListWidget* list : {srcLBox_, objLBox_}) {
    list->clear();
    for (const BodyFieldEntry& field : dialog.Fields) {
      // "%3d " needs at most 11 characters for an int, a space and the terminator, 13 in all, so
      // 16 bytes hold any field number.
      char number[16];
      std::snprintf(number, sizeof number, "%3d ", field.FieldNo);
      auto* item = new QListWidgetItem(QtFromBig5(number + field.FieldName), list);
      // Field 5 is listed as "  5 " and its name, carries 5 as its data, and is preselected when
      // TargetField is "F5".
      item->setData(Qt::UserRole, field.FieldNo);
      if ("F" + std::to_string(field.FieldNo) == dialog.TargetField) {
        // ChosenFieldNo wants the item both current and selected, so both are set. With no
        // matching field the list is left without a choice made here.
        list->setCurrentItem(item);
        item->setSelected(true);
      }
    }
  }
  // A marked block enables the choice and takes it. Without one, a block choice left from before
  // falls back to every row, since a disabled button must not stay the chosen one. A cursor choice
  // is left alone.
  blockRBox_->setEnabled(dialog.BlockMarked);
  if (dialog.BlockMarked)
    blockRBox_->setChecked(true);
  else if (blockRBox_->isChecked())
    everyRBox_->setChecked(true);
}

// Gathers the controls into one input, lets ReadFieldOperatorInput judge it and fill operation_,
// and closes the dialog only when no message comes back. After a message the dialog stays open
// with the typed values intact.
void TFieldOperatorFrm::OKBtnClick() {
  FieldOperatorInput input;
  input.SimpleText = Big5FromQt(opEdit_->text());
  input.ExpressionText = Big5FromQt(stdEdit_->text());
  input.UnitText = Big5FromQt(unitEdit_->text());
  input.OnlySourceUnit = onlySrcCBox_->isChecked();
  input.SourceUnitText = Big5FromQt(srcUnitEdit_->text());
  input.CopyOnly = copyOnlyCBox_->isChecked();
  // 0 stands for no field chosen and is passed on for the check to judge.
  input.SourceFieldNo = ChosenFieldNo(srcLBox_);
  input.TargetFieldNo = ChosenFieldNo(objLBox_);
  // The rows as a number: 3 for the marked block, 2 from the cursor down, 1 for every row. 1 is
  // also the fallback when neither of the other two is checked.
  input.RowRange = blockRBox_->isChecked() ? 3 : cursorRBox_->isChecked() ? 2 : 1;
  input.AutoSum = sumTotalCBox_->isChecked();
  const FieldOperatorCheck check = ReadFieldOperatorInput(input, operation_);
  if (!check.Message.empty()) {
    // The message box is modal and takes the focus, so the focus is moved to the edit or list at
    // fault after it closes.
    ShowMessageBox(check.Message, mtError, mbOK);
    switch (check.Focus) {
      case FieldOperatorFocus::Simple: opEdit_->setFocus(); break;
      case FieldOperatorFocus::SourceUnit: srcUnitEdit_->setFocus(); break;
      case FieldOperatorFocus::Fields: srcLBox_->setFocus(); break;
      case FieldOperatorFocus::None: break;
    }
    return;
  }
  // Yes and OK both accept; the outcome alone tells the caller whether to copy or to compute.
  outcome_ = input.CopyOnly ? kDialogYes : kDialogOK;
  accept();
}

void TFieldOperatorFrm::keyPressEvent(QKeyEvent* event) {
  // Enter on the number pad arrives with KeypadModifier, so that modifier counts as plain too.
  // Enter with Shift, Ctrl or Alt does not and goes on to QDialog.
  const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
  if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    OKBtnClick();
    return;
  }
  if (plain && event->key() == Qt::Key_Escape) {
    outcome_ = kDialogCancel;
    reject();
    return;
  }
  if (plain && event->key() == Qt::Key_F1) {
    ShowHelpPage(1054);
    return;
  }
  QDialog::keyPressEvent(event);
}

// The caller's Operation is replaced only after OK or Yes. Closing the window by its frame leaves
// outcome_ at its initial kDialogCancel, so it counts as Cancel.
int RunFieldOperatorForm(FieldOperatorDialog& dialog) {
  TFieldOperatorFrm form(QApplication::activeWindow());
  form.SetDialog(dialog);
  form.exec();
  if (form.Outcome() != kDialogCancel) dialog.Operation = form.Operation();
  return form.Outcome();
}

// Puts the function into the hook table, through which the editor can open the dialog without
// depending on this class.
void InstallFieldOperatorForm() { InstallHook(&BodyToolHooks::FieldOperator, RunFieldOperatorForm); }

}  // namespace vyr
