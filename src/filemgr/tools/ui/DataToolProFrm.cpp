/*
 * Runs the dialog that maps fields of a source master form onto the loaded one and starts the copy
 * of data files across. Reading a source path sets sourceLoaded_, and ReloadMapping shows the
 * mapping rows, looked up by Global.IEType, in the grid. An edited row returns to the table
 * through the navigator, which calls PostRow; the type cell carries the key the row is stored
 * under, so a later post or delete finds it. While code writes cells, filling_ keeps CellChanged
 * from reacting. OKBtnClick hands the file list, the target folder and a way to post the pending
 * row to RunCrossFormCopy.
 */
#include "filemgr/tools/ui/DataToolProFrm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <QSignalBlocker>

#include <cstdint>
#include <optional>
#include <utility>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/GridRowNavigator.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PickListDelegate.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "filemgr/tools/CrossFormCopy.h"
#include "filemgr/tools/ui/ChangeFilePathFrm.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// The order matches the header labels set in the constructor. The source name column is derived
// from the type and source number and is not part of the stored key.
enum MappingColumn { kTypeColumn, kSrcNoColumn, kSrcNameColumn, kObjNoColumn };

// A cell without an item reads as empty, just like a blank one, so callers need no null check of
// their own.
std::string MappingCellText(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? Trim(Big5FromQt(item->text())) : std::string();
}

// The row as typed, when its type is a known letter and both numbers are
// numbers; otherwise none, with what is wrong in problem.
std::optional<MappingEntry> TypedRow(const QTableWidget* grid, int row, std::string* problem = nullptr) {
  // Upper case lets a typed "e" pass as "E"; PostRow later writes the upper-case letter back into
  // the cell.
  const std::string type = Big5UpperCase(MappingCellText(grid, row, kTypeColumn));
  const auto refuse = [problem](const std::string& text) {
    if (problem) *problem = text;
    return std::nullopt;
  };
  if (type.empty()) return refuse("Field 'Type' must have a value.");
  // The length test is needed because find looks for a substring: "EI" would be found at position
  // 0 and pass as a type.
  if (type.size() != 1 || std::string("EIPSXT").find(type) == std::string::npos)
    return refuse("'" + type + "' is not a valid value for field 'Type'.");
  std::int64_t numbers[2] = {0, 0};
  // The source number is checked before the target number, so a row with both missing reports
  // SrcNo first. The second member of each pair is the field name used in the message.
  const std::pair<int, const char*> columns[] = {{kSrcNoColumn, "SrcNo"}, {kObjNoColumn, "ObjNo"}};
  for (int i = 0; i < 2; ++i) {
    const std::string text = MappingCellText(grid, row, columns[i].first);
    if (text.empty()) return refuse(std::string("Field '") + columns[i].second + "' must have a value.");
    if (!TryTextToInt(text, numbers[i])) return refuse("'" + text + "' is not a valid integer value.");
  }
  return MappingEntry{type, numbers[0], numbers[1]};
}

// The row as stored, kept on the type cell; none for a row not posted yet.
std::optional<MappingEntry> StoredRow(const QTableWidget* grid, int row) {
  const QTableWidgetItem* item = grid->item(row, kTypeColumn);
  if (!item || !item->data(Qt::UserRole).isValid()) return std::nullopt;
  // The parts come in the order KeepStoredRow writes them: type, source number, target number. The
  // typed cells may differ from this key while the row is being edited.
  const QStringList key = item->data(Qt::UserRole).toStringList();
  return MappingEntry{Big5FromQt(key.value(0)), key.value(1).toLongLong(), key.value(2).toLongLong()};
}

// Records the key the row now has in the table. The type cell must already have an item. Setting
// item data raises cellChanged just as a text change does, so callers hold filling_ while they
// call this.
void KeepStoredRow(QTableWidget* grid, int row, const MappingEntry& entry) {
  grid->item(row, kTypeColumn)
      ->setData(Qt::UserRole, QStringList{QtFromBig5(entry.Type), QString::number(entry.SrcNo),
                                          QString::number(entry.ObjNo)});
}

}  // namespace

TDataToolProFrm::TDataToolProFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TDataToolProFrm");
  setWindowTitle(Caption("拷貝屬於不同主表單的 DBD 資料檔"));
  auto* layout = new QVBoxLayout(this);
  auto* files = new QGridLayout;
  const auto edit = [this](const char* name) {
    auto* line = new QLineEdit(this);
    line->setObjectName(name);
    return line;
  };
  SrcTableEdit = edit("SrcTableEdit");
  SelectSrcTableSBtn = CaptionButton(this, "SelectSrcTableSBtn", "...", false);
  SelectSrcTableSBtn->setToolTip(Caption("選擇來源主表單"));
  files->addWidget(new QLabel(Caption("來源主表單檔"), this), 0, 0);
  files->addWidget(SrcTableEdit, 0, 1);
  files->addWidget(SelectSrcTableSBtn, 0, 2);
  ObjTableEdit = edit("ObjTableEdit");
  // The target is the loaded master form and cannot be changed here, so the box is for display.
  ObjTableEdit->setEnabled(false);
  ObjTableEdit->setText(QtFromBig5(Global.MasterFormFile));
  files->addWidget(new QLabel(Caption("目的主表單檔"), this), 1, 0);
  files->addWidget(ObjTableEdit, 1, 1);
  DBDDataLBox = new QListWidget(this);
  DBDDataLBox->setObjectName("DBDDataLBox");
  // Files are kept in sorted order whatever order they were added in, and OKBtnClick passes them
  // on in this order.
  DBDDataLBox->setSortingEnabled(true);
  DBDDataLBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
  AddSBtn = CaptionButton(this, "AddSBtn", "+", false);
  AddSBtn->setToolTip(Caption("增加資料檔"));
  DeleteSBtn = CaptionButton(this, "DeleteSBtn", "-", false);
  DeleteSBtn->setToolTip(Caption("清除已選的資料檔"));
  auto* listButtons = new QVBoxLayout;
  listButtons->addWidget(AddSBtn);
  listButtons->addWidget(DeleteSBtn);
  listButtons->addStretch();
  files->addWidget(new QLabel(Caption("來源資料檔名"), this), 2, 0, Qt::AlignTop);
  files->addWidget(DBDDataLBox, 2, 1);
  files->addLayout(listButtons, 2, 2);
  ObjDirEdit = edit("ObjDirEdit");
  ObjDirEdit->setText(QtFromBig5(Global.OpenDataFolder));
  SelectObjDirSBtn = CaptionButton(this, "SelectObjDirSBtn", "...", false);
  SelectObjDirSBtn->setToolTip(Caption("選擇目的資料目錄"));
  files->addWidget(new QLabel(Caption("目的資料目錄"), this), 3, 0);
  files->addWidget(ObjDirEdit, 3, 1);
  files->addWidget(SelectObjDirSBtn, 3, 2);
  layout->addLayout(files);

  DataToolDBGrid = new QTableWidget(0, 4, this);
  DataToolDBGrid->setObjectName("DataToolDBGrid");
  DataToolDBGrid->setHorizontalHeaderLabels(
      {Caption("表頭尾"), Caption("來源欄位"), Caption("來源欄位名稱"), Caption("目的欄位")});
  DataToolDBGrid->horizontalHeader()->setSectionResizeMode(kSrcNameColumn, QHeaderView::Stretch);
  DataToolDBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The type column offers the header's and the bodies' letters.
  DataToolDBGrid->setItemDelegateForColumn(kTypeColumn, new PickListDelegate(
                                                            [] {
                                                              return QStringList{"E", "I", "P", "S"};
                                                            },
                                                            QStringLiteral("TypePickList"), DataToolDBGrid));
  layout->addWidget(DataToolDBGrid, 1);
  auto* navigator = new QHBoxLayout;
  // A changed row reaches the table when it is posted: by the post button, a
  // move to another row, or closing the window; cancel puts it back.
  DataToolDBNavigator = new GridRowNavigator(
      this, "DataToolDBNavigator", DataToolDBGrid, [this] { InsertRowClick(); },
      [this] { DeleteRowClick(); });
  // PostRow decides whether the edit may leave the row: Refuse holds the row in edit, Store lets
  // the navigator go on.
  DataToolDBNavigator->SetBeforePost([this](int row) { return PostRow(row); });
  GiveShortNavigatorHints(DataToolDBNavigator);
  navigator->addWidget(DataToolDBNavigator);
  RefreshSBtn = CaptionButton(this, "RefreshSBtn", "重讀", false);
  RefreshSBtn->setToolTip(Caption("重讀"));
  ReadSrcSBtn = CaptionButton(this, "ReadSrcSBtn", "讀取來源主表單", false);
  ReadSrcSBtn->setToolTip(Caption("讀取來源主表單資料"));
  ReadEntryNoBtn = CaptionButton(this, "ReadEntryNoBtn", "讀入表頭尾", false);
  ReadEntryNoBtn->setToolTip(Caption("讀入來源主表單檔的項次總表(表頭尾)"));
  for (QPushButton* button : {RefreshSBtn, ReadSrcSBtn, ReadEntryNoBtn}) navigator->addWidget(button);
  navigator->addStretch();
  OKBtn = CaptionButton(this, "OKBtn", "確 定 (&O)", false);
  CancelBtn = CaptionButton(this, "CancelBtn", "取 消 (&X)", false);
  navigator->addWidget(OKBtn);
  navigator->addWidget(CancelBtn);
  layout->addLayout(navigator);
  resize(760, 600);

  // editingFinished comes on Enter and again when the box loses focus, so SrcTableEditExit has to
  // tolerate repeated calls for the same text.
  connect(SrcTableEdit, &QLineEdit::editingFinished, this, [this] { SrcTableEditExit(); });
  connect(SelectSrcTableSBtn, &QPushButton::clicked, this, [this] { SelectSrcTableSBtnClick(); });
  connect(AddSBtn, &QPushButton::clicked, this, [this] { AddSBtnClick(); });
  connect(DeleteSBtn, &QPushButton::clicked, this, [this] { DeleteSBtnClick(); });
  connect(SelectObjDirSBtn, &QPushButton::clicked, this, [this] { SelectObjDirSBtnClick(); });
  connect(ObjDirEdit, &QLineEdit::editingFinished, this, [this] { ObjDirEditExit(); });
  connect(ReadSrcSBtn, &QPushButton::clicked, this, [this] { ReadSrcSBtnClick(); });
  connect(ReadEntryNoBtn, &QPushButton::clicked, this, [this] { ReadEntryNoBtnClick(); });
  // The pending row is posted first, because the reload empties the grid and would lose it. If the
  // post is refused, the grid is left as it stands.
  connect(RefreshSBtn, &QPushButton::clicked, this, [this] {
    if (DataToolDBNavigator->Post()) ReloadMapping();
  });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(DataToolDBGrid, &QTableWidget::cellChanged, this,
          [this](int row, int column) { CellChanged(row, column); });

  addFolder_ = Global.OpenDataFolder;
  // Must come before ReloadMapping, which fills the grid from the table when tableReady_ is set
  // and otherwise leaves it empty. PostRow and CellChanged test the same flag.
  tableReady_ = EnsureDataToolTable();
  ReloadMapping();
}

TDataToolProFrm::~TDataToolProFrm() {
  // The source master form's tables are scratch of this window.
  ClearWorkFolder(Global.WorkSourcePath);
}

// The cancel button and the window's close box both arrive here through reject(), so they post the
// pending row too instead of dropping it. To drop an edit the user cancels it in the navigator
// first.
void TDataToolProFrm::done(int result) {
  // Closing posts a pending edit; a refused one keeps the window open.
  if (!DataToolDBNavigator->Post()) return;
  QDialog::done(result);
}

// Throws away the grid's rows and builds them again from the table, including each row's stored
// key and source name. Text typed but not posted is lost, so a caller that wants to keep it posts
// beforehand.
void TDataToolProFrm::ReloadMapping() {
  filling_ = true;
  // Filled quietly; the navigator then takes the first row as it stands.
  QSignalBlocker quiet(DataToolDBGrid);
  DataToolDBGrid->setRowCount(0);
  if (tableReady_) {
    for (const MappingEntry& entry : LoadMapping(Global.IEType)) {
      const int row = DataToolDBGrid->rowCount();
      DataToolDBGrid->insertRow(row);
      DataToolDBGrid->setItem(row, kTypeColumn, new QTableWidgetItem(QtFromBig5(entry.Type)));
      DataToolDBGrid->setItem(row, kSrcNoColumn, new QTableWidgetItem(QString::number(entry.SrcNo)));
      DataToolDBGrid->setItem(row, kObjNoColumn, new QTableWidgetItem(QString::number(entry.ObjNo)));
      auto* name = new QTableWidgetItem;
      // The name is looked up, not entered, so the cell is made read-only.
      name->setFlags(name->flags() & ~Qt::ItemIsEditable);
      DataToolDBGrid->setItem(row, kSrcNameColumn, name);
      // The key has to be set after the type item exists, since it is stored on that item.
      KeepStoredRow(DataToolDBGrid, row, entry);
      ShowRowName(row);
    }
  }
  filling_ = false;
  // Clearing the current cell while signals are still blocked makes the later move to row 0 a real
  // change. Otherwise the grid could already be on that cell and send no signal, and the navigator
  // would not learn of the new row.
  DataToolDBGrid->setCurrentCell(-1, -1);
  quiet.unblock();
  if (DataToolDBGrid->rowCount() > 0) DataToolDBGrid->setCurrentCell(0, kTypeColumn);
}

// Leaves the name blank while no source form is loaded or the row does not yet pass TypedRow, for
// instance when the type is typed but a number is still missing. Writing the text raises
// cellChanged, so callers hold filling_ around this call.
void TDataToolProFrm::ShowRowName(int row) {
  const std::optional<MappingEntry> entry = TypedRow(DataToolDBGrid, row);
  const std::string name =
      sourceLoaded_ && entry ? MappedSourceName(entry->Type, static_cast<int>(entry->SrcNo)) : std::string();
  if (QTableWidgetItem* item = DataToolDBGrid->item(row, kSrcNameColumn)) item->setText(QtFromBig5(name));
}

void TDataToolProFrm::CellChanged(int row, int column) {
  // The source name follows the typed type and source number at once.
  if (filling_ || column == kSrcNameColumn || !tableReady_) return;
  // ShowRowName writes into the same row, which would call this method again; the flag makes that
  // inner call return at once.
  filling_ = true;
  ShowRowName(row);
  filling_ = false;
}

// Checks the typed row, writes it to the table and then brings the grid in line with what was
// stored. Nothing in the grid is changed when the row is refused, so the user goes on editing the
// same text.
RowPost TDataToolProFrm::PostRow(int row) {
  if (!tableReady_) return RowPost::Refuse;
  std::string problem;
  const std::optional<MappingEntry> typed = TypedRow(DataToolDBGrid, row, &problem);
  if (!typed) {
    ShowMessageBox(problem, mtError, mbOK);
    return RowPost::Refuse;
  }
  // A repeated row is refused with the duplicate-key message and stays in edit.
  if (!PostMappingRow(Global.IEType, StoredRow(DataToolDBGrid, row), *typed)) return RowPost::Refuse;
  // The row is in the table by now. The type cell gets the checked letter and the key is replaced,
  // so the next post or delete of this row addresses it by its new values. Updating the key before
  // the write succeeded would make a retry look for a row that does not exist.
  filling_ = true;
  DataToolDBGrid->item(row, kTypeColumn)->setText(QtFromBig5(typed->Type));
  KeepStoredRow(DataToolDBGrid, row, *typed);
  ShowRowName(row);
  filling_ = false;
  return RowPost::Store;
}

// Adds an empty row and makes it current. Its type cell has no stored key, which is how PostRow,
// through StoredRow, hands PostMappingRow an empty old row for a new entry.
void TDataToolProFrm::InsertRowClick() {
  filling_ = true;
  InsertGridRow(DataToolDBGrid);
  const int row = DataToolDBGrid->currentRow();
  // The items must be created here: PostRow and KeepStoredRow use the type cell's item without
  // testing for null.
  for (int column = 0; column < 4; ++column) DataToolDBGrid->setItem(row, column, new QTableWidgetItem);
  DataToolDBGrid->item(row, kSrcNameColumn)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  filling_ = false;
  DataToolDBGrid->setCurrentCell(row, kTypeColumn);
}

void TDataToolProFrm::DeleteRowClick() {
  const int row = DataToolDBGrid->currentRow();
  if (row < 0) return;
  // A row not posted yet is dropped without a question.
  if (DataToolDBNavigator->Inserting()) {
    DataToolDBNavigator->Cancel();
    return;
  }
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  // The row is deleted by its stored key, not by the text in the cells, so a row with an unposted
  // change still removes the entry it came from.
  if (const std::optional<MappingEntry> stored = StoredRow(DataToolDBGrid, row))
    DeleteMappingRow(Global.IEType, *stored);
  DataToolDBGrid->removeRow(row);
}

// Reads the source master form when the path has really changed. A mapping that already has rows
// is kept; an empty one is filled from the source. The grid is reloaded even after a failed read,
// so names of the former source disappear.
void TDataToolProFrm::SrcTableEditExit() {
  const std::string path = Trim(Big5FromQt(SrcTableEdit->text()));
  if (path == sourcePath_) return;
  // Remembered before the read and whatever its outcome, so a further editingFinished for the same
  // text returns above without reading again.
  sourcePath_ = path;
  SrcTableEdit->setText(QtFromBig5(path));
  setCursor(Qt::WaitCursor);
  sourceLoaded_ = ReadSourceMasterForm(path);
  unsetCursor();
  if (sourceLoaded_ && tableReady_ && !HasMappingRows(Global.IEType))
    FillMappingFromSource(Global.IEType, false);
  ReloadMapping();
}

void TDataToolProFrm::SelectSrcTableSBtnClick() {
  OpenDialogRequest request;
  request.Filter = LocalizeWording("主表單檔 [*.DBT]|*.DBT"_b5);
  request.InitialFolder = FolderOfPath(Global.MasterFormFile);
  request.FileName = NameOfPath(Global.MasterFormFile);
  request.FileMustExist = true;
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  if (answer.Path.empty()) return;
  SrcTableEdit->setText(QtFromBig5(answer.Path));
  // setText does not raise editingFinished, so the read is started by hand.
  SrcTableEditExit();
}

void TDataToolProFrm::AddSBtnClick() {
  OpenDialogRequest request;
  request.Filter = LocalizeWording("VYR 資料檔 [*.DBD]|*.DBD"_b5);
  request.InitialFolder = addFolder_;
  request.FileMustExist = true;
  request.MultiSelect = true;
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  if (answer.Paths.empty()) return;
  // The next add dialog opens in the folder of the files just picked; at first it is the open data
  // folder.
  addFolder_ = FolderOfPath(answer.Paths.front());
  for (const std::string& file : answer.Paths) DBDDataLBox->addItem(QtFromBig5(file));
}

// Deleting a list item also takes it out of the list widget. selectedItems() returns a separate
// list of pointers, so the deletions do not disturb the loop.
void TDataToolProFrm::DeleteSBtnClick() { qDeleteAll(DBDDataLBox->selectedItems()); }

void TDataToolProFrm::SelectObjDirSBtnClick() {
  const std::string folder =
      ChooseFolderThroughSaveDialog(Global.OpenDataFolder, "VYR 資料檔 [*.DBD]|*.DBD|所有檔案 [*.*]|*.*"_b5);
  if (!folder.empty()) ObjDirEdit->setText(QtFromBig5(folder));
}

// This is a warning and nothing more: the text stays in the box. An empty box is passed over
// without a message.
void TDataToolProFrm::ObjDirEditExit() {
  const std::string folder = Trim(Big5FromQt(ObjDirEdit->text()));
  if (!folder.empty() && !FolderExists(AddPathBackslash(folder)))
    ShowMessageBox("目的資料資料夾不存在 !"_b5, mtWarning, mbOK);
}

void TDataToolProFrm::ReadSrcSBtnClick() {
  if (!sourceLoaded_) {
    ShowMessageBox("尚未開啟來源主表單。"_b5, mtWarning, mbOK);
    return;
  }
  // The question is asked just when there are rows to lose; an empty mapping is filled straight
  // away.
  if (HasMappingRows(Global.IEType) &&
      ShowMessageBox("執行此功能會清除欄位的設定，\r\n並重新讀入來源主表單的資料。\r\n\r\n要繼續嗎 ?"_b5,
                     mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  FillMappingFromSource(Global.IEType, false);
  ReloadMapping();
}

void TDataToolProFrm::ReadEntryNoBtnClick() {
  if (!sourceLoaded_) {
    ShowMessageBox("來源主表單檔尚未開啟成功 !"_b5, mtWarning, mbOK);
    return;
  }
  // Unlike ReadSrcSBtnClick this passes true as the second argument, and it asks no question
  // first.
  FillMappingFromSource(Global.IEType, true);
  ReloadMapping();
}

// Gathers the run and leaves its checks to RunCrossFormCopy: whether a source is loaded is passed
// along as a flag, not tested here.
void TDataToolProFrm::OKBtnClick() {
  CrossFormCopyRun run;
  run.SourceLoaded = sourceLoaded_;
  for (int i = 0; i < DBDDataLBox->count(); ++i)
    run.Files.push_back(Big5FromQt(DBDDataLBox->item(i)->text()));
  run.TargetFolder = Big5FromQt(ObjDirEdit->text());
  // Posting is given as a callback, so the run chooses the moment and learns from the result
  // whether the row was refused. It captures this window, which outlives the call because the run
  // is made directly from here.
  run.PostPending = [this] { return DataToolDBNavigator->Post(); };
  // Both buttons are off during the run, so it cannot be started a second time or the window left
  // by the cancel button if clicks are handled meanwhile.
  OKBtn->setEnabled(false);
  CancelBtn->setEnabled(false);
  setCursor(Qt::WaitCursor);
  RunCrossFormCopy(run);
  unsetCursor();
  OKBtn->setEnabled(true);
  CancelBtn->setEnabled(true);
}

void ShowDataToolProForm(QWidget* owner) {
  TDataToolProFrm form(owner);
  form.exec();
}

}  // namespace vyr
