/*
 * Shows the login statistics as a dialog: choices of period and program at the top, the
 * workstation counts beside them and the detail rows in a grid below. Changes to the choices lead
 * to RefreshLoginStatistics, which reads them through Filter, fills the summary list, reopens the
 * one query behind the grid and rebuilds the program list. The navigator buttons act on that same
 * query. The grid is detached from the query before the query is changed or destroyed.
 */
#include "shell/loginstats/ui/LoginSNoFrm.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

QString AllCodesItem() { return Caption("全部"); }

// The room the columns before the note (and the grid's frame) take, and the
// narrowest the note gets.
constexpr int kColumnsBeforeNote = 463;
constexpr int kNarrowestNote = 40;

}  // namespace

TLoginSNoFrm::TLoginSNoFrm(QWidget* parent) : QDialog(parent), query_(std::make_unique<Query>()) {
  setObjectName("LoginSNoFrm");
  setWindowTitle(Caption("員工登入統計"));
  auto* layout = new QVBoxLayout(this);
  auto* choices = new QGridLayout;
  // The clicked signal comes from the user, not from setChecked, so ticking a button in code
  // starts no query.
  const auto radio = [this](const char* name, const char* caption) {
    auto* button = new QRadioButton(Caption(caption), this);
    button->setObjectName(name);
    connect(button, &QRadioButton::clicked, this, &TLoginSNoFrm::RefreshLoginStatistics);
    return button;
  };
  TodayRBtn = radio("TodayRBtn", "今天");
  AllRBtn = radio("AllRBtn", "全部");
  DaysRBtn = radio("DaysRBtn", "最近     天內");
  DateRBtn = radio("DateRBtn", "日期");
  TodayRBtn->setChecked(true);
  DaysEdit = new QLineEdit(QStringLiteral("7"), this);
  DaysEdit->setObjectName("DaysEdit");
  DateEdit = new QLineEdit(this);
  DateEdit->setObjectName("DateEdit");
  SYSCodeCBox = new QComboBox(this);
  SYSCodeCBox->setObjectName("SYSCodeCBox");
  OPNameCBtn = new QCheckBox(Caption("不分登入者"), this);
  OPNameCBtn->setObjectName("OPNameCBtn");
  choices->addWidget(TodayRBtn, 0, 0);
  choices->addWidget(AllRBtn, 0, 1);
  choices->addWidget(DaysRBtn, 1, 0);
  choices->addWidget(DaysEdit, 1, 1);
  choices->addWidget(DateRBtn, 2, 0);
  choices->addWidget(DateEdit, 2, 1);
  choices->addWidget(new QLabel(Caption("系統"), this), 3, 0);
  choices->addWidget(SYSCodeCBox, 3, 1);
  choices->addWidget(OPNameCBtn, 4, 0, 1, 2);
  auto* top = new QHBoxLayout;
  top->addLayout(choices);
  SumaryLBox = new QListWidget(this);
  SumaryLBox->setObjectName("SumaryLBox");
  // The summary lines are aligned with blanks, which only line up in a fixed-width font.
  QFont fixed(QStringLiteral("monospace"));
  fixed.setStyleHint(QFont::Monospace);
  SumaryLBox->setFont(fixed);
  top->addWidget(SumaryLBox, 1);
  layout->addLayout(top);
  LoginSNoGrid = new TMKGrid(this);
  LoginSNoGrid->setObjectName("LoginSNoGrid");
  layout->addWidget(LoginSNoGrid, 1);

  LoginSNoDBNavigator = new QWidget(this);
  LoginSNoDBNavigator->setObjectName("LoginSNoDBNavigator");
  auto* navigator = new QHBoxLayout(LoginSNoDBNavigator);
  navigator->setContentsMargins(0, 0, 0, 0);
  const std::pair<const char*, std::function<void()>> moves[] = {
      {"First", [this] { query_->First(); }}, {"Prior", [this] { query_->Prior(); }},
      {"Next", [this] { query_->Next(); }},   {"Last", [this] { query_->Last(); }},
      {"Post", [this] { query_->Post(); }},   {"Cancel", [this] { query_->Cancel(); }},
  };
  for (const auto& [name, move] : moves) {
    auto* button = new QToolButton(LoginSNoDBNavigator);
    button->setObjectName(QStringLiteral("Nav") + name);
    LabelNavigatorButton(button, name);
    connect(button, &QToolButton::clicked, this, [this, move] {
      // After a failed refresh the query may not be open; the buttons then do nothing.
      if (!query_->Active()) return;
      try {
        move();
      } catch (const DbError& error) {
        ShowMessageBox(error.what(), mtError, mbOK);
      }
      // The grid is told even after an error, so that it shows the state the query is really in.
      LoginSNoGrid->DataChanged();
    });
    navigator->addWidget(button);
  }
  navigator->addStretch();
  CancelBtn = CaptionButton(this, "CancelBtn", "離 開(&X)", false);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  navigator->addWidget(CancelBtn);
  layout->addWidget(LoginSNoDBNavigator);
  PrepareForm(this);

  // Typing a number of days also chooses that period. Since setChecked gives no clicked signal,
  // the refresh is called here, once for each edit.
  connect(DaysEdit, &QLineEdit::textEdited, this, [this] {
    DaysRBtn->setChecked(true);
    RefreshLoginStatistics();
  });
  // A date is half typed most of the time, so this waits for Enter or the loss of focus, and it
  // queries only when the date period is chosen.
  connect(DateEdit, &QLineEdit::editingFinished, this, [this] {
    if (DateRBtn->isChecked()) RefreshLoginStatistics();
  });
  connect(SYSCodeCBox, &QComboBox::activated, this, &TLoginSNoFrm::RefreshLoginStatistics);
  connect(OPNameCBtn, &QCheckBox::clicked, this, &TLoginSNoFrm::RefreshLoginStatistics);
  // The statistics are a record: rows are never deleted here.
  query_->Events.BeforeDelete = [](DataSet&) { throw DbError(DbErrorKind::General, 0, "LoginSNo"); };

  // The entry for all programs must stay at index 0, because Filter takes a code only from a
  // higher index.
  SYSCodeCBox->addItem(AllCodesItem());
  SYSCodeCBox->setCurrentIndex(0);
  SumaryLBox->hide();
  // Yesterday is offered as the day, while the period itself remains today until the user picks
  // the date button.
  DateEdit->setText(QtFromBig5(FormatROCDate("eee/mm/dd", Today() - 1)));
  RefreshLoginStatistics();
}

TLoginSNoFrm::~TLoginSNoFrm() {
  // The grid is a child widget and is destroyed by the base class after query_ is gone, so it must
  // let go of the query first.
  LoginSNoGrid->SetDataSet(nullptr);
  query_->Events = {};
}

void TLoginSNoFrm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The base class handles the event first; then the note column takes up the new width.
  FitNoteColumn();
}

// The note column gets the width left over: a grid 800 wide gives 337, one 480 wide would give 17
// and gets 40 instead. When rows are summed over users there is no such column and nothing
// changes.
void TLoginSNoFrm::FitNoteColumn() {
  const auto& columns = LoginSNoGrid->Columns();
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i].FieldName == "Note")
      LoginSNoGrid->setColumnWidth(static_cast<int>(i),
                                   std::max(kNarrowestNote, LoginSNoGrid->width() - kColumnsBeforeNote));
}

LoginStatisticsFilter TLoginSNoFrm::Filter() const {
  LoginStatisticsFilter filter;
  filter.Period = AllRBtn->isChecked()    ? LoginPeriod::All
                  : DaysRBtn->isChecked() ? LoginPeriod::Days
                  : DateRBtn->isChecked() ? LoginPeriod::Date
                                          : LoginPeriod::Today;
  filter.DaysText = Big5FromQt(DaysEdit->text());
  filter.DateText = Big5FromQt(DateEdit->text());
  // Index 0 is the entry for all programs and -1 means no selection; both leave the code empty,
  // which means no restriction.
  if (SYSCodeCBox->currentIndex() > 0) filter.SysCode = Big5FromQt(SYSCodeCBox->currentText());
  filter.SumOverUsers = OPNameCBtn->isChecked();
  return filter;
}

void TLoginSNoFrm::RefreshLoginStatistics() {
  // The message box below runs its own event loop and takes the focus, which can finish an edit in
  // the date field and call this again. The flag stays set until the box is closed, so such a call
  // returns at once.
  if (refreshing_) return;
  refreshing_ = true;
  // The choices and the day are read once, so that the summary, the detail rows and the program
  // list all describe the same period.
  const LoginStatisticsFilter filter = Filter();
  const TDateTime today = Today();
  try {
    // The grid must not look at the query while its SQL and fields are being replaced; it is
    // attached again once the new columns are in place.
    LoginSNoGrid->SetDataSet(nullptr);
    SumaryLBox->clear();
    for (const std::string& line : ReadLoginSummary(filter, today)) SumaryLBox->addItem(QtFromBig5(line));
    // An empty summary gives its room to the choices.
    SumaryLBox->setVisible(SumaryLBox->count() > 0);

    PrepareLoginDetailQuery(*query_, filter, today);
    query_->Open();
    std::vector<TMKGridColumn> columns = {
        {"CDate", Big5FromQt(Caption("登入日期")), 88, true, true},
        {"SYSCode", Big5FromQt(Caption("系統代碼")), 74, true, true},
        {"SerialNo", Big5FromQt(Caption("序號")), 110, true, true},
    };
    // The summed select returns neither OPName nor Note, so these columns exist only for rows per
    // user.
    if (!filter.SumOverUsers) columns.push_back({"OPName", Big5FromQt(Caption("登入者")), 86, true, true});
    columns.push_back({"Times", Big5FromQt(Caption("次數")), 44, true, true});
    if (!filter.SumOverUsers)
      columns.push_back({"Note", Big5FromQt(Caption("備        註")), 240, true, false});
    LoginSNoGrid->SetColumns(columns);
    // The column set was just replaced, so the width from the last resize has to be worked out
    // again.
    FitNoteColumn();
    LoginSNoGrid->SetDataSet(query_.get());

    const std::string chosen = filter.SysCode;
    // Emptying and refilling the list gives no activated signal, so this does not start another
    // refresh.
    SYSCodeCBox->clear();
    SYSCodeCBox->addItem(AllCodesItem());
    // A chosen code that has no logins in the new period is not in the list, and the box then
    // shows no selection. With "A" chosen and codes "B" and "C" found, the index stays -1, which
    // the next refresh reads as all programs.
    int selected = chosen.empty() ? 0 : -1;
    for (const std::string& code : ReadLoginSysCodes(filter, today)) {
      SYSCodeCBox->addItem(QtFromBig5(code));
      if (code == chosen) selected = SYSCodeCBox->count() - 1;
    }
    SYSCodeCBox->setCurrentIndex(selected);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  refreshing_ = false;
}

}  // namespace vyr
