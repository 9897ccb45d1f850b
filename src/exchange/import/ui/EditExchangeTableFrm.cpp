/*
 * Edits two in-memory maps, one for header entries and one for body fields, that say which source
 * number feeds each row. The constructor reads them from the main work folder and keeps a second
 * copy as loaded. A typed number passes through SourceNoEdited into the work folder and the map,
 * then FillGrids redraws both grids. The other master form is read into a separate work folder and
 * serves here only to show the names behind the numbers. Closing goes through done(), which takes
 * the open cell, saves if a number differs and clears that folder.
 */
#include "exchange/import/ui/EditExchangeTableFrm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/FormKeyPreview.h"
#include "common/forms/ui/GridRowNavigator.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "exchange/import/counterpart/DataExchange.h"
#include "exchange/import/ui/ImportControls.h"
#include "formats/masterform/MasterFormWriter.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// Clearing the editable flag confines typing to the source-number column; the other cells show
// numbers, types and names that an edit here must not alter.
QTableWidgetItem* Fixed(const std::string& text) {
  auto* item = new QTableWidgetItem(QtFromBig5(text));
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

// A new item has Qt::ItemIsEditable set by default, so nothing needs switching on; the blue text
// tells the user which cells take input.
QTableWidgetItem* Editable(int number) {
  auto* item = new QTableWidgetItem(QString::number(number));
  item->setForeground(Qt::blue);
  return item;
}

}  // namespace

TEditExchangeTableFrm::TEditExchangeTableFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("EditExchangeTableFrm");
  setWindowTitle(QtFromBig5(LocalizeWording("進出口資料轉換表維護"_b5) +
                            LocalizeWording("  (目前的主表單檔名稱："_b5) + Global.MasterFormFile + ")"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  MainTableNameLabel = NamedImportControl(new QLabel(this), "MainTableNameLabel");
  OpenDataFileSBtn = NamedImportControl(new QToolButton(this), "OpenDataFileSBtn");
  OpenDataFileSBtn->setText("...");
  OpenDataFileSBtn->setToolTip(QString::fromUtf8("選擇來源的主表單檔"));
  top->addWidget(MainTableNameLabel, 1);
  top->addWidget(OpenDataFileSBtn);
  layout->addLayout(top);
  CB21DBGrid = NamedImportControl(new QTableWidget(0, 4, this), "CB21DBGrid");
  CB21DBGrid->setHorizontalHeaderLabels(
      {QString::fromUtf8("號碼"), QString::fromUtf8("表 頭 / 表 尾 項 次 名 稱"), QString::fromUtf8("來源"),
       QString::fromUtf8("表 頭 / 表 尾 項 次 名 稱")});
  CB22DBGrid = NamedImportControl(new QTableWidget(0, 5, this), "CB22DBGrid");
  CB22DBGrid->setHorizontalHeaderLabels(
      {QString::fromUtf8("類別"), QString::fromUtf8("號碼"), QString::fromUtf8("表  身  欄  位  名  稱"),
       QString::fromUtf8("來源"), QString::fromUtf8("表  身  欄  位  名  稱")});
  // Both grids take the same place; one is shown at a time.
  grids_ = new QStackedLayout;
  for (QTableWidget* grid : {CB21DBGrid, CB22DBGrid}) {
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setMinimumSize(640, 360);
    grids_->addWidget(grid);
  }
  layout->addLayout(grids_);
  // One navigator serves the grid shown; rows are neither added nor removed.
  CBDBNavigator = new GridRowNavigator(this, "CBDBNavigator", CB21DBGrid,
                                       {"First", "Prior", "Next", "Last", "Post", "Cancel"}, {}, {});
  layout->addWidget(CBDBNavigator);
  auto* buttons = new QHBoxLayout;
  CB21Btn = NamedImportControl(new QPushButton(QString::fromUtf8("表頭/尾"), this), "CB21Btn");
  CB22Btn = NamedImportControl(new QPushButton(QString::fromUtf8("表  身"), this), "CB22Btn");
  ExitBtn = NamedImportControl(new QPushButton(QString::fromUtf8("離 開(X)"), this), "ExitBtn");
  buttons->addWidget(CB21Btn);
  buttons->addWidget(CB22Btn);
  buttons->addStretch();
  buttons->addWidget(ExitBtn);
  layout->addLayout(buttons);
  connect(CB21Btn, &QPushButton::clicked, this, [this] { CB21BtnClick(); });
  connect(CB22Btn, &QPushButton::clicked, this, [this] { CB22BtnClick(); });
  connect(ExitBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(OpenDataFileSBtn, &QToolButton::clicked, this, [this] { OpenDataFileSBtnClick(); });
  // cellChanged fires for every setItem as well as for typing, so once these are connected any
  // code that fills the grids has to raise filling_ first.
  connect(CB21DBGrid, &QTableWidget::cellChanged, this,
          [this](int row, int column) { SourceNoEdited(CB21DBGrid, row, column); });
  connect(CB22DBGrid, &QTableWidget::cellChanged, this,
          [this](int row, int column) { SourceNoEdited(CB22DBGrid, row, column); });

  // The loaded copies are the baseline for Changed(); edits go to entries_ and fields_ alone until
  // done() brings the copies level.
  entries_ = loadedEntries_ = exchange::ReadEntryMap(Global.WorkMainPath);
  fields_ = loadedFields_ = exchange::ReadFieldMap(Global.WorkMainPath);
  const std::string file = exchange::DefaultMapSourceMasterForm(Global.MasterFormFolder, Global.IEType);
  if (LocalFileExists(file))
    OpenSourceMasterForm(file);
  else
    MainTableNameLabel->setText(QtFromBig5(LocalizeWording("尚未指定"_b5)));
  FillGrids();
  // Sets the starting state of the two grid buttons: the button of the grid on show is the
  // disabled one.
  CB21BtnClick();
  // The (X) in the exit caption carries no ampersand, so Qt makes no shortcut of it and Alt+X is
  // caught here. It calls accept(), as the button does, and so also ends in done().
  PreviewFormKeys(this, [this](QKeyEvent* key) {
    if (key->key() == Qt::Key_X && key->modifiers() & Qt::AltModifier) {
      accept();
      return true;
    }
    if (key->key() == Qt::Key_F1) {
      ShowHelpPage(1136);
      return true;
    }
    return false;
  });
  PrepareForm(this);
}

// Compares SourceNo position by position, which relies on both copies keeping the same row order.
// Loaded numbers 3, 5 against 3, 7 give true; typing 5 back gives false again, so an undone edit
// causes no save.
bool TEditExchangeTableFrm::Changed() const {
  auto differs = [](const auto& now, const auto& loaded) {
    for (std::size_t i = 0; i < now.size() && i < loaded.size(); ++i)
      if (now[i].SourceNo != loaded[i].SourceNo) return true;
    return false;
  };
  return differs(entries_, loadedEntries_) || differs(fields_, loadedFields_);
}

TEditExchangeTableFrm::~TEditExchangeTableFrm() = default;

// Only the flag and the label change here. The name columns still show the former form until the
// caller runs FillGrids, as both the constructor and OpenDataFileSBtnClick do.
void TEditExchangeTableFrm::OpenSourceMasterForm(const std::string& file) {
  sourceOpen_ = exchange::ReadOtherMasterForm(file, Global.WorkSourcePath);
  MainTableNameLabel->setText(QtFromBig5(sourceOpen_ ? file : LocalizeWording("尚未指定"_b5)));
}

void TEditExchangeTableFrm::FillGrids() {
  filling_ = true;
  Table sourceCB21("CB21", Global.WorkSourcePath), sourceCB22("CB22", Global.WorkSourcePath);
  // Without a source form the two tables stay closed, and the sourceOpen_ tests below keep the
  // name lookups away from them, leaving those columns empty.
  if (sourceOpen_) {
    sourceCB21.Open();
    sourceCB22.Open();
  }
  CB21DBGrid->setRowCount(static_cast<int>(entries_.size()));
  for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
    const auto& row = entries_[static_cast<std::size_t>(i)];
    CB21DBGrid->setItem(i, 0, Fixed(std::to_string(row.Number)));
    CB21DBGrid->setItem(i, 1, Fixed(row.Name));
    CB21DBGrid->setItem(i, 2, Editable(row.SourceNo));
    CB21DBGrid->setItem(i, 3, Fixed(sourceOpen_ ? exchange::MappedEntryName(sourceCB21, row.SourceNo) : ""));
  }
  CB22DBGrid->setRowCount(static_cast<int>(fields_.size()));
  for (int i = 0; i < static_cast<int>(fields_.size()); ++i) {
    const auto& row = fields_[static_cast<std::size_t>(i)];
    CB22DBGrid->setItem(i, 0, Fixed(row.Type));
    CB22DBGrid->setItem(i, 1, Fixed(std::to_string(row.Number)));
    CB22DBGrid->setItem(i, 2, Fixed(row.Name));
    CB22DBGrid->setItem(i, 3, Editable(row.SourceNo));
    CB22DBGrid->setItem(
        i, 4, Fixed(sourceOpen_ ? exchange::MappedFieldName(sourceCB22, row.Type, row.SourceNo) : ""));
  }
  filling_ = false;
}

// Takes a typed source number for either grid. The grid pointer selects both the map and the
// column that counts: 3 for body fields, 2 for header entries.
void TEditExchangeTableFrm::SourceNoEdited(QTableWidget* grid, int row, int column) {
  const bool fields = grid == CB22DBGrid;
  // Leaves at once for the changes FillGrids makes itself; without the filling_ test the redraw at
  // the end of this method would call it again for every number cell.
  if (filling_ || column != (fields ? 3 : 2)) return;
  auto& rows = fields ? fields_ : entries_;
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  bool number = false;
  // Blanks around the number are accepted, while an empty cell or mixed text is not: " 12 " gives
  // 12, "12a" leaves number false.
  const int value = grid->item(row, column)->text().trimmed().toInt(&number);
  auto& mapRow = rows[static_cast<std::size_t>(row)];
  // The map row takes the value only after SetMappedSource has returned true, so a refused number
  // leaves the map as it was.
  if (number && exchange::SetMappedSource(Global.WorkMainPath, mapRow, value)) mapRow.SourceNo = value;
  // Runs after a refusal too: the stored number then replaces the typed text, and after an
  // accepted one the name beside it is looked up anew.
  FillGrids();
}

// The navigator has to agree to the switch first; if SetGrid returns false, the grid on show and
// both buttons stay as they are.
void TEditExchangeTableFrm::CB21BtnClick() {
  if (!CBDBNavigator->SetGrid(CB21DBGrid)) return;
  grids_->setCurrentWidget(CB21DBGrid);
  CB21Btn->setEnabled(false);
  CB22Btn->setEnabled(true);
}

void TEditExchangeTableFrm::CB22BtnClick() {
  if (!CBDBNavigator->SetGrid(CB22DBGrid)) return;
  grids_->setCurrentWidget(CB22DBGrid);
  CB22Btn->setEnabled(false);
  CB21Btn->setEnabled(true);
}

// Changes which form the names are taken from, not the mapped numbers. A cancelled dialog or a
// file that does not exist leaves the present source in place.
void TEditExchangeTableFrm::OpenDataFileSBtnClick() {
  OpenDialogRequest request;
  request.Filter = LocalizeWording("主表單檔名稱 [*.DBT]|*.DBT"_b5);
  request.DefaultExtension = ".DBT";
  request.InitialFolder = Global.MasterFormFolder;
  const std::string chosen = ShowOpenDialog(request).Path;
  if (chosen.empty() || !LocalFileExists(chosen)) return;
  OpenSourceMasterForm(chosen);
  FillGrids();
}

// QDialog's accept() and reject() both end here, so leaving by Esc saves changed numbers just as
// the exit button does. Post() must come before Changed(), because the number still in the cell
// editor reaches the maps only through SourceNoEdited.
void TEditExchangeTableFrm::done(int result) {
  // A number being typed is taken; the map reaches the master-form file only
  // when a number was changed.
  CBDBNavigator->Post();
  if (Changed() && !Global.MasterFormFile.empty())
    SaveDBTFile(Global.WorkMainPath, Global.MasterFormFile, false);
  // Levels the baseline with the current maps, so a further call of done() finds nothing changed
  // and does not write the file again.
  loadedEntries_ = entries_;
  loadedFields_ = fields_;
  ClearWorkFolder(Global.WorkSourcePath);
  QDialog::done(result);
}

}  // namespace vyr
