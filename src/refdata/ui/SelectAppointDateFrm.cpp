/*
 * Prepares new appointment numbers and periods beside the current ones in the firm table, by hand
 * in the grid or in batches that fill, copy, clear, restore or change the year. The batch buttons
 * build a request and pass it to RunBatch, which posts the pending edit, runs the batch and has
 * the grid show the result. The two date boxes serve both the fill and the printing, but with
 * different rules: the fill stops on dates that fail its check, while printing replaces an
 * unreadable one with zero. The table is opened at the first showing and closed when the dialog is
 * destroyed.
 */
#include "refdata/ui/SelectAppointDateFrm.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "refdata/AppointRules.h"
#include "refdata/ui/FieldBoxes.h"

namespace vyr {

using namespace literals;

namespace {

// The fields with a leading P hold the new values and sit beside their partners without it, which
// hold the current ones. By their tooltips, Copy carries the number and dates from the current
// fields to the new ones and Restore carries them back.
const std::vector<AppointGridColumn> kDateColumns = {
    {"Code", "公司代碼", 80},          {"CName", "公 司 中 文 名 稱", 240},
    {"PStartDate", "新開始日", 90},    {"PEndDate", "新迄止日", 90},
    {"PAppointNo", "新委任編號", 100}, {"StartDate", "開始日期", 90},
    {"EndDate", "迄止日期", 90},       {"PAppointBox", "新委任書箱號及流水碼", 200},
    {"BusinessCode", "統一編號", 80},  {"BossName", "負責人", 80},
    {"AppointNo", "委任書編號", 100},  {"AppointBox", "委任書箱號及流水碼", 200},
};

}  // namespace

TSelectAppointDateFrm::TSelectAppointDateFrm(QWidget* parent)
    : QDialog(parent), firms_(std::make_unique<Table>()) {
  setObjectName("SelectAppointDateFrm");
  setWindowTitle(Caption("新編委任書編號及起迄日期"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* dates = new QGridLayout;
  StartDateEdit = new QLineEdit(this);
  StartDateEdit->setObjectName("StartDateEdit");
  EndDateEdit = new QLineEdit(this);
  EndDateEdit->setObjectName("EndDateEdit");
  dates->addWidget(new QLabel(Caption("列印用的委任書起始日期"), this), 0, 0);
  dates->addWidget(StartDateEdit, 0, 1);
  dates->addWidget(new QLabel(Caption("迄止日期"), this), 1, 0);
  dates->addWidget(EndDateEdit, 1, 1);
  top->addLayout(dates);
  auto* modes = new QGroupBox(Caption("自動填補列印用的委任日期"), this);
  modes->setObjectName("FillGroupBox");
  auto* modeLayout = new QVBoxLayout(modes);
  SpaceRBtn = new QRadioButton(Caption("只填有編號但日期是空白的記錄"), modes);
  SpaceRBtn->setObjectName("SpaceRBtn");
  // By the tooltip below, a period has lapsed when the current end date is earlier than the start
  // date typed for printing, not earlier than today. With a start of 1 January, an end on 31
  // December of the year before has lapsed, while an end on 1 January itself has not.
  LoseRBtn = new QRadioButton(Caption("只填有編號但日期失效或日期是空白的記錄"), modes);
  LoseRBtn->setObjectName("LoseRBtn");
  LoseRBtn->setToolTip(Caption("失效的定義：正式的迄止日期小於列印用的開始日期"));
  LoseRBtn->setChecked(true);
  EveryRBtn = new QRadioButton(Caption("每筆廠商資料皆填"), modes);
  EveryRBtn->setObjectName("EveryRBtn");
  for (QRadioButton* button : {SpaceRBtn, LoseRBtn, EveryRBtn}) modeLayout->addWidget(button);
  top->addWidget(modes);
  auto* batch = new QVBoxLayout;
  OkBtn = CaptionButton(this, "OkBtn", "填補", false);
  CopyBtn = CaptionButton(this, "CopyBtn", "拷貝", false);
  CopyBtn->setToolTip(Caption("拷貝正式的委任編號、日期至新的欄位"));
  ClearBtn = CaptionButton(this, "ClearBtn", "清空", false);
  ClearBtn->setToolTip(Caption("清空列印用的委任日期"));
  RestoreBtn = CaptionButton(this, "RestoreBtn", "回存", false);
  RestoreBtn->setToolTip(Caption("拷貝新委任編號及日期至正式的"));
  ChangeBtn = CaptionButton(this, "ChangeBtn", "更改年度", false);
  ChangeBtn->setToolTip(Caption("更改新委任編號的年度"));
  for (QPushButton* button : {OkBtn, CopyBtn, ClearBtn, RestoreBtn, ChangeBtn}) batch->addWidget(button);
  top->addLayout(batch);
  layout->addLayout(top);

  YearPanel = new QWidget(this);
  YearPanel->setObjectName("YearPanel");
  YearPanel->setStyleSheet("background-color: yellow;");
  auto* year = new QHBoxLayout(YearPanel);
  OldEdit = new QLineEdit(YearPanel);
  OldEdit->setObjectName("OldEdit");
  NewEdit = new QLineEdit(YearPanel);
  NewEdit->setObjectName("NewEdit");
  Button1 = CaptionButton(YearPanel, "Button1", "執行", false);
  CloseBtn = CaptionButton(YearPanel, "CloseBtn", "關閉", false);
  year->addWidget(new QLabel(Caption("新委任書編號的年度由"), YearPanel));
  year->addWidget(OldEdit);
  year->addWidget(new QLabel(Caption("改成"), YearPanel));
  year->addWidget(NewEdit);
  year->addWidget(Button1);
  year->addWidget(CloseBtn);
  layout->addWidget(YearPanel);
  // A hidden widget takes no room in the layout, so the grid has the space until ChangeBtnClick
  // shows the panel.
  YearPanel->hide();

  SelectAppointDateDBGrid = new TMKGrid(this);
  SelectAppointDateDBGrid->setObjectName("SelectAppointDateDBGrid");
  layout->addWidget(SelectAppointDateDBGrid, 1);
  auto* bottom = new QHBoxLayout;
  DBNavigator = AppointNavigator(this, "DBNavigator", *firms_, SelectAppointDateDBGrid);
  bottom->addWidget(DBNavigator, 1);
  PrintBtn = CaptionButton(this, "PrintBtn", "列 印(&P)", false);
  CancelBtn = CaptionButton(this, "CancelBtn", "離 開(&X)", false);
  bottom->addWidget(PrintBtn);
  bottom->addWidget(CancelBtn);
  layout->addLayout(bottom);

  connect(OkBtn, &QPushButton::clicked, this, &TSelectAppointDateFrm::OkBtnClick);
  connect(CopyBtn, &QPushButton::clicked, this, &TSelectAppointDateFrm::CopyBtnClick);
  connect(ClearBtn, &QPushButton::clicked, this, &TSelectAppointDateFrm::ClearBtnClick);
  connect(RestoreBtn, &QPushButton::clicked, this, &TSelectAppointDateFrm::RestoreBtnClick);
  connect(ChangeBtn, &QPushButton::clicked, this, &TSelectAppointDateFrm::ChangeBtnClick);
  connect(CloseBtn, &QPushButton::clicked, this, &TSelectAppointDateFrm::CloseBtnClick);
  connect(Button1, &QPushButton::clicked, this, &TSelectAppointDateFrm::Button1Click);
  connect(PrintBtn, &QPushButton::clicked, this, &TSelectAppointDateFrm::PrintBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(StartDateEdit, &QLineEdit::editingFinished, this, [this] { ReformatDate(StartDateEdit); });
  connect(EndDateEdit, &QLineEdit::editingFinished, this, [this] { ReformatDate(EndDateEdit); });

  // Both boxes start with a period worked out from today's date, so the fill can be run without
  // typing.
  const AppointPeriod period = DefaultAppointPeriod(Today());
  StartDateEdit->setText(QtFromBig5(DateToDisplayText(period.Start)));
  EndDateEdit->setText(QtFromBig5(DateToDisplayText(period.End)));
  // The defaults are already in display form and do not count as typed, so ReformatDate leaves
  // them alone when the focus first passes through.
  StartDateEdit->setModified(false);
  EndDateEdit->setModified(false);
  PrepareForm(this);
  resize(900, 600);
}

TSelectAppointDateFrm::~TSelectAppointDateFrm() {
  // Detaching comes first because firms_ is destroyed before the QDialog base deletes the grid,
  // which would otherwise still refer to it. The pending row is then posted while the table is
  // still open.
  SelectAppointDateDBGrid->SetDataSet(nullptr);
  PostPending();
  firms_->Close();
}

void TSelectAppointDateFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first showing opens the table; a dialog hidden and shown again keeps the one it has.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TSelectAppointDateFrm::FormShow() {
  PrintBtn->setEnabled(static_cast<bool>(PrintSelection));
  // When the table does not open, the grid stays unbound, and the batch buttons do nothing because
  // RunBatch tests Active first.
  if (!OpenAppointFirms(*firms_)) return;
  ShowAppointGrid(*SelectAppointDateDBGrid, *firms_, kDateColumns);
}

void TSelectAppointDateFrm::ReformatDate(QLineEdit* edit) {
  // Qt also emits editingFinished when the focus leaves an untouched box, and can emit it twice
  // for one entry, on Enter and again on leaving. The modified flag lets one typed text through
  // once.
  if (!edit->isModified()) return;
  edit->setModified(false);
  TDateTime date = 0;
  // Text that cannot be read as a date stays as typed, so the user can correct it; the check in
  // OkBtnClick looks at it again.
  if (ParseDateText(Big5FromQt(edit->text()), date, true)) edit->setText(QtFromBig5(DateToDisplayText(date)));
}

bool TSelectAppointDateFrm::PostPending() { return PostOrReport(*firms_); }

// The common path of the batch buttons. It does nothing on a closed table or when the pending row
// is refused, so the batch does not start with a row half edited.
void TSelectAppointDateFrm::RunBatch(const AppointBatchRequest& request) {
  if (!firms_->Active() || !PostPending()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    RunAppointBatch(*firms_, request);
  } catch (const DbError& error) {
    // The error ends the batch but not the method: the cursor is still restored and the grid still
    // brought up to date, since some rows may have been changed before the failure.
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  QApplication::restoreOverrideCursor();
  SelectAppointDateDBGrid->DataChanged();
}

void TSelectAppointDateFrm::OkBtnClick() {
  AppointBatchRequest request;
  // The check returns a message and fills request.Period through the reference; the period is used
  // only when the message is empty.
  const std::string message = CheckAppointFillDates(Big5FromQt(StartDateEdit->text()),
                                                    Big5FromQt(EndDateEdit->text()), request.Period);
  if (!message.empty()) {
    ShowMessageBox(message, mtWarning, mbOK);
    return;
  }
  request.Kind = AppointBatch::Fill;
  // Lose is the case left when neither other button is on, and it is also the one checked when the
  // dialog opens.
  request.Mode = SpaceRBtn->isChecked()   ? AppointFillMode::Space
                 : EveryRBtn->isChecked() ? AppointFillMode::Every
                                          : AppointFillMode::Lose;
  RunBatch(request);
}

// These three batches use neither the date boxes nor the year boxes, so their request is made from
// the kind alone and needs no check beforehand.
void TSelectAppointDateFrm::CopyBtnClick() { RunBatch(AppointBatchOf(AppointBatch::Copy)); }
void TSelectAppointDateFrm::ClearBtnClick() { RunBatch(AppointBatchOf(AppointBatch::Clear)); }
void TSelectAppointDateFrm::RestoreBtnClick() { RunBatch(AppointBatchOf(AppointBatch::Restore)); }

// Only opens the year panel; no row changes until Button1 is pressed. The boxes are emptied each
// time so that years from an earlier run are not applied again unnoticed.
void TSelectAppointDateFrm::ChangeBtnClick() {
  OldEdit->clear();
  NewEdit->clear();
  YearPanel->show();
  OldEdit->setFocus();
}

void TSelectAppointDateFrm::CloseBtnClick() { YearPanel->hide(); }

void TSelectAppointDateFrm::Button1Click() {
  AppointBatchRequest request;
  request.Kind = AppointBatch::ChangeYear;
  // Trimming makes a box holding only blanks count as empty in the test below.
  request.OldYear = Trim(Big5FromQt(OldEdit->text()));
  request.NewYear = Trim(Big5FromQt(NewEdit->text()));
  // Both years are needed: with 111 in the old box and nothing in the new one, the batch is not
  // run and the panel stays open for the missing entry.
  if (request.OldYear.empty() || request.NewYear.empty()) {
    ShowMessageBox("沒有執行 !"_b5, mtWarning, mbOK);
    return;
  }
  RunBatch(request);
  // The panel closes once the batch has been tried, even when RunBatch reported an error or
  // returned early.
  YearPanel->hide();
}

void TSelectAppointDateFrm::PrintBtnClick() {
  // Typed rows are posted before the selection opens, and a refused post cancels the printing.
  if (!PrintSelection || !PostPending()) return;
  TDateTime start = 0, end = 0;
  // Printing does not refuse an empty or unreadable date but sends zero for that side, whatever
  // the failed parse left in the variable. A readable start with an unreadable end is passed on as
  // the start date and 0.
  if (!ParseDateText(Big5FromQt(StartDateEdit->text()), start)) start = 0;
  if (!ParseDateText(Big5FromQt(EndDateEdit->text()), end)) end = 0;
  PrintSelection(3, start, end);
  // Reads the rows again once the selection returns, so that the grid does not keep showing data
  // from before the call.
  if (firms_->Active()) firms_->Refresh();
  SelectAppointDateDBGrid->DataChanged();
}

}  // namespace vyr
