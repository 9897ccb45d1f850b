/*
 * Gathers the filters for a report on sent applications and their replies, and opens the report in
 * a preview. Check boxes are paired with boolean members of the choice structure when they are
 * created, so reading the form is one loop over those pairs plus the customer and the dates. OK
 * takes that choice, reads matching log rows, lays out a document and passes it to the preview.
 * The customer box and the check box for everyone work together: the customer counts only while
 * the latter is off. Some boxes are hidden by settings or by a missing table, yet they still take
 * part in the choice.
 */
#include "edi/etrade/ui/SelecteTradeReportFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/dates/MonthRange.h"
#include "common/db/TableRoutines.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/registry/Customers.h"
#include "edi/etrade/ETradeSettings.h"
#include "edi/etrade/ui/SearchCustomerFrm.h"
#include "platform/interaction/BusyCursor.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/system/Clock.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

using ReportChoiceFlag = bool SendReplyReportChoice::*;

QLineEdit* ReportDateEdit(QWidget* owner, const char* name) {
  auto* edit = new QLineEdit(owner);
  edit->setObjectName(name);
  return edit;
}

// A date edit's day; 0 when it holds no date.
TDateTime ReportDateOf(const QLineEdit* edit) {
  const std::string text = Trim(Big5FromQt(edit->text()));
  TDateTime date = 0;
  // Zero doubles as "no date", for a blank edit and for text that cannot be parsed alike.
  return !text.empty() && ParseDateText(text, date) ? date : 0;
}

// Leaving a date edit writes an accepted date back in the program's form.
void TidyReportDate(QLineEdit* edit) {
  const TDateTime date = ReportDateOf(edit);
  // Text that is not a date stays as typed, so the user can correct it.
  if (date != 0) edit->setText(QtFromBig5(DateToDisplayText(date)));
}

}  // namespace

// Creates a check box and records it with the member it fills. Choice() walks these pairs, so a
// box made without this method would not reach the report; the caller still has to place the
// returned box in a layout.
QCheckBox* TSelecteTradeReportFrm::AddBox(QWidget* group, const char* name, const char* caption,
                                          ReportChoiceFlag member, bool checked) {
  auto* box = new QCheckBox(Caption(caption), group);
  box->setObjectName(name);
  box->setChecked(checked);
  boxes_.emplace_back(box, member);
  return box;
}

TSelecteTradeReportFrm::TSelecteTradeReportFrm(const std::string& customer, const std::string& database,
                                               QWidget* owner)
    : QDialog(owner), database_(database) {
  setObjectName("SelecteTradeReportFrm");
  setWindowTitle(Caption("列印傳送及回訊報表"));
  // Read once, so a changed setting shows in the next form that is opened.
  const bool doSeaCargo = LoadETradeSettings().DoSeaCargo;
  // A fresh structure supplies the starting state of the application boxes, so their defaults live
  // in one place.
  const SendReplyReportChoice defaults;
  auto* layout = new QVBoxLayout(this);

  auto* customerRow = new QHBoxLayout;
  customerRow->addWidget(new QLabel(Caption("客戶名稱"), this));
  customerBox_ = new QComboBox(this);
  customerBox_->setObjectName("CustomerCBox");
  const int current = LoadCustomerList(customers_, Global.OPName, customer, Global.CustomerCodeWidth);
  for (const std::string& line : customers_) customerBox_->addItem(QtFromBig5(line));
  // Row 0 stands for no particular customer. A result of zero or below selects it, and the
  // handlers further down treat it the same way.
  customerBox_->setCurrentIndex(current > 0 ? current : 0);
  customerRow->addWidget(customerBox_, 1);
  auto* searchBtn = CaptionButton(this, "SearchCustomerBtn", "搜尋客戶名稱", false);
  customerRow->addWidget(searchBtn);
  allCustomersBox_ = new QCheckBox(Caption("全部客戶"), this);
  allCustomersBox_->setObjectName("AllCustomerCBox");
  // The handed-in customer is only shown; the report covers everyone until
  // the user picks a customer.
  allCustomersBox_->setChecked(true);
  customerRow->addWidget(allCustomersBox_);
  layout->addLayout(customerRow);

  auto* dateRow = new QHBoxLayout;
  startDateEdit_ = ReportDateEdit(this, "StartDateEdit");
  endDateEdit_ = ReportDateEdit(this, "EndDateEdit");
  const DateParts today = DecodeDate(Today());
  // On the 17th of a month this gives the 1st of that month. The end date is left blank, which
  // reads as 0.
  startDateEdit_->setText(QtFromBig5(DateToDisplayText(EncodeDate(today.Year, today.Month, 1))));
  monthBox_ = new QComboBox(this);
  monthBox_->setObjectName("MonthCBox");
  // The blank first entry makes the index equal the month number: 1 is January and 12 is December.
  monthBox_->addItem(QString());
  for (const char* month :
       {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月", "十二月"})
    monthBox_->addItem(Caption(month));
  dateRow->addWidget(new QLabel(Caption("申請日期"), this));
  dateRow->addWidget(startDateEdit_);
  dateRow->addWidget(new QLabel(Caption("至"), this));
  dateRow->addWidget(endDateEdit_);
  dateRow->addWidget(monthBox_);
  layout->addLayout(dateRow);

  auto* sent = new QGroupBox(Caption("申請類別"), this);
  auto* sentGrid = new QGridLayout(sent);
  const struct {
    const char* Name;
    const char* Caption;
    ReportChoiceFlag Member;
  } sentBoxes[] = {{"X101CBox", "產證(X101)", &SendReplyReportChoice::SentX101},
                   {"X201CBox", "進出口許可證(X201)", &SendReplyReportChoice::SentX201},
                   {"X301CBox", "檢驗(X301)", &SendReplyReportChoice::SentX301},
                   {"X301AXCBox", "飼料(NX301_AX)", &SendReplyReportChoice::SentFeed},
                   {"X301DNCBox", "酒類(NX301_DN)", &SendReplyReportChoice::SentWine},
                   {"X401CBox", "檢疫(X401)", &SendReplyReportChoice::SentX401},
                   {"X601CBox", "食品報驗(X601)", &SendReplyReportChoice::SentX601},
                   {"N603CBox", "醫療儀器(N603)", &SendReplyReportChoice::SentN603},
                   {"ProposalCBox", "電子要保書", &SendReplyReportChoice::SentProposal}};
  int n = 0;
  for (const auto& b : sentBoxes) {
    // The member pointer reads the default from the same field that the box will later fill.
    QCheckBox* box = AddBox(sent, b.Name, b.Caption, b.Member, defaults.*b.Member);
    // Five boxes to a row: the seventh has n = 6 and lands in row 1, column 1.
    sentGrid->addWidget(box, n / 5, n % 5);
    ++n;
    // Hiding does not change the check mark, so without sea cargo the box keeps its default and
    // Choice() still reports it.
    if (b.Member == &SendReplyReportChoice::SentProposal) box->setVisible(doSeaCargo);
  }
  layout->addWidget(sent);

  auto* replies = new QGroupBox(Caption("回訊類別"), this);
  auto* replyGrid = new QGridLayout(replies);
  // The box for these replies depends on the table being present in the database, not on a
  // setting.
  const bool hasX602 = DbTableExists("X602Base");
  const struct {
    const char* Name;
    const char* Caption;
    ReportChoiceFlag Member;
  } replyBoxes[] = {{"X102CBox", "產證(X102)", &SendReplyReportChoice::ReplyX102},
                    {"X202CBox", "進出口許可證(X202)", &SendReplyReportChoice::ReplyX202},
                    {"X302CBox", "檢驗(X302)", &SendReplyReportChoice::ReplyX302},
                    {"X302AXCBox", "飼料(X302_AX)", &SendReplyReportChoice::ReplyFeed},
                    {"X302DNCBox", "酒類(X302_DN)", &SendReplyReportChoice::ReplyWine},
                    {"X402CBox", "檢疫(X402)", &SendReplyReportChoice::ReplyX402},
                    {"X602CBox", "進口食品報驗(X602)", &SendReplyReportChoice::ReplyX602},
                    {"XS02CBox", "電子要保書(XS02)", &SendReplyReportChoice::ReplyXS02}};
  n = 0;
  for (const auto& b : replyBoxes) {
    QCheckBox* box = AddBox(replies, b.Name, b.Caption, b.Member, true);
    // Four boxes to a row: the sixth has n = 5 and lands in row 1, column 1.
    replyGrid->addWidget(box, n / 4, n % 4);
    ++n;
    // The comma puts both calls under the condition. Unchecking matters because a hidden box that
    // stayed checked would still ask for these replies.
    if (b.Member == &SendReplyReportChoice::ReplyX602) box->setVisible(hasX602), box->setChecked(hasX602);
    // Hidden without sea cargo, the box still counts as checked.
    if (b.Member == &SendReplyReportChoice::ReplyXS02) box->setVisible(doSeaCargo);
  }
  layout->addWidget(replies);

  auto* platforms = new QGroupBox(Caption("傳送平台"), this);
  auto* platformRow = new QHBoxLayout(platforms);
  platformRow->addWidget(
      AddBox(platforms, "VAN1CBox", "關貿", &SendReplyReportChoice::PlatformTradeVan, true));
  platformRow->addWidget(
      AddBox(platforms, "VAN2CBox", "汎宇", &SendReplyReportChoice::PlatformSecondVan, true));
  // Unlike the reply box for proposals, this one starts unchecked without sea cargo, so the hidden
  // platform is left out of the choice.
  QCheckBox* proposals =
      AddBox(platforms, "VAN4CBox", "要保書", &SendReplyReportChoice::PlatformProposals, doSeaCargo);
  proposals->setVisible(doSeaCargo);
  platformRow->addWidget(proposals);
  layout->addWidget(platforms);

  auto* options = new QHBoxLayout;
  options->addWidget(
      AddBox(this, "ApprovedCBox", "申請通過才印", &SendReplyReportChoice::ApprovedOnly, true));
  options->addWidget(AddBox(this, "SingleWindowCBox", "含單一窗口及貿易便捷化平台",
                            &SendReplyReportChoice::WithSingleWindow, true));
  options->addWidget(AddBox(this, "PagedCBox", "分頁", &SendReplyReportChoice::Paged, true));
  options->addWidget(
      AddBox(this, "ByCustomerCBox", "按客戶名稱排序", &SendReplyReportChoice::ByCustomer, true));
  layout->addLayout(options);

  auto* buttons = new QHBoxLayout;
  auto* okBtn = CaptionButton(this, "OKBtn", "確 定 (&O)");
  auto* cancelBtn = CaptionButton(this, "CancelBtn", "取 消 (&X)");
  buttons->addWidget(okBtn);
  buttons->addWidget(cancelBtn);
  layout->addLayout(buttons);

  connect(okBtn, &QPushButton::clicked, this, &TSelecteTradeReportFrm::OkBtnClick);
  connect(cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(searchBtn, &QPushButton::clicked, this, &TSelecteTradeReportFrm::SearchCustomerClick);
  // The signal is sent for a user's pick, even of the month already shown, so choosing it again
  // restores dates that were edited by hand.
  connect(monthBox_, qOverload<int>(&QComboBox::activated), this, [this](int index) { ChooseMonth(index); });
  // Picking row 0 means everyone again, and another row turns the report to that customer. Setting
  // the index from code does not send this signal, which is why SelectCustomerCode clears the
  // check box itself.
  connect(customerBox_, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { allCustomersBox_->setChecked(index == 0); });
  // The edit pointer is copied into the lambda, so each edit tidies its own text when Enter is
  // pressed or the focus leaves it.
  for (QLineEdit* edit : {startDateEdit_, endDateEdit_})
    connect(edit, &QLineEdit::editingFinished, this, [edit] { TidyReportDate(edit); });
}

void TSelecteTradeReportFrm::ChooseMonth(int month) {
  std::string from, to;
  // When the month gives no range, both dates stay as they are.
  if (!FillMonthRangeEdits(month, from, to)) return;
  startDateEdit_->setText(QtFromBig5(from));
  endDateEdit_->setText(QtFromBig5(to));
}

// Builds the choice anew from the widgets at each call, so it follows the form's present state and
// keeps nothing between reports.
SendReplyReportChoice TSelecteTradeReportFrm::Choice() const {
  SendReplyReportChoice choice;
  for (const auto& [box, member] : boxes_) choice.*member = box->isChecked();
  const int index = customerBox_->currentIndex();
  // The customer keeps its default value unless the box for everyone is off and a row above 0 is
  // selected. The upper bound keeps the index inside the loaded lines.
  if (!allCustomersBox_->isChecked() && index > 0 && index < static_cast<int>(customers_.size()))
    choice.Customer = Trim(std::string(Big5SafeHead(customers_[index], Global.CustomerCodeWidth)));
  // The dates are parsed here again, so the report does not depend on an edit having been tidied
  // first.
  choice.StartDate = ReportDateOf(startDateEdit_);
  choice.EndDate = ReportDateOf(endDateEdit_);
  return choice;
}

// Fills the document and returns true, or tells the user and returns false with the document
// untouched. The choice is taken once at the start, so the query and the paging follow the same
// settings.
bool TSelecteTradeReportFrm::PrepareDocument(ReportDocument& document) const {
  const SendReplyReportChoice choice = Choice();
  std::vector<SendLogRow> rows;
  bool read = false;
  {
    // The inner block ends the busy cursor before the message box can appear.
    const BusyCursor busy;
    read = ReadSendReplyReportRows(database_, choice, rows);
  }
  // A failed read and an empty result get the same message, and no empty preview is opened.
  if (!read || rows.empty()) {
    ShowMessageBox("沒有符合條件的資料！"_b5, mtInformation, mbOK);
    return false;
  }
  Report report = BuildSendReplyReport(choice.Paged);
  RowListSource source = SendReplyReportRows(database_, rows);
  QtTextMeasurer measurer;
  // The engine gets the address of a local source, which stays alive until this method returns.
  document = PrepareReport(report, &source, measurer);
  return true;
}

void TSelecteTradeReportFrm::OkBtnClick() {
  ReportDocument document;
  // The document is moved into the preview. The form is not accepted here, so the user can change
  // the filters and print again.
  if (PrepareDocument(document)) PreviewReport(std::move(document), this);
}

// Selects the first customer whose trimmed code equals the given one and limits the report to it.
// The comparison is exact, and an unknown code leaves both the selection and the check box alone.
void TSelecteTradeReportFrm::SelectCustomerCode(const std::string& code) {
  // Starts at 1 because row 0 is not a customer the report can be limited to.
  for (int i = 1; i < static_cast<int>(customers_.size()); ++i) {
    if (Trim(std::string(Big5SafeHead(customers_[i], Global.CustomerCodeWidth))) != code) continue;
    customerBox_->setCurrentIndex(i);
    allCustomersBox_->setChecked(false);
    return;
  }
}

void TSelecteTradeReportFrm::SearchCustomerClick() {
  TSearchCustomerFrm search(this);
  // The search works on the same lines as the combo box, so the code it returns can be looked up
  // among them.
  search.SetCustomerList(customers_);
  if (search.exec() != QDialog::Accepted) return;
  SelectCustomerCode(search.CustomerCode);
}

}  // namespace vyr
