/*
 * Builds the window common to the shipping instruction exports and switches it between a small
 * size and a larger one with a log. A deriving class supplies captions and the small size, and
 * reports an export through ShowResult, which keeps the lines in log_ for saving. logShown_
 * records which size is in force, so ShowLog and HideLog move the window only on a real change.
 */
#include "edi/partner/ui/ShippingInstructionForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/partner/WQEDIExport.h"
#include "edi/partner/ui/EDILogPanel.h"

namespace vyr {

namespace {

constexpr int kLogWidth = 670;
constexpr int kLogHeight = 510;
// The log opens the window up and to the left by these.
constexpr int kLogRise = 110;
constexpr int kLogShift = 180;

}  // namespace

// Only the buttons that leave the window, save the log and leave the log are connected here; edit
// and export get no handler in this class.
TShippingInstructionForm::TShippingInstructionForm(QWidget* parent, int smallWidth, int smallHeight,
                                                   const char* editCaption, const char* exportCaption,
                                                   const char* exitCaption, const char* logExitCaption)
    : QDialog(parent), smallWidth_(smallWidth), smallHeight_(smallHeight) {
  auto* layout = new QVBoxLayout(this);
  Top = new QHBoxLayout;
  Options = new QVBoxLayout;
  MsgFunRGroup = new QGroupBox(Caption(" 異動別 "), this);
  MsgFunRGroup->setObjectName("MsgFunRGroup");
  messageButtons_ = new QButtonGroup(this);
  auto* functions = new QVBoxLayout(MsgFunRGroup);
  int id = 0;
  for (const char* item : {"原始", "替代", "取消"}) {
    auto* button = new QRadioButton(Caption(item), MsgFunRGroup);
    functions->addWidget(button);
    // The ids follow the order of the captions, 0 to 2, and are what MessageChoice returns.
    messageButtons_->addButton(button, id++);
  }
  messageButtons_->button(0)->setChecked(true);
  Options->addWidget(MsgFunRGroup);
  UppercaseCBox = new QCheckBox(Caption("轉成大寫英文字母"), this);
  UppercaseCBox->setObjectName("UppercaseCBox");
  UppercaseCBox->setChecked(true);
  Options->addWidget(UppercaseCBox);
  Options->addStretch(1);
  Top->addLayout(Options, 1);
  auto* buttons = new QVBoxLayout;
  EditBitBtn = CaptionButton(this, "EditBitBtn", editCaption, false);
  ExportBitBtn = CaptionButton(this, "ExportBitBtn", exportCaption, false);
  ExitBitBtn = CaptionButton(this, "ExitBitBtn", exitCaption, false);
  for (QPushButton* button : {EditBitBtn, ExportBitBtn, ExitBitBtn}) buttons->addWidget(button);
  buttons->addStretch(1);
  Top->addLayout(buttons);
  layout->addLayout(Top);

  const EDILogPanel log = BuildEDILogPanel(this, "儲存log檔", logExitCaption);
  MsgPanel = log.MsgPanel;
  MsgMemo = log.MsgMemo;
  SaveSBtn = log.SaveSBtn;
  ExitSBtn = log.ExitSBtn;
  layout->addWidget(MsgPanel, 1);

  connect(ExitBitBtn, &QPushButton::clicked, this, [this] { ExitBitBtnClick(); });
  connect(SaveSBtn, &QPushButton::clicked, this, [this] { SaveSBtnClick(); });
  connect(ExitSBtn, &QPushButton::clicked, this, [this] { ExitSBtnClick(); });
  resize(smallWidth_, smallHeight_);
}

// checkedId is -1 when no button is checked, which is turned into 0, the first choice.
int TShippingInstructionForm::MessageChoice() const { return std::max(0, messageButtons_->checkedId()); }

void TShippingInstructionForm::SetMessageChoice(int choice) {
  // An id outside 0 to 2 finds no button and leaves the choice as it is.
  if (QAbstractButton* button = messageButtons_->button(choice)) button->setChecked(true);
}

void TShippingInstructionForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TShippingInstructionForm::FormShow() { EditBitBtn->setEnabled(Global.Supervisor); }

void TShippingInstructionForm::ShowLog() {
  if (logShown_) return;
  logShown_ = true;
  MsgPanel->show();
  // A window at (400, 300) moves to (220, 190), and HideLog adds the same amounts back. A window
  // not yet visible is only resized.
  if (isVisible()) move(x() - kLogShift, y() - kLogRise);
  resize(kLogWidth, kLogHeight);
}

void TShippingInstructionForm::HideLog() {
  if (!logShown_) return;
  logShown_ = false;
  MsgPanel->hide();
  if (isVisible()) move(x() + kLogShift, y() + kLogRise);
  resize(smallWidth_, smallHeight_);
}

// Lines fill the memo but do not open the panel, which is left to ShowLog. log_ keeps them as
// given; only the text on view passes through LocalizeWording.
void TShippingInstructionForm::ShowResult(const std::vector<std::string>& lines) {
  log_ = lines;
  if (log_.empty()) {
    MsgMemo->clear();
    HideLog();
    return;
  }
  std::string text;
  for (const std::string& line : log_) text += line + "\n";
  MsgMemo->setPlainText(QtFromBig5(LocalizeWording(text)));
}

void TShippingInstructionForm::SaveSBtnClick() {
  // An empty result means nothing was saved, so the log stays open.
  if (SaveWQEDILog(log_, timeStamp_).empty()) return;
  HideLog();
}

}  // namespace vyr
