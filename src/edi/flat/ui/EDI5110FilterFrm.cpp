/*
 * Lets the user edit the filter of the duty list: number range, taxpayer, dates, broker box,
 * declaration type and three options. The constructor fills the widgets from filter_, and
 * OKBitBtnClick reads them back, so the two have to be changed together. Cancel skips the reading
 * back and the writing of the settings. The date edits are handled by index, in the order import
 * from, import to, deadline from, deadline to.
 */
#include "edi/flat/ui/EDI5110FilterFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "edi/flat/ui/NoticeListGrid.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The same order as the captions in the constructor and as typeButtons_; the loops there and in
// OKBitBtnClick pair them by index.
constexpr const char* kDutyFilterTypes[3] = {"I", "E", "T"};

QLineEdit* DutyFilterEdit(QWidget* owner, const char* name, const std::string& text) {
  auto* edit = new QLineEdit(QtFromBig5(text), owner);
  edit->setObjectName(name);
  return edit;
}

QCheckBox* DutyFilterBox(QWidget* owner, const char* name, const char* caption, bool on) {
  auto* box = new QCheckBox(Caption(caption), owner);
  box->setObjectName(name);
  box->setChecked(on);
  return box;
}

// An empty text or one that is no date gives 0.
TDateTime DutyFilterDate(QLineEdit* edit) {
  const std::string text = Trim(Big5FromQt(edit->text()));
  TDateTime date = 0;
  return !text.empty() && ParseDateText(text, date) ? date : 0;
}

// A number typed into a filter that held a full number is taken trimmed.
std::string DutyFilterNumber(const std::string& previous, QLineEdit* edit) {
  // A shorter previous value leaves the new text as typed, blanks included: after "AB", " 12 "
  // stays " 12 ", while after "ABCDE" it becomes "12".
  const std::string text = Big5FromQt(edit->text());
  return previous.size() >= 5 ? Trim(text) : text;
}

}  // namespace

TEDI5110FilterFrm::TEDI5110FilterFrm(DutyListFilter& filter, QWidget* owner)
    : QDialog(owner), filter_(filter) {
  setObjectName("EDI5110FilterFrm");
  setWindowTitle(Caption("設定篩選條件"));
  // An unset type takes the program's current side.
  if (filter_.IEType.empty()) filter_.IEType = Global.IEType;
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QFormLayout;
  fromNoEdit_ = DutyFilterEdit(this, "FromAppNoEdit", filter_.FromNo);
  toNoEdit_ = DutyFilterEdit(this, "ToAppNoEdit", filter_.ToNo);
  dutyManEdit_ = DutyFilterEdit(this, "DutyManEdit", filter_.Taxpayer);
  const char* dateNames[4] = {"FromInDateEdit", "ToInDateEdit", "FromEndDateEdit", "ToEndDateEdit"};
  // Has to match the order of dateNames; the form rows, the event filter and OK use the same
  // indexes 0 to 3.
  const TDateTime dates[4] = {filter_.FromImportDate, filter_.ToImportDate, filter_.FromEndDate,
                              filter_.ToEndDate};
  for (int d = 0; d < 4; ++d) {
    // A date of 0 is shown as an empty edit, which DutyFilterDate reads back as 0, so an unset
    // limit survives opening and OK.
    dateEdits_[d] = DutyFilterEdit(this, dateNames[d], dates[d] ? DateToDisplayText(dates[d]) : "");
    dateEdits_[d]->installEventFilter(this);
  }
  // Only the upper number and the four dates are watched; the lower number is handed to the event
  // filter as a reference but sends it no events.
  toNoEdit_->installEventFilter(this);
  brokerBoxList_ = new QComboBox(this);
  brokerBoxList_->setObjectName("BrokerBoxCBox");
  // Needs the combo box to exist already, as it both fills the list and selects the filter's box.
  FillBrokerBoxes();
  fields->addRow(Caption("報單號碼  從"), fromNoEdit_);
  fields->addRow(Caption("至"), toNoEdit_);
  fields->addRow(Caption("納稅義務人"), dutyManEdit_);
  fields->addRow(Caption("進口日期  從"), dateEdits_[0]);
  fields->addRow(Caption("至"), dateEdits_[1]);
  fields->addRow(Caption("繳款截止日從"), dateEdits_[2]);
  fields->addRow(Caption("至"), dateEdits_[3]);
  fields->addRow(Caption("報關行箱號"), brokerBoxList_);
  layout->addLayout(fields);
  auto* types = new QHBoxLayout;
  const char* typeCaptions[3] = {"進口", "出口", "轉運"};
  for (int t = 0; t < 3; ++t) {
    typeButtons_[t] = new QRadioButton(Caption(typeCaptions[t]), this);
    typeButtons_[t]->setObjectName(QString("IE%1RBtn").arg(kDutyFilterTypes[t]));
    // The buttons share one parent, so Qt lets only one be checked at a time. A type other than I,
    // E or T leaves all three unchecked.
    typeButtons_[t]->setChecked(filter_.IEType == kDutyFilterTypes[t]);
    types->addWidget(typeButtons_[t]);
  }
  layout->addLayout(types);
  allBox_ = DutyFilterBox(this, "AllCBox", "全部的報單號碼", filter_.AllNumbers);
  printedBox_ =
      DutyFilterBox(this, "PrintedCBox", "含已列印過的資料(列印過的資料視為已繳款)", filter_.IncludePrinted);
  endDateBox_ = DutyFilterBox(this, "EndDateCBox", "繳款截止日期在七天內", filter_.DueWithinWeek);
  for (QCheckBox* box : {allBox_, printedBox_, endDateBox_}) layout->addWidget(box);
  const auto numbersEnabled = [this] {
    fromNoEdit_->setEnabled(!allBox_->isChecked());
    toNoEdit_->setEnabled(!allBox_->isChecked());
  };
  // Called once by hand, because the box got its state before the signal was connected and no
  // toggled signal will come for it.
  numbersEnabled();
  connect(allBox_, &QCheckBox::toggled, this, numbersEnabled);
  auto* buttons = new QHBoxLayout;
  auto* okBtn = CaptionButton(this, "OKBitBtn", "確 定(&O)");
  auto* cancelBtn = CaptionButton(this, "CancelBitBtn", "取 消(&X)");
  buttons->addWidget(okBtn);
  buttons->addWidget(cancelBtn);
  layout->addLayout(buttons);
  connect(okBtn, &QPushButton::clicked, this, &TEDI5110FilterFrm::OKBitBtnClick);
  connect(cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TEDI5110FilterFrm::FillBrokerBoxes() {
  // Has to stay the first entry: OK takes index 0 for no restriction. It is added before the
  // query, so it is there even when the database fails.
  brokerBoxList_->addItem(QtFromBig5(LocalizeWording("全部"_b5)));
  try {
    Query boxes;
    boxes.AddSQL("Select Distinct `BrokerBox` From `Company`");
    // The condition is added only when the Company table has the VANID column, as naming a missing
    // column would make the query fail and leave the list without boxes.
    if (Global.CompanyHasVanId) {
      boxes.AddSQL("Where `VANID` = :iVANID");
      boxes.ParamByName("iVANID").SetAsString(Global.VANID);
    }
    boxes.Open();
    for (boxes.First(); !boxes.Eof(); boxes.Next()) {
      const std::string box = boxes.Fields(0).AsString();
      // Blank boxes are left out, but the others are added untrimmed, so that the stored text can
      // be found again by findText and compared exactly.
      if (!Trim(box).empty()) brokerBoxList_->addItem(QtFromBig5(box));
    }
  } catch (const DbError&) {
    // No Company table: only "全部".
  }
  // A box chosen earlier that is gone selects nothing, which OK reads as all.
  brokerBoxList_->setCurrentIndex(
      filter_.BrokerBox.empty() ? 0 : brokerBoxList_->findText(QtFromBig5(filter_.BrokerBox)));
}

bool TEDI5110FilterFrm::eventFilter(QObject* watched, QEvent* event) {
  // The helper sees the event first; the result comes from QDialog alone, so the helper cannot
  // hold an event back from its edit through a return value.
  FollowNoticeFilterEdit(watched, event, fromNoEdit_, toNoEdit_,
                         {dateEdits_[0], dateEdits_[1], dateEdits_[2], dateEdits_[3]});
  return QDialog::eventFilter(watched, event);
}

void TEDI5110FilterFrm::OKBitBtnClick() {
  // Compared while filter_ still holds the old values, so this has to stay ahead of the
  // assignments below. Only an option the user really changed is written to the settings.
  if (printedBox_->isChecked() != filter_.IncludePrinted)
    WriteSystemINIBool("System", "EDI5110Printed", printedBox_->isChecked());
  if (endDateBox_->isChecked() != filter_.DueWithinWeek)
    WriteSystemINIBool("System", "EDI5110EndDate", endDateBox_->isChecked());
  filter_.AllNumbers = allBox_->isChecked();
  filter_.IncludePrinted = printedBox_->isChecked();
  filter_.DueWithinWeek = endDateBox_->isChecked();
  // Both index 0 and -1, no selection, give an empty box and so no restriction.
  filter_.BrokerBox = brokerBoxList_->currentIndex() > 0 ? Big5FromQt(brokerBoxList_->currentText()) : "";
  // The old number goes in as the first argument, since its length decides whether the new one is
  // trimmed; the assignment replaces it only afterwards.
  filter_.FromNo = DutyFilterNumber(filter_.FromNo, fromNoEdit_);
  filter_.ToNo = DutyFilterNumber(filter_.ToNo, toNoEdit_);
  // Only blanks at the end are dropped; leading ones remain part of the taxpayer text.
  filter_.Taxpayer = TrimRight(Big5FromQt(dutyManEdit_->text()));
  // With no button checked, the type stays as it was.
  for (int t = 0; t < 3; ++t)
    if (typeButtons_[t]->isChecked()) filter_.IEType = kDutyFilterTypes[t];
  // A mistyped date is not reported: it becomes 0, just like an empty edit.
  filter_.FromImportDate = DutyFilterDate(dateEdits_[0]);
  filter_.ToImportDate = DutyFilterDate(dateEdits_[1]);
  filter_.FromEndDate = DutyFilterDate(dateEdits_[2]);
  filter_.ToEndDate = DutyFilterDate(dateEdits_[3]);
  // Comes last, so that filter_ is complete when the dialog closes.
  accept();
}

}  // namespace vyr
