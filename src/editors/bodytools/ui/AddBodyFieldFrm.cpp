/*
 * Shows a form's body fields as a check list and writes the ticked choice back. The constructor
 * reads the list into list_, and ShowItems draws list_ into the widget. Ticks then live in the
 * widget alone until OK, where TakeChecks brings them back before the list is written.
 */
#include "editors/bodytools/ui/AddBodyFieldFrm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/db/DatabaseErrors.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "editors/body/BodyToolHooks.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

template <class Widget>
Widget* AddFieldControl(Widget* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

TAddBodyFieldFrm::TAddBodyFieldFrm(const AddBodyFieldDialog& values, QWidget* parent)
    : QDialog(parent), values_(values) {
  setObjectName("AddBodyFieldFrm");
  setWindowTitle(QString::fromUtf8("動態增減表單編輯欄位"));
  // Read before any widget is built, because the label below already shows the list's title.
  RunWithDBErrorHandler("TAddBodyFieldFrm.FormShow", [this] {
    list_ = ReadAddedFields(values_.FormNo, values_.BodyType, values_.KeptFields);
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(AddFieldControl(new QLabel(QtFromBig5(list_.Title), this), "FormNameLabel"));
  listBox_ = AddFieldControl(new QListWidget(this), "FNameCLBox");
  layout->addWidget(listBox_);
  auto* buttons = new QHBoxLayout;
  const auto button = [this, buttons](const char* name, const char* caption,
                                      void (TAddBodyFieldFrm::*click)()) {
    auto* push = AddFieldControl(new QPushButton(QString::fromUtf8(caption), this), name);
    // No button may become the automatic default; Enter is handled in keyPressEvent instead.
    push->setAutoDefault(false);
    connect(push, &QPushButton::clicked, this, click);
    buttons->addWidget(push);
    return push;
  };
  button("SelectAllBtn", "全 選(&A)", &TAddBodyFieldFrm::SelectAllBtnClick);
  button("HasDataBtn", "有資料的欄位", &TAddBodyFieldFrm::HasDataBtnClick)
      ->setToolTip(QString::fromUtf8("只勾選目前有資料的欄位及本表單預設的欄位"));
  buttons->addStretch();
  button("OKBtn", "確 定(&O)", &TAddBodyFieldFrm::OKBtnClick);
  auto* cancel = AddFieldControl(new QPushButton(QString::fromUtf8("取 消(&X)"), this), "CancelBtn");
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  ShowItems();
  resize(420, 520);
  PrepareForm(this);
}

void TAddBodyFieldFrm::ShowItems() {
  listBox_->clear();
  for (const EditFieldItem& item : list_.Items) {
    auto* row = new QListWidgetItem(QtFromBig5(item.Text), listBox_);
    // Without ItemIsEnabled the user cannot change the tick, but the row still shows its state.
    Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
    if (item.Enabled) flags |= Qt::ItemIsEnabled;
    row->setFlags(flags);
    row->setCheckState(item.Checked ? Qt::Checked : Qt::Unchecked);
  }
}

// Pairs rows and items by position, which holds because ShowItems adds one row per item in the
// same order.
void TAddBodyFieldFrm::TakeChecks() {
  for (int i = 0; i < listBox_->count() && i < static_cast<int>(list_.Items.size()); ++i)
    list_.Items[static_cast<std::size_t>(i)].Checked = listBox_->item(i)->checkState() == Qt::Checked;
}

// Sets the disabled rows too, as their flags stop only the user. list_ learns of it in TakeChecks.
void TAddBodyFieldFrm::SelectAllBtnClick() {
  for (int i = 0; i < listBox_->count(); ++i) listBox_->item(i)->setCheckState(Qt::Checked);
}

// The widget's ticks are not taken into list_ first, so the redraw shows only what list_ holds
// after the check and drops ticks set by hand since the last draw.
void TAddBodyFieldFrm::HasDataBtnClick() {
  RunWithDBErrorHandler("TAddBodyFieldFrm.HasDataBtnClick",
                        [this] { CheckFieldsWithData(list_, values_.BodyType); });
  ShowItems();
}

void TAddBodyFieldFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    ShowHelpPage(1059);
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      event->modifiers() == Qt::NoModifier) {
    OKBtnClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TAddBodyFieldFrm::OKBtnClick() {
  TakeChecks();
  // The dialog closes only when the write succeeded; otherwise it stays open with its ticks.
  if (RunWithDBErrorHandler("TAddBodyFieldFrm.OKBtnClick",
                            [this] { WriteAddedFields(values_.FormNo, values_.BodyType, list_); }))
    accept();
}

// The form works on its own copy of the values, so the caller's dialog structure is not changed.
int RunAddBodyFieldForm(AddBodyFieldDialog& dialog) {
  TAddBodyFieldFrm form(dialog, QApplication::activeWindow());
  return form.exec() == QDialog::Accepted ? kDialogOK : kDialogCancel;
}

}  // namespace vyr
