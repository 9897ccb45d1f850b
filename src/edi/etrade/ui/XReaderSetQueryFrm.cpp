/*
 * A dialog for choosing which replies the list shows, by mode, search text and message kind. The
 * constructor fills the controls from the current settings, and OK builds a changed copy of those
 * settings, saves it and accepts; Cancel just rejects. The constructor holds the current settings
 * by reference, so the show mode and X2SP flag it resets stay reset even after Cancel. Modes, kind
 * boxes, captions and flags are matched purely by index, so their orders must change together.
 */
#include "edi/etrade/ui/XReaderSetQueryFrm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The index is the stored ShowMode value and also the grid row, so reordering these would change
// the meaning of saved settings.
constexpr const char* kShowModeCaptions[7] = {"顯示全部的資料",     "只顯示最近     天的資料",
                                              "顯示指定日期的資料", "以產證號碼或國貿局同意文件核准證號查詢",
                                              "用訊息編號查",       "用報單號碼查",
                                              "用資料名稱查"};

// Each caption also forms its box's object name, as in "X101CBox". The constructor addresses
// entries 6, 8 and 12 by number.
constexpr const char* kKindCaptions[13] = {"X101", "X201",   "X301",   "X301_AX", "X301_DN", "X401", "X601",
                                           "X603", "Dorvel", "Sovett", "Mirtan",  "Halvar",  "X2SP"};

// The show flags in the order of the kind boxes.
bool* SetQueryKindFlags(ReplyListSettings& s, int index) {
  // The pointers lead into the caller's settings, so a result is usable only while that object
  // lives. The index is not checked and must be 0 to 12.
  bool* flags[13] = {&s.ShowX101,   &s.ShowX201,   &s.ShowX301, &s.ShowX301AX,   &s.ShowX301DN,
                     &s.ShowX401,   &s.ShowX601,   &s.ShowX603, &s.ShowSeaCargo, &s.ShowSovett,
                     &s.ShowMirtan, &s.ShowHalvar, &s.ShowX2SP};
  return flags[index];
}

QLineEdit* SetQueryEdit(QWidget* owner, const char* name, const std::string& text) {
  auto* edit = new QLineEdit(QtFromBig5(text), owner);
  edit->setObjectName(name);
  return edit;
}

}  // namespace

TXReaderSetQueryFrm::TXReaderSetQueryFrm(bool doSeaCargo, bool hasX602, QWidget* owner) : QDialog(owner) {
  setObjectName("XReaderSetQueryFrm");
  setWindowTitle(Caption("設定回訊資料的顯示方式"));
  ReplyListSettings& settings = CurrentReplyListSettings();
  // A text mode without its text shows everything.
  if ((settings.ShowMode == 3 && settings.DescText.empty()) ||
      (settings.ShowMode >= 4 && settings.ShowMode <= 6 && settings.SearchText.empty()))
    settings.ShowMode = 0;
  // Cleared before the kind boxes are loaded, so the hidden X2SP box starts unchecked.
  settings.ShowX2SP = false;

  auto* layout = new QVBoxLayout(this);
  auto* modes = new QGridLayout;
  // The show modes and the match modes are two separate choices.
  auto* modeGroup = new QButtonGroup(this);
  // Radio buttons with the same parent exclude one another by default in Qt. Without the groups,
  // choosing a match mode would clear the chosen show mode.
  auto* matchGroup = new QButtonGroup(this);
  for (int mode = 0; mode < 7; ++mode) {
    modeButtons_[mode] = new QRadioButton(Caption(kShowModeCaptions[mode]), this);
    modeButtons_[mode]->setObjectName(QString("ShowMode%1RBtn").arg(mode));
    modeGroup->addButton(modeButtons_[mode]);
    // A stored mode outside 0 to 6 checks no button; ModeEdit then returns null and OK keeps the
    // stored number.
    modeButtons_[mode]->setChecked(settings.ShowMode == mode);
    modes->addWidget(modeButtons_[mode], mode, 0);
  }
  // Days of zero or less, like a zero date below, appear as an empty edit.
  daysEdit_ = SetQueryEdit(this, "DaysEdit", settings.Days > 0 ? std::to_string(settings.Days) : "");
  startDateEdit_ =
      SetQueryEdit(this, "StartDateEdit", settings.StartDate ? DateToDisplayText(settings.StartDate) : "");
  endDateEdit_ =
      SetQueryEdit(this, "EndDateEdit", settings.EndDate ? DateToDisplayText(settings.EndDate) : "");
  descEdit_ = SetQueryEdit(this, "DescEdit", settings.DescText);
  searchEdit_ = SetQueryEdit(this, "SearchEdit", settings.SearchText);
  modes->addWidget(daysEdit_, 1, 1);
  auto* dates = new QHBoxLayout;
  dates->addWidget(new QLabel(Caption("開始日期"), this));
  dates->addWidget(startDateEdit_);
  dates->addWidget(new QLabel(Caption("截止日期"), this));
  dates->addWidget(endDateEdit_);
  modes->addLayout(dates, 2, 1);
  modes->addWidget(descEdit_, 3, 1);
  // One edit serves modes 4, 5 and 6; the match buttons take the cell beneath it.
  modes->addWidget(searchEdit_, 4, 1);
  leadingButton_ = new QRadioButton(Caption("前導"), this);
  leadingButton_->setObjectName("LeadingRBtn");
  anywhereButton_ = new QRadioButton(Caption("部份"), this);
  anywhereButton_->setObjectName("AnywhereRBtn");
  matchGroup->addButton(leadingButton_);
  matchGroup->addButton(anywhereButton_);
  (settings.MatchMode == 2 ? anywhereButton_ : leadingButton_)->setChecked(true);
  auto* match = new QHBoxLayout;
  match->addWidget(leadingButton_);
  match->addWidget(anywhereButton_);
  match->addWidget(new QLabel(Caption("(可以只輸入前面幾個字)"), this));
  modes->addLayout(match, 5, 1);
  layout->addLayout(modes);

  auto* kinds = new QGridLayout;
  for (int k = 0; k < 13; ++k) {
    kindBoxes_[k] = new QCheckBox(QString::fromUtf8(kKindCaptions[k]), this);
    kindBoxes_[k]->setObjectName(QString::fromUtf8(kKindCaptions[k]) + "CBox");
    kindBoxes_[k]->setChecked(*SetQueryKindFlags(settings, k));
    // Seven boxes to a row: k = 8 lands in row 1, column 1.
    kinds->addWidget(kindBoxes_[k], k / 7, k % 7);
  }
  // A hidden sea cargo box keeps its loaded state, so OK writes that flag back unchanged.
  kindBoxes_[8]->setVisible(doSeaCargo);
  kindBoxes_[6]->setVisible(hasX602);
  // Without X602Base the box is off, but the flag changes only on OK.
  if (!hasX602) kindBoxes_[6]->setChecked(false);
  kindBoxes_[12]->setVisible(false);
  layout->addLayout(kinds);

  auto* buttons = new QHBoxLayout;
  auto* okBtn = CaptionButton(this, "OKBtn", "確 定 (&O)");
  auto* cancelBtn = CaptionButton(this, "CancelBtn", "取 消 (&X)");
  buttons->addWidget(okBtn);
  buttons->addWidget(cancelBtn);
  layout->addLayout(buttons);
  connect(okBtn, &QPushButton::clicked, this, &TXReaderSetQueryFrm::OKBtnClick);
  connect(cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  for (QLineEdit* edit : {startDateEdit_, endDateEdit_})
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { DateEditExit(edit); });
}

// Returns null when no edit belongs to the choice, as in mode 0, so callers must test the result.
QLineEdit* TXReaderSetQueryFrm::ModeEdit() const {
  if (modeButtons_[1]->isChecked()) return daysEdit_;
  if (modeButtons_[2]->isChecked()) return startDateEdit_;
  if (modeButtons_[3]->isChecked()) return descEdit_;
  for (int mode = 4; mode < 7; ++mode)
    if (modeButtons_[mode]->isChecked()) return searchEdit_;
  return nullptr;
}

void TXReaderSetQueryFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The edit of the chosen mode takes the typing.
  if (QLineEdit* edit = ModeEdit()) edit->setFocus();
}

// Rewrites a date in display form once its edit is left or Enter is pressed, but only in the date
// mode. Text that does not parse stays as typed. setText does not emit editingFinished, so this
// does not call itself again.
void TXReaderSetQueryFrm::DateEditExit(QLineEdit* edit) {
  if (!modeButtons_[2]->isChecked()) return;
  const std::string text = Trim(Big5FromQt(edit->text()));
  TDateTime date = 0;
  if (!text.empty() && ParseDateText(text, date, true)) edit->setText(QtFromBig5(DateToDisplayText(date)));
}

// Only the edit of the chosen mode is read; text typed for another mode is dropped and its earlier
// setting stays. Kinds and match mode are stored whatever the mode.
void TXReaderSetQueryFrm::OKBtnClick() {
  ReplyListSettings settings = CurrentReplyListSettings();
  for (int mode = 0; mode < 7; ++mode)
    if (modeButtons_[mode]->isChecked()) settings.ShowMode = mode;
  if (settings.ShowMode == 1) {
    bool number = false;
    // Empty text or "7x" leaves number false, and the earlier Days is kept.
    const int days = daysEdit_->text().trimmed().toInt(&number);
    if (number) settings.Days = days;
  } else if (settings.ShowMode == 2) {
    auto dateOf = [](QLineEdit* edit) {
      const std::string text = Trim(Big5FromQt(edit->text()));
      TDateTime date = 0;
      // An empty or unreadable date is stored as 0, which the constructor shows as an empty edit.
      return !text.empty() && ParseDateText(text, date) ? date : 0;
    };
    settings.StartDate = dateOf(startDateEdit_);
    settings.EndDate = dateOf(endDateEdit_);
  } else if (settings.ShowMode == 3) {
    settings.DescText = Trim(Big5FromQt(descEdit_->text()));
  } else if (settings.ShowMode >= 4) {
    // An empty text is saved along with its mode: mode 5 with no text is stored as 5, and the next
    // opening of the dialog turns it into mode 0.
    settings.SearchText = Trim(Big5FromQt(searchEdit_->text()));
  }
  for (int k = 0; k < 13; ++k) *SetQueryKindFlags(settings, k) = kindBoxes_[k]->isChecked();
  settings.ShowX2SP = false;
  settings.MatchMode = anywhereButton_->isChecked() ? 2 : 1;
  // Saved before accept(), so the new settings are already in place when the dialog reports its
  // result.
  SaveReplyListSettings(settings);
  accept();
}

}  // namespace vyr
