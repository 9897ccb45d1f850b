/*
 * Lets the user name an outside table, choose which of its columns give folder, file name and key,
 * and pair its fields with entry numbers, then runs the fill. Showing the window loads the stored
 * settings and pairs; a grid row that is posted goes through PostPair, which stores the whole grid
 * at once. OK therefore works on the stored pairs, not on the grid, and posts the row being edited
 * first. Text is converted between Qt and Big5 at the widgets, and the field list read from the
 * source table feeds both the combos and the grid's pick list.
 */
#include "dbadmin/ui/DBase2DBDFrm.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/forms/ui/GridRowNavigator.h"
#include "common/forms/ui/PickListDelegate.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "dbadmin/fill/TableToHeaderFields.h"
#include "platform/db/DbError.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

QComboBox* NamedCombo(QWidget* parent, const char* name) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setEditable(true);
  return combo;
}

std::string PairComboText(const QComboBox* combo) { return Trim(Big5FromQt(combo->currentText())); }

// clear() and the first addItem both change the text of an editable combo, so the text is taken
// before and put back after. What the user typed stays even when it is not among the new items.
void SetComboItems(QComboBox* combo, const std::vector<std::string>& items) {
  const QString text = combo->currentText();
  combo->clear();
  for (const std::string& item : items) combo->addItem(QtFromBig5(item));
  combo->setCurrentText(text);
}

QPushButton* FillFormButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(Caption(caption), parent);
  button->setObjectName(name);
  return button;
}

constexpr int kFillFormWidth = 640;

// The grid's columns.
enum { kSeqColumn, kFieldColumn, kEntryColumn };

// A cell that was never filled has no item; it reads as empty, the same as a blank one.
std::string GridCellText(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? Trim(Big5FromQt(item->text())) : std::string();
}

// toInt gives 0 for an empty or non-numeric cell: "12" becomes 12, "1a" and "" become 0. PostPair
// relies on this and takes 0 as not entered, so 0 cannot serve as a real number in either column.
HeaderFillPair GridPair(const QTableWidget* grid, int row) {
  return {QString::fromStdString(GridCellText(grid, row, kSeqColumn)).toInt(),
          GridCellText(grid, row, kFieldColumn),
          QString::fromStdString(GridCellText(grid, row, kEntryColumn)).toInt()};
}

}  // namespace

TDBase2DBDFrm::TDBase2DBDFrm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DBase2DBDFrm"));
  setWindowTitle(Caption("資料庫匯入至 DBD 檔"));
  setMinimumWidth(kFillFormWidth);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  DBDRBtn = new QRadioButton(Caption("以欄位值指定 DBD 檔"), this);
  DBDRBtn->setObjectName(QStringLiteral("DBDRBtn"));
  FileRBtn = new QRadioButton(Caption("由檔案管理員指定 DBD 檔"), this);
  FileRBtn->setObjectName(QStringLiteral("FileRBtn"));
  grid->addWidget(DBDRBtn, 0, 0, 1, 2);
  grid->addWidget(FileRBtn, 0, 2, 1, 2);
  DBaseNameEdit = new QLineEdit(this);
  DBaseNameEdit->setObjectName(QStringLiteral("DBaseNameEdit"));
  DBaseSBtn = new QToolButton(this);
  DBaseSBtn->setObjectName(QStringLiteral("DBaseSBtn"));
  DBaseSBtn->setText(QStringLiteral("..."));
  grid->addWidget(new QLabel(Caption("來源資料庫名稱"), this), 1, 0);
  grid->addWidget(DBaseNameEdit, 1, 1, 1, 2);
  grid->addWidget(DBaseSBtn, 1, 3);
  PathCBox = NamedCombo(this, "PathCBox");
  DBDPathSBtn = new QToolButton(this);
  DBDPathSBtn->setObjectName(QStringLiteral("DBDPathSBtn"));
  DBDPathSBtn->setText(QStringLiteral("..."));
  grid->addWidget(new QLabel(Caption("資料夾名稱"), this), 2, 0);
  grid->addWidget(PathCBox, 2, 1, 1, 2);
  grid->addWidget(DBDPathSBtn, 2, 3);
  DBDCBox = NamedCombo(this, "DBDCBox");
  grid->addWidget(new QLabel(Caption("檔案名稱"), this), 3, 0);
  grid->addWidget(DBDCBox, 3, 1, 1, 2);
  KeyCBox = NamedCombo(this, "KeyCBox");
  grid->addWidget(new QLabel(Caption("資料庫欄位名稱"), this), 4, 0);
  grid->addWidget(KeyCBox, 4, 1, 1, 2);
  FileMgrCBox = NamedCombo(this, "FileMgrCBox");
  grid->addWidget(new QLabel(Caption("檔案管理員欄位"), this), 5, 0);
  grid->addWidget(FileMgrCBox, 5, 1, 1, 2);
  layout->addLayout(grid);
  DBDDBGrid = new QTableWidget(0, 3, this);
  DBDDBGrid->setObjectName(QStringLiteral("DBDDBGrid"));
  DBDDBGrid->setHorizontalHeaderLabels({Caption("序號"), Caption("來源資料庫欄位名稱"), Caption("項次號碼")});
  DBDDBGrid->horizontalHeader()->setStretchLastSection(true);
  // The field column's heading is the longest; no column cuts its heading.
  DBDDBGrid->resizeColumnsToContents();
  // The field column offers the source table's fields; another name may be typed.
  const auto sourceFieldNames = [this] {
    // sourceFields_ is read at each call, not copied when the delegate is made, so the pick list
    // follows whatever ListSourceFields stored last.
    QStringList names;
    for (const std::string& field : sourceFields_) names << QtFromBig5(field);
    return names;
  };
  DBDDBGrid->setItemDelegateForColumn(
      kFieldColumn, new PickListDelegate(sourceFieldNames, QStringLiteral("FieldNamePickList"), DBDDBGrid));
  layout->addWidget(DBDDBGrid);
  auto* navigator = new QHBoxLayout;
  DBNavigator = new GridRowNavigator(
      this, "DBNavigator", DBDDBGrid, [this] { InsertGridRow(DBDDBGrid); }, [this] { DeletePair(); });
  DBNavigator->SetBeforePost([this](int row) { return PostPair(row); });
  navigator->addWidget(DBNavigator);
  OKBtn = FillFormButton(this, "OKBtn", "確 定 (&O)");
  CancelBtn = FillFormButton(this, "CancelBtn", "離 開 (&X)");
  navigator->addWidget(OKBtn);
  navigator->addWidget(CancelBtn);
  layout->addLayout(navigator);

  connect(DBaseSBtn, &QToolButton::clicked, this, &TDBase2DBDFrm::DBaseSBtnClick);
  connect(DBDPathSBtn, &QToolButton::clicked, this, &TDBase2DBDFrm::DBDPathSBtnClick);
  connect(OKBtn, &QPushButton::clicked, this, &TDBase2DBDFrm::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &TDBase2DBDFrm::CancelBtnClick);
  DBaseNameEdit->installEventFilter(this);
  PrepareForm(this);
}

void TDBase2DBDFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A DbError ends the loading where it arises: widgets filled before it keep their new contents,
  // the later ones stay as they were, and the window opens anyway.
  try {
    const HeaderFillSettings settings = ReadHeaderFillSettings();
    (settings.ByFields ? DBDRBtn : FileRBtn)->setChecked(true);
    DBaseNameEdit->setText(QtFromBig5(settings.SourceTable));
    PathCBox->setCurrentText(QtFromBig5(settings.FolderText));
    DBDCBox->setCurrentText(QtFromBig5(settings.NameText));
    KeyCBox->setCurrentText(QtFromBig5(settings.KeyText));
    SetComboItems(FileMgrCBox, FileMgrColumnNames());
    FileMgrCBox->setCurrentText(QtFromBig5(settings.FileMgrColumn));
    // The source name must be in its edit by now, because the list is read from there. The texts
    // set in the three combos above survive, since SetComboItems puts them back.
    ListSourceFields();
    const std::vector<HeaderFillPair> pairs = ReadHeaderFillPairs();
    // The load runs at every show. Setting the row count drops surplus rows of an earlier show,
    // and setItem replaces the cells that remain.
    DBDDBGrid->setRowCount(static_cast<int>(pairs.size()));
    for (int row = 0; row < static_cast<int>(pairs.size()); ++row) {
      const HeaderFillPair& pair = pairs[static_cast<std::size_t>(row)];
      DBDDBGrid->setItem(row, kSeqColumn, new QTableWidgetItem(QString::number(pair.Seq)));
      DBDDBGrid->setItem(row, kFieldColumn, new QTableWidgetItem(QtFromBig5(pair.FieldName)));
      DBDDBGrid->setItem(row, kEntryColumn, new QTableWidgetItem(QString::number(pair.EntryNo)));
    }
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtWarning, mbOK);
  }
}

bool TDBase2DBDFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBaseNameEdit) {
    // Both sides are trimmed, so adding a blank at the end does not count as a change and the
    // table is not read again.
    if (event->type() == QEvent::FocusIn) enteredSource_ = Trim(Big5FromQt(DBaseNameEdit->text()));
    if (event->type() == QEvent::FocusOut && Trim(Big5FromQt(DBaseNameEdit->text())) != enteredSource_)
      ListSourceFields();
  }
  return QDialog::eventFilter(watched, event);
}

void TDBase2DBDFrm::ListSourceFields() {
  const std::vector<std::string> fields = SourceTableFieldNames(Trim(Big5FromQt(DBaseNameEdit->text())));
  // A table that cannot be read leaves the lists as they were.
  if (fields.empty()) return;
  for (QComboBox* combo : {PathCBox, DBDCBox, KeyCBox}) SetComboItems(combo, fields);
  sourceFields_ = fields;
}

void TDBase2DBDFrm::DBaseSBtnClick() {
  OpenDialogRequest request;
  request.Title = LocalizeWording("選擇來源資料庫名稱"_b5);
  request.Filter = LocalizeWording("Paradox DBase [*.DB]|*.DB|DBase III [*.DBF]|*.DBF|所有檔案 [*.*]|*.*"_b5);
  const std::string current = Trim(Big5FromQt(DBaseNameEdit->text()));
  request.InitialFolder = FolderOfPath(current);
  request.FileName = NameOfPath(current);
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  if (answer.Path.empty()) return;
  DBaseNameEdit->setText(QtFromBig5(answer.Path));
  // The focus check in eventFilter does not react to text being set from code, so the fields are
  // read directly.
  ListSourceFields();
}

// A save dialog serves as the folder picker: the file name in it is only a hint to the user,
// overwriting is not asked about, and just the folder part of the answer is kept.
void TDBase2DBDFrm::DBDPathSBtnClick() {
  SaveDialogRequest request;
  request.Title = LocalizeWording("選擇資料夾"_b5);
  request.FileName = LocalizeWording("選擇資料夾後直接按存檔"_b5);
  request.PromptOverwrite = false;
  const std::string folder = PairComboText(PathCBox);
  // The combo may hold a field name instead of a folder, so its text becomes the starting folder
  // only if such a folder exists.
  if (FolderExists(folder)) request.InitialFolder = folder;
  const std::string chosen = ShowSaveDialog(request);
  if (!chosen.empty()) PathCBox->setCurrentText(QtFromBig5(FolderOfPath(chosen)));
}

std::vector<HeaderFillPair> TDBase2DBDFrm::GridPairs() const {
  std::vector<HeaderFillPair> pairs;
  for (int row = 0; row < DBDDBGrid->rowCount(); ++row) pairs.push_back(GridPair(DBDDBGrid, row));
  return pairs;
}

// The source field is tested first, so a row with no field is cancelled even when its numbers are
// missing too. A row of 3, NAME, blank reads as entry 0 and is refused with a message; 3, NAME, 5
// goes on to StorePairs.
RowPost TDBase2DBDFrm::PostPair(int row) {
  const HeaderFillPair pair = GridPair(DBDDBGrid, row);
  // A pair without a source field is dropped without a word.
  if (pair.FieldName.empty()) return RowPost::Cancel;
  if (pair.Seq == 0) {
    ShowMessageBox("序號必須輸入 !"_b5, mtInformation, mbOK);
    return RowPost::Refuse;
  }
  if (pair.EntryNo == 0) {
    ShowMessageBox("項次號碼必須輸入 !"_b5, mtInformation, mbOK);
    return RowPost::Refuse;
  }
  return StorePairs() ? RowPost::Store : RowPost::Refuse;
}

// SaveHeaderFillPairs can report a problem in its returned text or by a DbError; both end up in
// problem, and an empty text counts as success.
bool TDBase2DBDFrm::StorePairs() {
  std::string problem;
  try {
    problem = SaveHeaderFillPairs(GridPairs());
  } catch (const DbError& error) {
    problem = error.what();
  }
  if (problem.empty()) return true;
  ShowMessageBox(problem, mtError, mbOK);
  return false;
}

void TDBase2DBDFrm::DeletePair() {
  const int row = DBDDBGrid->currentRow();
  if (row < 0) return;
  // A row not posted yet is only dropped.
  if (DBNavigator->Inserting()) {
    DBDDBGrid->removeRow(row);
    return;
  }
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  // The row leaves the grid first because StorePairs writes what the grid then holds.
  DBDDBGrid->removeRow(row);
  StorePairs();
}

HeaderFillSettings TDBase2DBDFrm::Settings() const {
  HeaderFillSettings settings;
  // The two radio buttons share one parent and so exclude each other; reading DBDRBtn alone tells
  // the choice.
  settings.ByFields = DBDRBtn->isChecked();
  settings.SourceTable = Trim(Big5FromQt(DBaseNameEdit->text()));
  settings.FolderText = PairComboText(PathCBox);
  settings.NameText = PairComboText(DBDCBox);
  settings.KeyText = PairComboText(KeyCBox);
  settings.FileMgrColumn = PairComboText(FileMgrCBox);
  return settings;
}

// A database error only warns and is not passed on, so leaving the window still goes ahead.
void TDBase2DBDFrm::SaveSettings() {
  try {
    WriteHeaderFillSettings(Settings());
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtWarning, mbOK);
  }
}

void TDBase2DBDFrm::OKBtnClick() {
  // The fill reads its pairs from storage, so an edited row has to be posted before it; a refused
  // row stops the run.
  if (!DBNavigator->Post()) return;
  const HeaderFillSettings settings = Settings();
  HeaderFillResult result;
  // Without a source table nothing is run; HeaderFillMessage then gets the untouched result and
  // makes its message from that and the settings.
  if (!settings.SourceTable.empty()) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
      result = FillHeaderFieldsFromTable(
          settings, ReadHeaderFillPairs(), Global.WorkSourcePath, [](const std::string& path) {
            return ShowMessageBox("檔案 ["_b5 + path + "] 不在檔案管理員中，要寫入嗎 ?"_b5, mtConfirmation,
                                  mbYes | mbNo) == mrYes;
          });
    } catch (const DbError&) {
      result.SourceRead = false;
    }
    // Reached after a normal end and after a DbError alike, so the wait cursor is taken back in
    // both cases.
    QApplication::restoreOverrideCursor();
  }
  ShowMessageBox(HeaderFillMessage(settings, result), mtInformation, mbOK);
  SaveSettings();
}

void TDBase2DBDFrm::CancelBtnClick() {
  if (!DBNavigator->Post()) return;
  SaveSettings();
  reject();
}

// Leaving posts the pair being edited; a refused pair keeps the window open.
void TDBase2DBDFrm::done(int result) {
  if (!DBNavigator->Post()) return;
  QDialog::done(result);
}

}  // namespace vyr
