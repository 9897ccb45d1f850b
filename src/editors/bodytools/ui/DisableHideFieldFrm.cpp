/*
 * Shows the body fields of a form as a check list and stores which ones are hidden. The
 * constructor reads the list for the given form and body type, and OKBtnClick copies the check
 * marks back into that same list and writes it. The rows and list_.Items are tied only by
 * position, so their order has to stay the same between the two.
 */
#include "editors/bodytools/ui/DisableHideFieldFrm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/db/DatabaseErrors.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "editors/body/BodyToolHooks.h"
#include "platform/text/render/QtText.h"
#include "session/FormSEQUpgrade.h"

namespace vyr {

// Fills options_ completely before reading; OKBtnClick writes with the same options, so the list
// goes back under the settings it was read with.
TDisableHideFieldFrm::TDisableHideFieldFrm(const DisableHideFieldDialog& values, QWidget* parent)
    : QDialog(parent) {
  setObjectName("DisableHideFieldFrm");
  setWindowTitle(QString::fromUtf8("設定隱藏欄位"));
  options_.FormNo = values.FormNo;
  options_.BodyType = values.BodyType;
  options_.ByForm = Global.Settings.On("HideByForm");
  options_.IEType = Global.IEType;
  options_.SeqFolder = FormSEQFolder();
  RunWithDBErrorHandler("TDisableHideFieldFrm.FormShow", [this] { list_ = ReadHiddenFields(options_); });
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QtFromBig5(list_.Title), this);
  title->setObjectName("FormNameLabel");
  layout->addWidget(title);
  listBox_ = new QListWidget(this);
  listBox_->setObjectName("FNameCLBox");
  // One row per item, in list order, because OKBtnClick finds the item for row i at index i.
  // Sorting or filtering the rows would put the marks on the wrong fields.
  for (const EditFieldItem& item : list_.Items) {
    auto* row = new QListWidgetItem(QtFromBig5(item.Text), listBox_);
    row->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    row->setCheckState(item.Checked ? Qt::Checked : Qt::Unchecked);
  }
  layout->addWidget(listBox_);
  auto* buttons = new QHBoxLayout;
  const auto button = [this, buttons](const char* name, const char* caption, bool ok) {
    auto* push = new QPushButton(QString::fromUtf8(caption), this);
    push->setObjectName(name);
    // With auto-default on, a focused button would click itself on Enter; this leaves Enter to
    // keyPressEvent.
    push->setAutoDefault(false);
    if (ok)
      connect(push, &QPushButton::clicked, this, &TDisableHideFieldFrm::OKBtnClick);
    else
      connect(push, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(push);
    return push;
  };
  button("OKBtn", "確  定 (O)", true);
  button("CancelBtn", "離  開 (X)", false);
  buttons->addStretch();
  // The small buttons carry the Alt keys of the two above.
  button("Button1", "&O", true)->setMaximumWidth(28);
  button("Button2", "&X", false)->setMaximumWidth(28);
  layout->addLayout(buttons);
  resize(460, 520);
  PrepareForm(this);
}

// Modifiers are compared exactly, so Ctrl+O, for example, isn't taken as OK. Keys not handled here
// go to QDialog, which keeps Escape closing the window.
void TDisableHideFieldFrm::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const auto mods = event->modifiers();
  if (key == Qt::Key_F1 && mods == Qt::NoModifier) {
    ShowHelpPage(1058);
    return;
  }
  if (((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) ||
      (key == Qt::Key_O && mods == Qt::AltModifier)) {
    OKBtnClick();
    return;
  }
  if (key == Qt::Key_X && mods == Qt::AltModifier) {
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TDisableHideFieldFrm::OKBtnClick() {
  // Both bounds are checked, so neither a missing row nor a missing item is accessed.
  for (int i = 0; i < listBox_->count() && i < static_cast<int>(list_.Items.size()); ++i)
    list_.Items[static_cast<std::size_t>(i)].Checked = listBox_->item(i)->checkState() == Qt::Checked;
  // Closes only when the handler reports success; after a database error the window stays open
  // with the marks as set.
  if (RunWithDBErrorHandler("TDisableHideFieldFrm.OKBtnClick",
                            [this] { WriteHiddenFields(options_, list_); }))
    accept();
}

// The dialog values serve as input only; the outcome is the return code, and the stored list is
// written by the form itself.
int RunDisableHideFieldForm(DisableHideFieldDialog& dialog) {
  TDisableHideFieldFrm form(dialog, QApplication::activeWindow());
  return form.exec() == QDialog::Accepted ? kDialogOK : kDialogCancel;
}

}  // namespace vyr
