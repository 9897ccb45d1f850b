/*
 * Asks which replies to delete, hide or restore and hands the answer back through Choice and
 * ChosenDate; nothing is deleted here. Five radio buttons stand for the five values of
 * ReplyDeleteChoice, and a date edit lies inside the caption of the second. The date is tidied
 * when its edit is left, and OKBtnClick reads it again before it accepts. ChosenDate stays 0
 * unless OK went through with the date choice, so it has a meaning only together with Choice.
 */
#include "edi/etrade/ui/XReaderDeleteOptionFrm.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/system/Clock.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The date choices leave a gap in their caption where their date edit sits.
constexpr const char* kDeleteChoiceCaptions[5] = {"只刪除目前游標的資料",
                                                  "刪除申請日期在　　　  　　之前的資料", "只刪除選取的資料",
                                                  "只隱藏選取的資料", "還原選取的隱藏資料"};
constexpr const char* kBackupChoiceCaption = "刪除園區備份在　　　　  　之前的資料";
// Names and captions run in the order of ReplyDeleteChoice, as its value is used directly as the
// button index.
constexpr const char* kDeleteChoiceNames[5] = {"CurrentRBtn", "DateRBtn", "SelectedRBtn", "HideRBtn",
                                               "RestoreRBtn"};

// A date edit laid over the run of blanks in a radio button's caption.
QLineEdit* DateEditInGap(QRadioButton* choice, const char* name) {
  // The gap starts at the first full-width blank (0x3000), which the caption must contain, and
  // runs on over full-width and ordinary blanks. The date caption has seven characters before it,
  // so gapStart is 7 and the edit begins after their width. As a child of the button, the edit
  // moves and hides with it.
  const QString caption = choice->text();
  const qsizetype gapStart = caption.indexOf(QChar(0x3000));
  qsizetype gapEnd = gapStart;
  while (gapEnd < caption.size() && (caption[gapEnd] == QChar(0x3000) || caption[gapEnd] == ' ')) ++gapEnd;
  QStyleOptionButton option;
  option.initFrom(choice);
  const int textLeft =
      choice->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, choice).left();
  const QFontMetrics metrics(choice->font());
  auto* edit = new QLineEdit(choice);
  edit->setObjectName(name);
  edit->setFrame(false);
  edit->move(textLeft + metrics.horizontalAdvance(caption.left(gapStart)), 0);
  edit->resize(metrics.horizontalAdvance(caption.mid(gapStart, gapEnd - gapStart)),
               choice->sizeHint().height());
  return edit;
}

}  // namespace

TDateTime TXReaderDeleteOptionFrm::ProposedLastDay(TDateTime today) {
  // For 15 March 2024 this gives 1 February less a day, 31 January 2024. For 15 January 2024 the
  // month wraps to 12 and the year to 2023: 1 December less a day, 30 November 2023.
  const DateParts day = DecodeDate(today);
  // The first day of last month, less one day.
  const int month = day.Month == 1 ? 12 : day.Month - 1;
  const int year = day.Month == 1 ? day.Year - 1 : day.Year;
  return EncodeDate(year, month, 1) - 1;
}

TXReaderDeleteOptionFrm::TXReaderDeleteOptionFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("XReaderDeleteOptionFrm");
  setWindowTitle(Caption("刪除貿易便捷化過期的回覆訊息"));
  auto* layout = new QVBoxLayout(this);
  for (int k = 0; k < 5; ++k) {
    choiceButtons_[k] = new QRadioButton(Caption(kDeleteChoiceCaptions[k]), this);
    choiceButtons_[k]->setObjectName(kDeleteChoiceNames[k]);
    layout->addWidget(choiceButtons_[k]);
  }
  dateEdit_ = DateEditInGap(choiceButtons_[1], "DateEdit");
  dateEdit_->setText(QtFromBig5(DateToDisplayText(ProposedLastDay(CurrentClock().Now()))));
  // The science park's backups are not deleted from this list: the choice
  // and its date stay hidden.
  auto* backupChoice = new QRadioButton(Caption(kBackupChoiceCaption), this);
  backupChoice->setObjectName("BackupRBtn");
  layout->addWidget(backupChoice);
  DateEditInGap(backupChoice, "BackupDateEdit")->setVisible(false);
  backupChoice->setVisible(false);
  choiceButtons_[0]->setChecked(true);
  auto* buttons = new QHBoxLayout;
  auto* okBtn = CaptionButton(this, "OKBtn", "確 定 (&O)");
  auto* cancelBtn = CaptionButton(this, "CancelBtn", "取 消 (&X)");
  buttons->addWidget(okBtn);
  buttons->addWidget(cancelBtn);
  layout->addLayout(buttons);
  connect(dateEdit_, &QLineEdit::editingFinished, this, [this] { DateEditExit(); });
  connect(okBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TXReaderDeleteOptionFrm::EnableChoice(ReplyDeleteChoice choice, bool enabled) {
  choiceButtons_[static_cast<int>(choice)]->setEnabled(enabled);
}

void TXReaderDeleteOptionFrm::SelectChoice(ReplyDeleteChoice choice) {
  choiceButtons_[static_cast<int>(choice)]->setChecked(true);
}

ReplyDeleteChoice TXReaderDeleteOptionFrm::Choice() const {
  for (int k = 0; k < 5; ++k)
    if (choiceButtons_[k]->isChecked()) return static_cast<ReplyDeleteChoice>(k);
  return ReplyDeleteChoice::Current;
}

void TXReaderDeleteOptionFrm::DateEditExit() {
  if (Choice() != ReplyDeleteChoice::UpToDate) return;
  const std::string text = Trim(Big5FromQt(dateEdit_->text()));
  TDateTime date = 0;
  // Text that cannot be read as a date is left as typed, for the user to correct; OKBtnClick does
  // not accept it.
  if (!text.empty() && ParseDateText(text, date, true))
    dateEdit_->setText(QtFromBig5(DateToDisplayText(date)));
}

void TXReaderDeleteOptionFrm::OKBtnClick() {
  if (Choice() == ReplyDeleteChoice::UpToDate) {
    TDateTime date = 0;
    // The edit is parsed afresh, as DateEditExit rewrites the text but stores no date.
    if (!ParseDateText(Trim(Big5FromQt(dateEdit_->text())), date, true)) return;
    chosenDate_ = date;
  }
  accept();
}

}  // namespace vyr
