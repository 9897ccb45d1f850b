/*
 * Lets the user choose how breakdown tables are made, runs the work and shows the outcome, all
 * from one modal dialog. The radios drive AllModeRBtnClick, which fits the options to the chosen
 * way; ChosenOptions turns the controls into the options RunBreakDown takes. OKBtnClick swaps the
 * choice for a progress panel during that synchronous run and then closes, or puts the choice
 * back. Whether OK may run at all is settled in showEvent, and both the keyboard path and
 * OKBtnClick go by the button's enabled state.
 */
#include "editors/bodytools/ui/BreakDownFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/EditRights.h"
#include "common/db/DatabaseErrors.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/tables/BreakDownTables.h"
#include "common/text/Wording.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/bodytools/BreakDownRun.h"
#include "editors/bodytools/ui/LabelTableEditors.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"
#include "print/dialogs/ui/ShowMemoFrm.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

namespace {

template <class Widget>
Widget* BreakDownControl(Widget* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

TBreakDownFrm::TBreakDownFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("BreakDownFrm");
  setWindowTitle(QString::fromUtf8("製作 Break Down"));
  // A default that can be replaced before OK is pressed; it captures this, so a copy of it must
  // not outlive the dialog.
  ShowResult = [this](const std::string& title, const std::vector<std::string>& lines) {
    ShowMemoLines(title, lines, this);
  };
  auto* layout = new QVBoxLayout(this);
  auto* ask =
      BreakDownControl(new QGroupBox(QString::fromUtf8("選擇製作 Break Down 的方式"), this), "AskPanel");
  auto* askLayout = new QVBoxLayout(ask);
  const struct {
    BreakDownWay way;
    const char* name;
    const char* caption;
  } radios[] = {
      {BreakDownWay::Cloth, "ClothRBtn", "1.按布類的方式製作"},
      {BreakDownWay::Detail, "ModeARBtn", "2.按細項條列方式製作"},
      {BreakDownWay::StyleColor, "ModeBRBtn", "3.按 Style/Color 條列方式製作"},
      {BreakDownWay::ColorSize, "ModeCRBtn", "4.按 Color/Size  欄位方式製作"},
      {BreakDownWay::Shoes, "ShoesRBtn", "5.按鞋類的方式製作"},
      {BreakDownWay::BigMark, "BMarkRBtn", "6.按大品名統計箱號及數量的方式製作"},
  };
  for (const auto& radio : radios) {
    auto* button = BreakDownControl(new QRadioButton(QString::fromUtf8(radio.caption), ask), radio.name);
    askLayout->addWidget(button);
    ways_.emplace_back(radio.way, button);
    // The signal comes from the radio switched off as well as the one switched on; the slot works
    // from the current state, so it needn't tell them apart.
    connect(button, &QRadioButton::toggled, this, &TBreakDownFrm::AllModeRBtnClick);
  }
  MixCBox = BreakDownControl(new QCheckBox(QString::fromUtf8("混箱"), ask), "MixCBox");
  SpliteByPOCBox = BreakDownControl(new QCheckBox(QString::fromUtf8("以 PO 分列"), ask), "SpliteByPOCBox");
  ColorOnlyCBox = BreakDownControl(new QCheckBox(QString::fromUtf8("只合計顏色"), ask), "ColorOnlyCBox");
  InputColorCBox = BreakDownControl(new QCheckBox(QString::fromUtf8("只輸入顏色"), ask), "InputColorCBox");
  for (QCheckBox* box : {MixCBox, SpliteByPOCBox, ColorOnlyCBox, InputColorCBox}) askLayout->addWidget(box);
  EditSizeOrderBtn =
      BreakDownControl(new QPushButton(QString::fromUtf8("Size 順序"), ask), "EditSizeOrderBtn");
  EditSizeOrder4Btn =
      BreakDownControl(new QPushButton(QString::fromUtf8("Size 順序"), ask), "EditSizeOrder4Btn");
  EditPOStyleSBtn =
      BreakDownControl(new QPushButton(QString::fromUtf8("PO 及 Style 字樣"), ask), "EditPOStyleSBtn");
  EditPOSBtn = BreakDownControl(new QPushButton(QString::fromUtf8("PO 字樣"), ask), "EditPOSBtn");
  auto* labelButtons = new QHBoxLayout;
  for (QPushButton* button : {EditSizeOrderBtn, EditSizeOrder4Btn, EditPOStyleSBtn, EditPOSBtn}) {
    // Without auto-default a focused editor button leaves Enter to the dialog, where keyPressEvent
    // treats it as OK.
    button->setAutoDefault(false);
    labelButtons->addWidget(button);
  }
  askLayout->addLayout(labelButtons);
  connect(EditSizeOrderBtn, &QPushButton::clicked, this,
          [this] { TEditSizeOrderFrm("SOrder", this).exec(); });
  connect(EditSizeOrder4Btn, &QPushButton::clicked, this,
          [this] { TEditSizeOrderFrm("SOrder4", this).exec(); });
  connect(EditPOStyleSBtn, &QPushButton::clicked, this, [this] { TEditPOStyleFrm({}, this).exec(); });
  connect(EditPOSBtn, &QPushButton::clicked, this, [this] { TEditPOStyleFrm("P", this).exec(); });
  layout->addWidget(ask);
  AskPanel = ask;
  WorkPanel = BreakDownControl(new QWidget(this), "WorkPanel");
  auto* work = new QVBoxLayout(WorkPanel);
  work->addWidget(new QLabel(QString::fromUtf8("..工作中.."), WorkPanel));
  MainPBar = BreakDownControl(new QProgressBar(WorkPanel), "MainPBar");
  work->addWidget(MainPBar);
  WorkPanel->hide();
  layout->addWidget(WorkPanel);
  auto* buttons = new QHBoxLayout;
  OKBtn = BreakDownControl(new QPushButton(QString::fromUtf8("確 定(&O)"), this), "OKBtn");
  CancelBtn = BreakDownControl(new QPushButton(QString::fromUtf8("取 消(&X)"), this), "CancelBtn");
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, &TBreakDownFrm::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  try {
    EnsureBreakDownTables();
  } catch (const DbError&) {
    // Without the label tables the ways read empty lists.
  }
  // Checking a radio fires AllModeRBtnClick, which touches the option boxes and editor buttons, so
  // this has to wait until they have been created.
  RadioOf(PresetBreakDownWay())->setChecked(true);
  AllModeRBtnClick();
  PrepareForm(this);
}

QRadioButton* TBreakDownFrm::RadioOf(BreakDownWay way) const {
  for (const auto& [radioWay, button] : ways_)
    if (radioWay == way) return button;
  // A way with no radio falls back to the first one, Cloth; the list must be filled by then, as
  // front() of an empty vector is undefined.
  return ways_.front().second;
}

// The two color boxes stay in view and are greyed outside StyleColor, while the other options
// vanish when they don't apply; Shoes and BigMark show none of those others.
void TBreakDownFrm::AllModeRBtnClick() {
  const BreakDownWay way = ChosenOptions().Way;
  MixCBox->setVisible(way == BreakDownWay::Cloth);
  SpliteByPOCBox->setVisible(way == BreakDownWay::Detail);
  ColorOnlyCBox->setEnabled(way == BreakDownWay::StyleColor);
  InputColorCBox->setEnabled(way == BreakDownWay::StyleColor);
  EditSizeOrderBtn->setVisible(way == BreakDownWay::Detail);
  EditPOStyleSBtn->setVisible(way == BreakDownWay::Detail);
  EditPOSBtn->setVisible(way == BreakDownWay::StyleColor);
  EditSizeOrder4Btn->setVisible(way == BreakDownWay::ColorSize);
}

// The flags are read whether or not their boxes are shown: MixCBox ticked under Cloth still gives
// Mixed as true after a switch to Detail, so Mixed alone doesn't tell that Cloth was chosen.
BreakDownOptions TBreakDownFrm::ChosenOptions() const {
  BreakDownOptions options;
  for (const auto& [way, button] : ways_)
    if (button->isChecked()) options.Way = way;
  options.Mixed = MixCBox->isChecked();
  options.SplitByPO = SpliteByPOCBox->isChecked();
  options.ColorOnly = ColorOnlyCBox->isChecked();
  options.InputColor = InputColorCBox->isChecked();
  return options;
}

void TBreakDownFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The break down is stored into the header and saved: not into a file
  // held read-only.
  const bool mayChange = ConfirmEditOfSentData();
  // ConfirmEditOfSentData has run by now in either case; a refusal there disables OK without
  // asking about the slot.
  OKBtn->setEnabled(mayChange && !SlotHeldReadOnly(Global.CurrentSlot));
}

void TBreakDownFrm::keyPressEvent(QKeyEvent* event) {
  const bool alt = event->modifiers() & Qt::AltModifier;
  // Keys handled here return before the base class sees them, so QDialog doesn't act on the same
  // Enter or Escape again.
  if (event->key() == Qt::Key_Escape || (alt && event->key() == Qt::Key_X)) {
    reject();
    return;
  }
  if (event->key() == Qt::Key_F1) {
    ShowHelpWindow(this, 1090);
    return;
  }
  // The keys act through the button, so they do nothing while the data file
  // may not be changed.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || (alt && event->key() == Qt::Key_O)) {
    if (OKBtn->isEnabled()) OKBtnClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TBreakDownFrm::OKBtnClick() {
  if (!OKBtn->isEnabled()) return;
  BreakDownOptions options = ChosenOptions();
  // While the packing list is read the work panel stands in for the choice.
  AskPanel->hide();
  WorkPanel->show();
  MainPBar->setValue(0);
  // Painted at once, without running the event loop under the work.
  layout()->activate();
  repaint();
  options.Progress = [this](int done, int total) {
    // The event loop isn't running during the work, so the bar is repainted directly; 5 done of 20
    // shows as 25%.
    MainPBar->setMaximum(total);
    MainPBar->setValue(done);
    MainPBar->repaint();
  };
  BreakDownResult result;
  try {
    result = RunBreakDown(options);
  } catch (const DbError& error) {
    // A database failure closes the dialog as cancelled, so RunBreakDownForm returns
    // kDialogCancel.
    ShowDBEngineError("TBreakDownFrm.OKBtnClick", error);
    reject();
    return;
  }
  if (!result.Error.empty()) {
    ShowMessageBox(result.Error, mtError, mbOK);
    // A shoe list without its size fields leaves the choice open.
    if (result.KeepOpen) {
      // The panels are swapped back and the earlier choices are still set, so the user can pick
      // another way and press OK again.
      WorkPanel->hide();
      AskPanel->show();
      return;
    }
  } else {
    std::vector<std::string> shown = result.Lines;
    shown.insert(shown.end(), result.Notes.begin(), result.Notes.end());
    ShowResult(LocalizeWording("顯示 Break Down 的結果"_b5), shown);
  }
  // Also reached after an error without KeepOpen, so kDialogOK tells that the run ended, not that
  // tables were shown.
  accept();
}

// Nothing passes through the BreakDownDialog argument; the caller learns the outcome from the
// return value.
int RunBreakDownForm(BreakDownDialog&) {
  TBreakDownFrm form(QApplication::activeWindow());
  return form.exec() == QDialog::Accepted ? kDialogOK : kDialogCancel;
}

}  // namespace vyr
