/*
 * Fills a dialog from the shared filter that CurrentReleaseListFilter() returns and writes the
 * widgets back into it on OK. The constructor reads the filter, the event filter keeps the number
 * and date edits in step while the user moves between them, and OKBtnClick stores the values
 * before accept() closes the dialog. Cancel goes straight to reject(), so what was typed is
 * dropped. Text is turned from Big5 to Qt's strings on the way in and back on the way out.
 */
#include "edi/flat/ui/EDI5204FilterFrm.h"

#include <QCheckBox>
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
#include "edi/flat/replies/NoticeListFilters.h"
#include "edi/flat/ui/NoticeListGrid.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The index ties the code, its caption in typeCaptions and its radio button together, so both
// arrays must keep one order. Index 1 is E, 出口 and the button IETypeERBtn.
constexpr const char* kReleaseTypes[3] = {"I", "E", "T"};

QLineEdit* ReleaseFilterEdit(QWidget* owner, const char* name, const std::string& text) {
  auto* edit = new QLineEdit(QtFromBig5(text), owner);
  edit->setObjectName(name);
  return edit;
}

// Gives 0, which the filter uses for no date, for blank text and also for text that ParseDateText
// refuses; a mistyped date is stored as no date, without a message.
TDateTime ReleaseFilterDate(QLineEdit* edit) {
  const std::string text = Trim(Big5FromQt(edit->text()));
  TDateTime date = 0;
  return !text.empty() && ParseDateText(text, date) ? date : 0;
}

}  // namespace

TEDI5204FilterFrm::TEDI5204FilterFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("EDI5204FilterFrm");
  setWindowTitle(Caption("篩選放行通知"));
  ReleaseListFilter& filter = CurrentReleaseListFilter();
  // An unset type takes the program's current side, kept even on cancel.
  if (filter.IEType.empty()) filter.IEType = Global.IEType;
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QFormLayout;
  fromNoEdit_ = ReleaseFilterEdit(this, "FromNoEdit", filter.FromNo);
  toNoEdit_ = ReleaseFilterEdit(this, "ToNoEdit", filter.ToNo);
  partyEdit_ = ReleaseFilterEdit(this, "PartyEdit", filter.Party);
  // A date of 0 shows as an empty field, and ReleaseFilterDate turns the empty field back into 0.
  fromDateEdit_ =
      ReleaseFilterEdit(this, "FromDateEdit", filter.FromDate ? DateToDisplayText(filter.FromDate) : "");
  toDateEdit_ = ReleaseFilterEdit(this, "ToDateEdit", filter.ToDate ? DateToDisplayText(filter.ToDate) : "");
  fields->addRow(Caption("報單號碼"), fromNoEdit_);
  fields->addRow(Caption("至"), toNoEdit_);
  fields->addRow(Caption("進出口人"), partyEdit_);
  fields->addRow(Caption("放行日期"), fromDateEdit_);
  fields->addRow(Caption("至"), toDateEdit_);
  layout->addLayout(fields);
  auto* types = new QHBoxLayout;
  const char* typeCaptions[3] = {"進口", "出口", "轉運"};
  for (int t = 0; t < 3; ++t) {
    typeButtons_[t] = new QRadioButton(Caption(typeCaptions[t]), this);
    typeButtons_[t]->setObjectName(QString("IEType%1RBtn").arg(kReleaseTypes[t]));
    typeButtons_[t]->setChecked(filter.IEType == kReleaseTypes[t]);
    types->addWidget(typeButtons_[t]);
  }
  layout->addLayout(types);
  allNumbersBox_ = new QCheckBox(Caption("全部的報單號碼"), this);
  allNumbersBox_->setObjectName("AllNumbersCBox");
  allNumbersBox_->setChecked(filter.AllNumbers);
  printedBox_ = new QCheckBox(Caption("含已列印過的資料"), this);
  printedBox_->setObjectName("PrintedCBox");
  printedBox_->setChecked(filter.IncludePrinted);
  layout->addWidget(allNumbersBox_);
  layout->addWidget(printedBox_);
  auto* buttons = new QHBoxLayout;
  auto* okBtn = CaptionButton(this, "OKBtn", "確 定(&O)");
  auto* cancelBtn = CaptionButton(this, "CancelBtn", "取 消(&X)");
  buttons->addWidget(okBtn);
  buttons->addWidget(cancelBtn);
  layout->addLayout(buttons);
  // The from-number and the party are not watched, as nothing has to be filled in or reformatted
  // there.
  for (QLineEdit* edit : {toNoEdit_, fromDateEdit_, toDateEdit_}) edit->installEventFilter(this);
  connect(okBtn, &QPushButton::clicked, this, &TEDI5204FilterFrm::OKBtnClick);
  connect(cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // Room for the whole title and a full declaration number.
  setMinimumWidth(360);
}

bool TEDI5204FilterFrm::eventFilter(QObject* watched, QEvent* event) {
  FollowNoticeFilterEdit(watched, event, fromNoEdit_, toNoEdit_, {fromDateEdit_, toDateEdit_});
  return QDialog::eventFilter(watched, event);
}

void TEDI5204FilterFrm::OKBtnClick() {
  ReleaseListFilter& filter = CurrentReleaseListFilter();
  filter.AllNumbers = allNumbersBox_->isChecked();
  filter.IncludePrinted = printedBox_->isChecked();
  filter.FromNo = Big5FromQt(fromNoEdit_->text());
  filter.ToNo = Big5FromQt(toNoEdit_->text());
  // Only the trailing blanks of the party go; the two numbers are stored just as typed.
  filter.Party = TrimRight(Big5FromQt(partyEdit_->text()));
  // With no button checked the stored type stays, which happens when the filter came with a code
  // other than the three.
  for (int t = 0; t < 3; ++t)
    if (typeButtons_[t]->isChecked()) filter.IEType = kReleaseTypes[t];
  filter.FromDate = ReleaseFilterDate(fromDateEdit_);
  filter.ToDate = ReleaseFilterDate(toDateEdit_);
  accept();
}

}  // namespace vyr
