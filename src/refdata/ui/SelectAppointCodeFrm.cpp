/*
 * Edits the register numbers and the sea and air marks of the firms directly in a table bound to a
 * grid. The table's edit and post events are set before it is opened at the first showing, so the
 * marks rules hold for the rows typed in the grid. The number batch and the printing both post a
 * pending edit first and stop if that is refused, then have the grid show the data again.
 */
#include "refdata/ui/SelectAppointCodeFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "refdata/AppointRules.h"
#include "refdata/ui/FieldBoxes.h"

namespace vyr {

using namespace literals;

namespace {

const std::vector<AppointGridColumn> kCodeColumns = {
    {"Code", "公司代碼", 80},         {"CName", "公 司 中 文 名 稱", 240},
    {"BusinessCode", "統一編號", 80}, {"BrokerID", "監管編號", 64},
    {"CodeNo", "編號", 64},           {"ForSea", "海運", 48},
    {"ForAir", "空運", 48},           {"AppointNo", "委任書編號", 100},
    {"StartDate", "開始日期", 90},    {"EndDate", "迄止日期", 90},
    {"BossName", "負責人", 80},       {"AppointBox", "委任書箱號及流水碼", 200},
};

}  // namespace

TSelectAppointCodeFrm::TSelectAppointCodeFrm(QWidget* parent)
    : QDialog(parent), firms_(std::make_unique<Table>()) {
  setObjectName("SelectAppointCodeFrm");
  setWindowTitle(Caption("填寫委任名冊資料"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* kinds = new QGroupBox(Caption("預設適用類別"), this);
  kinds->setObjectName("KindGroupBox");
  auto* kindLayout = new QHBoxLayout(kinds);
  SeaCBox = new QCheckBox(Caption("海運"), kinds);
  SeaCBox->setObjectName("SeaCBox");
  AirCBox = new QCheckBox(Caption("空運"), kinds);
  AirCBox->setObjectName("AirCBox");
  kindLayout->addWidget(SeaCBox);
  kindLayout->addWidget(AirCBox);
  top->addWidget(kinds);
  CodeNoBtn = CaptionButton(this, "CodeNoBtn", "拷貝委任書編號至編號", false);
  top->addWidget(CodeNoBtn);
  top->addStretch(1);
  layout->addLayout(top);
  SelectACodeDBGrid = new TMKGrid(this);
  SelectACodeDBGrid->setObjectName("SelectACodeDBGrid");
  layout->addWidget(SelectACodeDBGrid, 1);
  auto* bottom = new QHBoxLayout;
  DBNavigator = AppointNavigator(this, "DBNavigator", *firms_, SelectACodeDBGrid);
  bottom->addWidget(DBNavigator, 1);
  PrintBtn = CaptionButton(this, "PrintBtn", "列 印(&P)", false);
  CancelBtn = CaptionButton(this, "CancelBtn", "離 開(&X)", false);
  bottom->addWidget(PrintBtn);
  bottom->addWidget(CancelBtn);
  layout->addLayout(bottom);
  connect(CodeNoBtn, &QPushButton::clicked, this, &TSelectAppointCodeFrm::CodeNoBtnClick);
  connect(PrintBtn, &QPushButton::clicked, this, &TSelectAppointCodeFrm::PrintBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // The edition flags only give the starting ticks. The post rule and the number batch read the
  // boxes at the moment they run, so a later change applies to the rows that follow.
  SeaCBox->setChecked(Global.SeaEdition);
  AirCBox->setChecked(Global.AirEdition);
  PrepareForm(this);
  resize(900, 560);
}

TSelectAppointCodeFrm::~TSelectAppointCodeFrm() {
  // The grid is a child widget, deleted by the QDialog base after firms_ is already destroyed, so
  // it must let go of the table here. Posting comes before Close so that a row still being edited
  // is not lost, and while the two tick boxes that BeforePost reads still exist.
  SelectACodeDBGrid->SetDataSet(nullptr);
  PostPending();
  firms_->Close();
}

void TSelectAppointCodeFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt sends a show event at each showing; the flag keeps the table from being opened again.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TSelectAppointCodeFrm::FormShow() {
  // PrintSelection has to be set before the dialog is shown, since the button's state is taken
  // from it here.
  PrintBtn->setEnabled(static_cast<bool>(PrintSelection));
  // Remembers the number as it stood when the edit began, so that BeforePost can tell a changed
  // number from one left alone.
  firms_->Events.AfterEdit = [this](DataSet& firm) { codeNoBefore_ = firm.FieldByName("CodeNo").AsString(); };
  firms_->Events.BeforePost = [this](DataSet& firm) {
    // The marks are stored as "T" or nothing, whatever was typed or picked.
    for (const char* mark : {"ForSea", "ForAir"})
      firm.FieldByName(mark).SetAsString(RegisterMarkOf(firm.FieldByName(mark).AsString()));
    const std::string codeNo = firm.FieldByName("CodeNo").AsString();
    // The default marks go only with a new or changed number. Going from empty to 12 applies them;
    // leaving 12 as it is keeps the row's own marks, and so does clearing the number.
    if (!codeNo.empty() && codeNo != codeNoBefore_)
      ApplyDefaultRegisterMarks(firm, SeaCBox->isChecked(), AirCBox->isChecked());
  };
  if (!OpenAppointFirms(*firms_)) return;
  // The post rule works on these three columns by name, so it is taken off and the number batch
  // disabled when one is absent; the grid still shows the table.
  if (!firms_->FindField("CodeNo") || !firms_->FindField("ForSea") || !firms_->FindField("ForAir")) {
    CodeNoBtn->setEnabled(false);
    firms_->Events.BeforePost = nullptr;
  }
  ShowAppointGrid(*SelectACodeDBGrid, *firms_, kCodeColumns);
  // Columns are changed in a local copy, which reaches the grid only through SetColumns.
  std::vector<TMKGridColumn> columns = SelectACodeDBGrid->Columns();
  for (TMKGridColumn& column : columns)
    if (column.FieldName == "ForSea" || column.FieldName == "ForAir")
      column.PickList = {"T(是)"_b5, " (否)"_b5};
  SelectACodeDBGrid->SetColumns(columns);
}

bool TSelectAppointCodeFrm::PostPending() { return PostOrReport(*firms_); }

void TSelectAppointCodeFrm::CodeNoBtnClick() {
  // The batch works on the same table object as the grid, so a row still in edit must be posted
  // first.
  if (!firms_->Active() || !PostPending()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    FillRegisterNumbers(*firms_, SeaCBox->isChecked(), AirCBox->isChecked());
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  // Reached after an error as well; the grid is told of the change in both cases, as some rows may
  // have been filled before the failure.
  QApplication::restoreOverrideCursor();
  SelectACodeDBGrid->DataChanged();
}

void TSelectAppointCodeFrm::PrintBtnClick() {
  if (!PrintSelection || !PostPending()) return;
  PrintSelection(4, 0, 0);
  // The rows are read again after the print call returns, so the grid does not stay on data from
  // before it; a table that is not open is passed over.
  if (firms_->Active()) firms_->Refresh();
  SelectACodeDBGrid->DataChanged();
}

}  // namespace vyr
