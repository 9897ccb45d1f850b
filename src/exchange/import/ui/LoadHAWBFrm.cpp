/*
 * Runs a dialog that loads house waybills for one MAWB number from a start date on, and edits the
 * number pairs of the HAWB map. The constructor fills the inputs from the settings, the clock and
 * the open entry, then reads the map into the grid. Edits pass from the grid through the
 * navigator's post check to the stored table, which is rewritten as a whole each time. A load
 * gathers the inputs into one request and reports its progress through a callback. mapOpen_
 * records whether the map could be opened, and so whether there are edits to post when the window
 * closes.
 */
#include "exchange/import/ui/LoadHAWBFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/forms/ui/GridRowNavigator.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "exchange/import/customers/HouseWaybills.h"
#include "exchange/import/ui/ImportControls.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

TLoadHAWBFrm::TLoadHAWBFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("LoadHAWBFrm");
  setWindowTitle(QString::fromUtf8("搜尋 HAWB 資料"));
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QFormLayout;
  MAWBEdit = NamedImportControl(new QLineEdit(this), "MAWBEdit");
  HAWBDateEdit = NamedImportControl(new QLineEdit(this), "HAWBDateEdit");
  fields->addRow(QString::fromUtf8("MAWB No.:"), MAWBEdit);
  fields->addRow(QString::fromUtf8("HAWB 日期自:"), HAWBDateEdit);
  layout->addLayout(fields);
  HAWBLBox = NamedImportControl(new QListWidget(this), "HAWBLBox");
  HAWBLBox->setMinimumSize(520, 160);
  layout->addWidget(HAWBLBox);
  EmptyItemCBox =
      NamedImportControl(new QCheckBox(QString::fromUtf8("先清空表身資料再轉入"), this), "EmptyItemCBox");
  EmptyEntryCBox = NamedImportControl(new QCheckBox(QString::fromUtf8("先清空相關項次資料再轉入"), this),
                                      "EmptyEntryCBox");
  // Both emptying options start ticked, so a load asks for existing data to be cleared unless the
  // user unticks them.
  EmptyItemCBox->setChecked(true);
  EmptyEntryCBox->setChecked(true);
  layout->addWidget(EmptyItemCBox);
  layout->addWidget(EmptyEntryCBox);
  ShowPanel = NamedImportControl(new QLabel(this), "ShowPanel");
  ShowPanel->hide();
  layout->addWidget(ShowPanel);

  EditPanel = NamedImportControl(new QWidget(this), "EditPanel");
  auto* panel = new QVBoxLayout(EditPanel);
  panel->addWidget(new QLabel(QString::fromUtf8("設 定 傳 輸 欄 位"), EditPanel));
  HAWBDBGrid = NamedImportControl(new QTableWidget(0, 2, EditPanel), "HAWBDBGrid");
  HAWBDBGrid->setHorizontalHeaderLabels(
      {QString::fromUtf8("HAWB 項次/欄位"), QString::fromUtf8("艙單項次/欄位")});
  HAWBDBGrid->horizontalHeader()->setStretchLastSection(true);
  HAWBDBGrid->setMinimumHeight(140);
  panel->addWidget(HAWBDBGrid);
  // The rows of HAWB, each posted by itself: a move, the post button, OK or
  // leaving the window checks and stores the row being edited.
  HAWBDBNavigator = new GridRowNavigator(
      EditPanel, "HAWBDBNavigator", HAWBDBGrid,
      [this] {
        // The new row is typed into at once.
        InsertGridRow(HAWBDBGrid);
        HAWBDBGrid->setFocus();
      },
      [this] { HAWBTableDelete(); });
  GiveShortNavigatorHints(HAWBDBNavigator);
  // The check runs before a row counts as posted, and its answer decides whether the navigator may
  // go on or must stay on the row.
  HAWBDBNavigator->SetBeforePost([this](int row) { return HAWBTableBeforePost(row); });
  panel->addWidget(HAWBDBNavigator);
  auto* navigator = new QHBoxLayout;
  // The three buttons share EditPanel as parent, which makes Qt treat them as one exclusive group
  // without a QButtonGroup.
  ItemRBtn = NamedImportControl(new QRadioButton("Item", EditPanel), "ItemRBtn");
  BodyRBtn = NamedImportControl(new QRadioButton("Body", EditPanel), "BodyRBtn");
  eTradeRBtn = NamedImportControl(new QRadioButton("eTrade", EditPanel), "eTradeRBtn");
  navigator->addWidget(ItemRBtn);
  navigator->addWidget(BodyRBtn);
  navigator->addWidget(eTradeRBtn);
  navigator->addStretch();
  OKBtn = NamedImportControl(new QPushButton(QString::fromUtf8("確 定(&E)"), EditPanel), "OKBtn");
  navigator->addWidget(OKBtn);
  panel->addLayout(navigator);
  EditPanel->hide();
  layout->addWidget(EditPanel);

  auto* buttons = new QHBoxLayout;
  EditSBtn = NamedImportControl(new QToolButton(this), "EditSBtn");
  EditSBtn->setText("...");
  EditSBtn->setToolTip(QString::fromUtf8("設定傳輸欄位"));
  buttons->addWidget(EditSBtn);
  buttons->addStretch();
  ExecBtn = NamedImportControl(new QPushButton(QString::fromUtf8("執  行 (&O)"), this), "ExecBtn");
  ExitBtn = NamedImportControl(new QPushButton(QString::fromUtf8("離  開 (&X)"), this), "ExitBtn");
  buttons->addWidget(ExecBtn);
  buttons->addWidget(ExitBtn);
  layout->addLayout(buttons);

  connect(ExecBtn, &QPushButton::clicked, this, [this] { ExecBtnClick(); });
  // Leaving goes through reject and so through done, which first posts the row being edited.
  connect(ExitBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(EditSBtn, &QToolButton::clicked, this, [this] { EditSBtnClick(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(HAWBDateEdit, &QLineEdit::editingFinished, this, [this] { HAWBDateEditExit(); });

  // An absent or unknown setting falls back to "I": only "T" and "X" select another button.
  const std::string usage = Trim(ReadSystemINI("System", "HAWBBodyUsage", "I"));
  (usage == "T" ? BodyRBtn : usage == "X" ? eTradeRBtn : ItemRBtn)->setChecked(true);
  // The search starts a week back by default. Setting the text from code leaves the field
  // unmodified, so HAWBDateEditExit passes over this default until the user types in it.
  HAWBDateEdit->setText(QtFromBig5(DateToDisplayText(Today() - 7)));
  // Trimmed because ExecBtnClick wants exactly 12 bytes, and padding from the entry field would
  // count towards them.
  MAWBEdit->setText(QtFromBig5(Trim(ReadWorkEntryField(Global.Roles.EntryField("EY88")))));
  // Runs after the buttons are created, since a map that fails to open hides EditSBtn and ExecBtn.
  FillGrid();
  PrepareForm(this);
}

// Reads the choice straight from the buttons. A new choice therefore applies to the next load at
// once, while OKBtnClick is what writes it to the settings.
std::string TLoadHAWBFrm::BodyUsage() const {
  return BodyRBtn->isChecked() ? "T" : eTradeRBtn->isChecked() ? "X" : "I";
}

void TLoadHAWBFrm::FillGrid() {
  const exchange::HawbMapOpening map = exchange::OpenHawbMap();
  // Kept for PostPendingEdits: with no open map nothing is posted, so the window can still be
  // closed.
  mapOpen_ = map.Open;
  if (!map.Open) {
    // Without its map the window can only be left.
    EditSBtn->hide();
    ExecBtn->hide();
    ShowMessageBox(map.Problem, mtError, mbOK);
  }
  const auto& pairs = map.Pairs;
  HAWBDBGrid->setRowCount(static_cast<int>(pairs.size()));
  for (int i = 0; i < static_cast<int>(pairs.size()); ++i) {
    HAWBDBGrid->setItem(i, 0,
                        new QTableWidgetItem(QString::number(pairs[static_cast<std::size_t>(i)].first)));
    HAWBDBGrid->setItem(i, 1,
                        new QTableWidgetItem(QString::number(pairs[static_cast<std::size_t>(i)].second)));
  }
  // Makes the first row current so that the navigator's actions and a delete have a row to work
  // on; an empty map leaves no current row.
  if (!pairs.empty()) HAWBDBGrid->setCurrentCell(0, 0);
}

// Only a date the user changed is checked and written in the date format.
void TLoadHAWBFrm::HAWBDateEditExit() {
  // Qt sets the modified flag on typing and clears it in setText. After a date is rewritten here,
  // leaving the field again does nothing until the next edit, and a text that does not parse stays
  // as typed.
  if (!HAWBDateEdit->isModified()) return;
  TDateTime date = 0;
  if (ParseDateText(Big5FromQt(HAWBDateEdit->text()), date, true))
    HAWBDateEdit->setText(QtFromBig5(DateToDisplayText(date)));
}

void TLoadHAWBFrm::EditSBtnClick() { EditPanel->show(); }

// A missing cell, blank text and text that is no whole number all give 0, the value
// HAWBTableBeforePost refuses. For example " 12 " gives 12 and "1a" gives 0.
int TLoadHAWBFrm::HAWBCell(int row, int column) const {
  const QTableWidgetItem* item = HAWBDBGrid->item(row, column);
  return item ? item->text().trimmed().toInt() : 0;
}

// The table holds the grid's rows; a row left blank (inserted and never
// typed into) is no row of it.
bool TLoadHAWBFrm::StoreGridRows() {
  std::vector<std::pair<int, int>> pairs;
  for (int row = 0; row < HAWBDBGrid->rowCount(); ++row) {
    const auto blank = [this, row](int column) {
      const QTableWidgetItem* item = HAWBDBGrid->item(row, column);
      return item == nullptr || item->text().trimmed().isEmpty();
    };
    // Both cells must be blank for a row to be skipped. A row with 5 and a blank cell is still
    // passed on, as the pair (5, 0).
    if (blank(0) && blank(1)) continue;
    pairs.emplace_back(HAWBCell(row, 0), HAWBCell(row, 1));
  }
  return exchange::StoreHawbPairs(pairs);
}

// Checks just the row being posted, but then stores the whole grid, because the table is replaced
// as one list. A failed store refuses the post too, so the user stays on the row.
RowPost TLoadHAWBFrm::HAWBTableBeforePost(int row) {
  if (HAWBCell(row, 0) == 0 || HAWBCell(row, 1) == 0) {
    ShowMessageBox(LocalizeWording("HAWB 來源項次 及 Manifest 欄位不可為 0."_b5), mtWarning, mbOK);
    return RowPost::Refuse;
  }
  return StoreGridRows() ? RowPost::Store : RowPost::Refuse;
}

void TLoadHAWBFrm::HAWBTableDelete() {
  const int row = HAWBDBGrid->currentRow();
  // With no current row the index is -1, and the test ends before the question is asked.
  if (row < 0 ||
      ShowMessageBox(LocalizeWording("確定要刪除這筆資料嗎 ?"_b5), mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  // The row has to leave the grid first, since StoreGridRows writes whatever rows the grid holds
  // at that moment.
  HAWBDBGrid->removeRow(row);
  StoreGridRows();
}

bool TLoadHAWBFrm::PostPendingEdits() { return !mapOpen_ || HAWBDBNavigator->Post(); }

void TLoadHAWBFrm::OKBtnClick() {
  // A refused row ends the call here, so the panel stays open on it and the body usage is not
  // written.
  if (!PostPendingEdits()) return;
  EditPanel->hide();
  WriteSystemINI("System", "HAWBBodyUsage", BodyUsage(), false);
}

// Rows typed into the grid are kept however the window is left; a row the
// table refuses keeps the window open on it.
void TLoadHAWBFrm::done(int result) {
  // QDialog's accept and reject both end in done, which makes this the one place to hold the
  // window open: returning without the base call leaves it showing.
  if (!PostPendingEdits()) return;
  QDialog::done(result);
}

void TLoadHAWBFrm::ExecBtnClick() {
  exchange::HawbLoadRequest request;
  request.Mawb = Big5FromQt(MAWBEdit->text());
  // The length is counted in bytes of the Big5 text, untrimmed, so 12 digits followed by a blank
  // make 13 and are refused. Both input checks come before any control is hidden, which leaves the
  // window usable after a message.
  if (request.Mawb.size() != 12) {
    ShowMessageBox(LocalizeWording("MAWB 的號碼錯誤 !"_b5), mtError, mbOK);
    return;
  }
  if (!ParseDateText(Big5FromQt(HAWBDateEdit->text()), request.Since, false)) {
    ShowMessageBox(LocalizeWording("HAWB 的開始搜尋日期錯誤 !"_b5), mtError, mbOK);
    return;
  }
  request.EmptyBody = EmptyItemCBox->isChecked();
  request.EmptyEntries = EmptyEntryCBox->isChecked();
  request.BodyUsage = BodyUsage();
  // The load handles events while it runs, so a click on either button could start a second load
  // or close the window in the middle of the first. Both stay hidden until the results are listed.
  ExecBtn->hide();
  ExitBtn->hide();
  ShowPanel->show();
  HAWBLBox->clear();
  const auto result = exchange::LoadHouseWaybills(request, [this](const std::string& text) {
    ShowPanel->setText(QtFromBig5(text));
    // The load runs on the window's own thread; without this call the new progress text would not
    // be painted until it had finished.
    QApplication::processEvents();
  });
  for (const std::string& entry : result.Matches) HAWBLBox->addItem(QtFromBig5(entry));
  ShowPanel->hide();
  ExecBtn->show();
  ExitBtn->show();
}

// Enter and Esc confirm the field settings (the window is left by its
// button); F1 opens the window's help page.
void TLoadHAWBFrm::keyPressEvent(QKeyEvent* event) {
  // The confirming keys return without reaching QDialog, whose own handling would reject the
  // window on Esc and click the default button on Enter. They act with the edit panel hidden too,
  // where the body usage is written all the same.
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: OKBtnClick(); return;
    case Qt::Key_F1: ShowHelpPage(1138); return;
    default: QDialog::keyPressEvent(event);
  }
}

}  // namespace vyr
