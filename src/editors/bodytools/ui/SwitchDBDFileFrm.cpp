/*
 * Shows one row for each work-file slot and lets the user open, close, copy from or choose a slot.
 * The state lives in Global.WorkFileSlots: ShowSlot copies a slot into its row, and SelectSlot
 * sets the buttons by what the slot holds and by CheckSlotChoice, so opening and closing both end
 * with it. The read-only ticks travel the other way and stay in the check boxes until
 * TakeReadOnlySwitches stores them. OK prepares the chosen slot before the window closes, and the
 * run function returns its number.
 */
#include "editors/bodytools/ui/SwitchDBDFileFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/declaration/IETypeCaptions.h"
#include "common/forms/ui/PrepareForm.h"
#include "editors/bodytools/SecondaryFiles.h"
#include "editors/bodytools/ui/Copy2EntryFrm.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

namespace {

QLineEdit* SlotField(QWidget* parent, const QString& name) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setReadOnly(true);
  return field;
}

QPushButton* SwitchButton(QWidget* parent, const char* caption, const char* name) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(name);
  // Otherwise Enter could press whichever of these buttons has the focus; keyPressEvent ties Enter
  // to OK alone.
  button->setAutoDefault(false);
  return button;
}

// Returns a reference into the global slots, so writing through it changes the program's state.
// The number is not checked here and must be from 0 to kWorkFileSlotCount - 1.
TDBDInfo& SlotInfoOf(int slot) { return Global.WorkFileSlots[static_cast<std::size_t>(slot)]; }

}  // namespace

TSwitchDBDFileFrm::TSwitchDBDFileFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("SwitchDBDFileFrm");
  setWindowTitle(QString::fromUtf8("開啟及關閉副檔"));
  // No title-bar buttons: the window closes through its own buttons.
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) &
                 ~(Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  const char* headings[] = {"", "唯讀", "檔        名", "客戶簡稱", "備註", "進出口別"};
  for (int column = 0; column < 6; ++column)
    grid->addWidget(new QLabel(QString::fromUtf8(headings[column]), this), 0, column);
  for (int slot = 0; slot < kWorkFileSlotCount; ++slot) {
    const QString n = QString::number(slot);
    SlotRow& row = rows_[static_cast<std::size_t>(slot)];
    row.Radio = new QRadioButton(slot == 0 ? QString::fromUtf8("檔案 0") : n, this);
    row.Radio->setObjectName("RadioButton" + n);
    if (slot > 0) row.Radio->setToolTip(QString::fromUtf8("先選檔案號碼，再開啟或關閉檔案。"));
    // A radio button has no signal for a double click, so eventFilter picks it out of the raw
    // events.
    row.Radio->installEventFilter(this);
    row.ReadOnly = new QCheckBox(this);
    row.ReadOnly->setObjectName("CheckBox" + n);
    row.Name = SlotField(this, "Edit" + n);
    row.Customer = SlotField(this, "EditP" + n);
    row.Note = SlotField(this, "EditN" + n);
    row.Type = SlotField(this, "EditT" + n);
    grid->addWidget(row.Radio, slot + 1, 0);
    grid->addWidget(row.ReadOnly, slot + 1, 1);
    grid->addWidget(row.Name, slot + 1, 2);
    grid->addWidget(row.Customer, slot + 1, 3);
    grid->addWidget(row.Note, slot + 1, 4);
    grid->addWidget(row.Type, slot + 1, 5);
    // clicked comes only from the user, unlike toggled, so the setChecked inside SelectSlot does
    // not call SelectSlot again.
    connect(row.Radio, &QRadioButton::clicked, this, [this, slot] { SelectSlot(slot); });
  }
  layout->addLayout(grid);
  okLabel_ = new QLabel(this);
  okLabel_->setObjectName("OkLabel");
  layout->addWidget(okLabel_);
  auto* buttons = new QHBoxLayout;
  openBtn_ = SwitchButton(this, "開啟檔案(&2)", "OpenDBDBtn");
  closeBtn_ = SwitchButton(this, "關閉檔案(&C)", "CloseDBDBtn");
  copyBtn_ = SwitchButton(this, "拷貝表頭資料至主檔(&T)", "CopyEntryBtn");
  okBtn_ = SwitchButton(this, "確  定 (&O)", "OKBtn");
  for (QPushButton* button : {openBtn_, closeBtn_, copyBtn_}) buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(okBtn_);
  layout->addLayout(buttons);
  connect(openBtn_, &QPushButton::clicked, this, &TSwitchDBDFileFrm::OpenDBDBtnClick);
  connect(closeBtn_, &QPushButton::clicked, this, &TSwitchDBDFileFrm::CloseDBDBtnClick);
  connect(copyBtn_, &QPushButton::clicked, this, &TSwitchDBDFileFrm::CopyEntryBtnClick);
  connect(okBtn_, &QPushButton::clicked, this, &TSwitchDBDFileFrm::OKBtnClick);

  for (int slot = 0; slot < kWorkFileSlotCount; ++slot) ShowSlot(slot);
  // A current slot out of range, such as -1, falls back to the main file in slot 0.
  const int current =
      Global.CurrentSlot >= 0 && Global.CurrentSlot < kWorkFileSlotCount ? Global.CurrentSlot : 0;
  ResultSlot = current;
  SelectSlot(current);
  PrepareForm(this);
}

// An empty Name means an empty slot. Its other fields are then shown blank whatever the record
// still holds, and its read-only box is unticked and disabled.
void TSwitchDBDFileFrm::ShowSlot(int slot) {
  const TDBDInfo& info = SlotInfoOf(slot);
  SlotRow& row = rows_[static_cast<std::size_t>(slot)];
  const bool held = !info.Name.empty();
  row.Name->setText(QtFromBig5(info.Name));
  row.Customer->setText(held ? QtFromBig5(info.Customer) : QString());
  row.Note->setText(held ? QtFromBig5(info.Note) : QString());
  row.Type->setText(held ? QtFromBig5(IETypeCaption(info.IEType)) : QString());
  row.ReadOnly->setChecked(held && info.ReadOnlySetting);
  row.ReadOnly->setEnabled(held);
}

// Slot 0 offers none of the open, close and copy buttons. An empty slot 3 offers opening; a filled
// one offers closing, and copying too if it is usable. OK needs a usable slot, and otherwise the
// label gives the reason.
void TSwitchDBDFileFrm::SelectSlot(int slot) {
  if (slot < 0 || slot >= kWorkFileSlotCount) return;
  selected_ = slot;
  rows_[static_cast<std::size_t>(slot)].Radio->setChecked(true);
  const bool held = !SlotInfoOf(slot).Name.empty();
  const SlotChoice choice = CheckSlotChoice(slot);
  okBtn_->setEnabled(choice == SlotChoice::Usable);
  openBtn_->setVisible(slot > 0 && !held);
  closeBtn_->setVisible(slot > 0 && held);
  copyBtn_->setVisible(slot > 0 && held && choice == SlotChoice::Usable);
  okLabel_->setText(QtFromBig5(SlotChoiceText(choice)));
  okLabel_->setVisible(choice != SlotChoice::Usable);
}

// Does nothing for the main file or while no open hook is installed. The row is redrawn only when
// the hook reports success, but the buttons are set again either way.
void TSwitchDBDFileFrm::OpenDBDBtnClick() {
  const auto& open = InstalledSecondaryFileHooks().OpenIntoSlot;
  const int slot = selected_;
  if (slot <= 0 || !open) return;
  if (open(slot)) ShowSlot(slot);
  SelectSlot(slot);
}

void TSwitchDBDFileFrm::CloseDBDBtnClick() {
  const int slot = selected_;
  if (slot <= 0) return;
  // Stores the ticks of all rows before the slot is closed, so the records agree with the window;
  // ShowSlot then redraws only the closed slot.
  TakeReadOnlySwitches();
  CloseSecondaryFile(slot);
  ShowSlot(slot);
  SelectSlot(slot);
}

void TSwitchDBDFileFrm::TakeReadOnlySwitches() {
  for (int slot = 0; slot < kWorkFileSlotCount; ++slot)
    SlotInfoOf(slot).ReadOnlySetting = rows_[static_cast<std::size_t>(slot)].ReadOnly->isChecked();
}

// OK's checks and the reading of the slot's file, without closing.
bool TSwitchDBDFileFrm::MakeSlotReady() {
  if (SlotInfoOf(selected_).Name.empty()) {
    ShowMessageBox("請選擇一個有檔案名稱的檔案 !"_b5, mtWarning, mbOK);
    return false;
  }
  // The ticks must reach the slot records before the file is prepared, or the preparation would
  // run with the old settings in place.
  TakeReadOnlySwitches();
  return PrepareSlotWorkFile(selected_);
}

// A slot that cannot be made ready closes the window as a cancel, so the caller gets -1.
// ResultSlot changes only after the preparation has succeeded.
void TSwitchDBDFileFrm::OKBtnClick() {
  if (!okBtn_->isEnabled()) return;
  if (!MakeSlotReady()) {
    reject();
    return;
  }
  ResultSlot = selected_;
  accept();
}

// Copies from the selected secondary file after the same preparation as OK, but a failure here
// leaves the window open. Either way the selection returns to slot 0, the main file.
void TSwitchDBDFileFrm::CopyEntryBtnClick() {
  if (!copyBtn_->isVisible() || !copyBtn_->isEnabled()) return;
  const int slot = selected_;
  if (MakeSlotReady() && slot > 0) {
    TCopy2EntryFrm copy(slot, this);
    copy.exec();
  }
  SelectSlot(0);
}

void TSwitchDBDFileFrm::keyPressEvent(QKeyEvent* event) {
  const auto clickIfActive = [event](QPushButton* button) {
    // The key is consumed even when its button is hidden or disabled, so it does not go on to
    // QDialog.
    event->accept();
    if (button->isVisible() && button->isEnabled()) button->click();
  };
  // Holds for Alt alone; with Shift or Ctrl added, the key falls through to the handling below.
  if (event->modifiers() == Qt::AltModifier) {
    switch (event->key()) {
      case Qt::Key_S: return clickIfActive(openBtn_);
      case Qt::Key_C: return clickIfActive(closeBtn_);
      case Qt::Key_O: return clickIfActive(okBtn_);
      case Qt::Key_X: reject(); return;
      default: break;
    }
  }
  if (event->key() == Qt::Key_F1) {
    ShowHelpWindow(this, 1232);
    return;
  }
  // Enter acts only through an enabled OK.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return clickIfActive(okBtn_);
  // Escape ends up here, and QDialog turns it into a cancel.
  QDialog::keyPressEvent(event);
}

// A double click on a slot's radio button selects it and presses OK in one go. If the slot is not
// usable it is only selected, and the event is consumed in both cases.
bool TSwitchDBDFileFrm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    for (int slot = 0; slot < kWorkFileSlotCount; ++slot) {
      if (watched != rows_[static_cast<std::size_t>(slot)].Radio) continue;
      SelectSlot(slot);
      if (okBtn_->isEnabled()) OKBtnClick();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

int RunSwitchDBDFileForm() {
  TSwitchDBDFileFrm form(QApplication::activeWindow());
  // Slots count from 0, so -1 cannot be mistaken for one.
  if (form.exec() != QDialog::Accepted) return -1;
  return form.ResultSlot;
}

}  // namespace vyr
