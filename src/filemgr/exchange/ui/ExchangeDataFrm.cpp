/*
 * Runs the transfer of header, item and packing data from another data file into the open one, as
 * a page built on the file manager's registry list. Moving through the list fills in the source
 * path, which can also be typed or picked, next to the path of the master form it is read through.
 * OKSBtnClick() gathers the ticks and both paths, checks them, runs the exchange with a progress
 * bar for each part, and saves the work file only when the exchange reports success. The program's
 * own kind in Global.IEType decides the default master form, the starting list filter and the
 * title.
 */
#include "filemgr/exchange/ui/ExchangeDataFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFilePaths.h"
#include "common/declaration/IETypeCaptions.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "exchange/import/counterpart/DataExchange.h"
#include "exchange/import/ui/EditExchangeTableFrm.h"
#include "filemgr/ui/FileMgrFilterBar.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// Converts the edit's text to Big5, as the file routines here take it, and trims it, so an edit
// holding only blanks counts as empty.
std::string ExchangeEditPath(const QLineEdit* edit) { return Trim(Big5FromQt(edit->text())); }

QCheckBox* ExchangeBox(QWidget* owner, const char* name, const char* caption, bool checked) {
  auto* box = new QCheckBox(Caption(caption), owner);
  box->setObjectName(name);
  box->setChecked(checked);
  return box;
}

QToolButton* Picker(QWidget* owner, const char* name, const char* hint) {
  auto* button = new QToolButton(owner);
  button->setObjectName(name);
  button->setText("...");
  button->setToolTip(Caption(hint));
  return button;
}

// Opens the dialog in the folder of the current path, or leaves the start folder unset when there
// is none. Callers take an empty result as nothing chosen and keep their text.
std::string PickFile(const std::string& current, const std::string& filter, const char* extension) {
  OpenDialogRequest request;
  request.Filter = LocalizeWording(filter);
  request.DefaultExtension = extension;
  if (!current.empty()) request.InitialFolder = FolderOfPath(current);
  return ShowOpenDialog(request).Path;
}

}  // namespace

// The exchange starts from the default filters, not those of the last file list.
TExchangeDataFrm::TExchangeDataFrm(QWidget* owner) : TFileManagerBodyFrm(owner, StartFilters::Default) {
  setObjectName("TExchangeDataFrm");
  auto* grid = new QGridLayout;
  DataNameEdit = new QLineEdit(this);
  DataNameEdit->setObjectName("DataNameEdit");
  DBTNameEdit = new QLineEdit(this);
  DBTNameEdit->setObjectName("DBTNameEdit");
  OpenDataFileSBtn = Picker(this, "OpenDataFileSBtn", "選擇資料檔");
  SelectDBTSBtn = Picker(this, "SelectDBTSBtn", "選擇主表單檔");
  EditDBTBtn = Picker(this, "EditDBTBtn", "進出口資料轉換表維護");
  grid->addWidget(new QLabel(Caption("資料檔名稱"), this), 0, 0);
  grid->addWidget(DataNameEdit, 0, 1);
  grid->addWidget(OpenDataFileSBtn, 0, 2);
  grid->addWidget(new QLabel(Caption("主表單檔名稱"), this), 1, 0);
  grid->addWidget(DBTNameEdit, 1, 1);
  grid->addWidget(SelectDBTSBtn, 1, 2);
  grid->addWidget(EditDBTBtn, 1, 3);
  ImportECBox = ExchangeBox(this, "ImportECBox", "轉入表頭資料", true);
  ImportICBox = ExchangeBox(this, "ImportICBox", "轉入報關資料", true);
  ImportPCBox = ExchangeBox(this, "ImportPCBox", "轉入裝箱資料", true);
  EmptyECBox = ExchangeBox(this, "EmptyECBox", "目的檔案的表頭資料先清為空白", false);
  EmptyICBox = ExchangeBox(this, "EmptyICBox", "目的檔案的報關資料先清為空白", true);
  EmptyPCBox = ExchangeBox(this, "EmptyPCBox", "目的檔案的裝箱資料先清為空白", true);
  // Rows 0 and 1 hold the two file names, so the three parts take rows 2 to 4. The tuple carries
  // the address of each bar member because the bars are created inside the loop.
  int row = 2;
  for (auto [import, empty, bar, name] : {std::tuple{ImportECBox, EmptyECBox, &EPBar, "EPBar"},
                                          {ImportICBox, EmptyICBox, &IPBar, "IPBar"},
                                          {ImportPCBox, EmptyPCBox, &PPBar, "PPBar"}}) {
    *bar = new QProgressBar(this);
    (*bar)->setObjectName(name);
    (*bar)->hide();
    grid->addWidget(import, row, 0);
    grid->addWidget(empty, row, 1);
    // The bar shares its cell with the empty box, so only one of them may be visible at a time;
    // OKSBtnClick() swaps them during a run.
    grid->addWidget(*bar, row, 1);
    ++row;
  }
  ExtraPanel->addLayout(grid);
  SelectAllBtn->hide();
  HelpTopic = 1135;
  // One source file is chosen: the list selects single rows.
  FileManagerDBGrid->MultiSelect = false;
  FileManagerDBGrid->ClearSelectedRows();

  DBTNameEdit->setText(QtFromBig5(exchange::DefaultExchangeMasterForm(Global.IEType)));
  // The registry lists the files of the opposite kind, on the program's
  // air or sea side.
  int ieTypeIndex = -1;
  std::string word;
  if (Global.IEType == "I") {
    ieTypeIndex = IETypeFilterIndex("E");
    word = "出"_b5;
  } else if (Global.IEType == "E") {
    ieTypeIndex = IETypeFilterIndex("I");
    word = "進"_b5;
  }
  if (ieTypeIndex >= 0 && FilterBar() && FilterBar()->IETypeCBox)
    FilterBar()->IETypeCBox->setCurrentIndex(ieTypeIndex);
  setWindowTitle(QtFromBig5(LocalizeWording("轉入"_b5 + word + "口資料"_b5)));

  connect(OpenDataFileSBtn, &QToolButton::clicked, this, [this] { OpenDataFileSBtnClick(); });
  connect(SelectDBTSBtn, &QToolButton::clicked, this, [this] { SelectDBTSBtnClick(); });
  connect(EditDBTBtn, &QToolButton::clicked, this, [this] { EditDBTBtnClick(); });
}

// Connects to the grid's selection model once the query is open. A later opening may find the same
// model, and watched_ then prevents a second connection, which would run the scroll handler twice
// for each move. A new model is connected afresh.
void TExchangeDataFrm::FileManagerQueryAfterOpen() {
  QItemSelectionModel* model = Grid() ? Grid()->selectionModel() : nullptr;
  if (model == watched_ || !model) return;
  watched_ = model;
  connect(model, &QItemSelectionModel::currentRowChanged, this, [this] { FileManagerQueryAfterScroll(); });
}

// Joins folder, name and extension: FilePath C:\DATA and FileName A1 give C:\DATA\A1.DBD. The edit
// is changed only if that file exists, so a row whose file is gone leaves the previous text in
// place.
void TExchangeDataFrm::FileManagerQueryAfterScroll() {
  Query& rows = Rows();
  // A closed or empty query has no row to read fields from.
  if (!rows.Active() || rows.Eof()) return;
  const std::string path = AddPathBackslash(rows.FieldByName("FilePath").AsString()) +
                           rows.FieldByName("FileName").AsString() + ".DBD";
  if (LocalFileExists(path)) DataNameEdit->setText(QtFromBig5(path));
}

void TExchangeDataFrm::OpenDataFileSBtnClick() {
  const std::string chosen = PickFile(ExchangeEditPath(DataNameEdit), "資料檔名稱 [*.DBD]|*.DBD"_b5, ".DBD");
  if (!chosen.empty()) DataNameEdit->setText(QtFromBig5(chosen));
}

void TExchangeDataFrm::SelectDBTSBtnClick() {
  const std::string chosen = PickFile(ExchangeEditPath(DBTNameEdit), "主表單檔名稱 [*.DBT]|*.DBT"_b5, ".DBT");
  if (!chosen.empty()) DBTNameEdit->setText(QtFromBig5(chosen));
}

void TExchangeDataFrm::EditDBTBtnClick() {
  TEditExchangeTableFrm form(this);
  form.exec();
}

// Nothing in the window changes until the names pass the check. From then on the empty boxes, the
// bars and the wait cursor are switched together, and both ways out of the exchange must switch
// them back.
void TExchangeDataFrm::OKSBtnClick() {
  exchange::ExchangeChoices choices;
  choices.Header = ImportECBox->isChecked();
  choices.Items = ImportICBox->isChecked();
  choices.Packing = ImportPCBox->isChecked();
  choices.EmptyHeader = EmptyECBox->isChecked();
  choices.EmptyItems = EmptyICBox->isChecked();
  choices.EmptyPacking = EmptyPCBox->isChecked();
  const std::string data = ExchangeEditPath(DataNameEdit);
  const std::string dbt = ExchangeEditPath(DBTNameEdit);
  // A missing name is told before the run starts.
  if (!exchange::CheckExchangeNames(data, dbt)) {
    // The master form was the missing one.
    if (!data.empty() && LocalFileExists(data)) DBTNameEdit->setFocus();
    return;
  }
  for (QCheckBox* box : {EmptyECBox, EmptyICBox, EmptyPCBox}) box->hide();
  // Only the parts that are ticked get a bar; the cell of an unticked part stays blank during the
  // run.
  EPBar->setVisible(choices.Header);
  IPBar->setVisible(choices.Items);
  PPBar->setVisible(choices.Packing);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool read = false;
  try {
    // The folders, both paths and the ticks go in. The callback is called while the exchange runs
    // and touches only the bars.
    read = exchange::ExchangeData(exchange::ProgramExchangeFolders(), data, dbt, choices,
                                  [this](char which, int done, int total) {
                                    QProgressBar* bar = which == 'E' ? EPBar : which == 'I' ? IPBar : PPBar;
                                    // The maximum goes first because QProgressBar ignores a value
                                    // outside its range: with the initial maximum of 100, a step
                                    // of 150 out of 200 would not show.
                                    bar->setMaximum(total);
                                    bar->setValue(done);
                                    // Lets the bars repaint during the long call. User input is
                                    // held back, so a second click on OK cannot start another
                                    // exchange inside this one.
                                    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                                  });
  } catch (...) {
    // Override cursors are stacked, so the one set above needs its own restore here before the
    // exception goes on; otherwise the wait cursor would stay for the whole program.
    QApplication::restoreOverrideCursor();
    for (QProgressBar* bar : {EPBar, IPBar, PPBar}) bar->hide();
    for (QCheckBox* box : {EmptyECBox, EmptyICBox, EmptyPCBox}) box->show();
    throw;
  }
  QApplication::restoreOverrideCursor();
  for (QProgressBar* bar : {EPBar, IPBar, PPBar}) bar->hide();
  for (QCheckBox* box : {EmptyECBox, EmptyICBox, EmptyPCBox}) box->show();
  // An exchange that reports failure ends here, so neither the work file is saved nor the master
  // form remembered.
  if (!read) return;
  SaveWorkFileToDBD();
  // Keeps the master form path under a settings key that depends on IEType, so each kind has its
  // own.
  WriteSystemINI("System", exchange::ExchangeSettingsKey(Global.IEType), dbt, false);
}

}  // namespace vyr
