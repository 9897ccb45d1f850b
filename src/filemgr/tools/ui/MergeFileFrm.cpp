/*
 * Offers two ways to merge several data files into a new one. TMergeFileFrm merges the rows
 * selected in the file list, with a header file chosen in a combo that is refilled after each
 * query. TMergeDBDFrm merges by stored sets, edited in a grid whose two hidden columns hold the
 * header file and file list shown in the boxes below. Both take the target name through
 * CheckMergeTarget and end in MergeDataFiles. In the set window showing_ separates filling the
 * boxes from typing in them, and a set has to be posted before it is merged.
 */
#include "filemgr/tools/ui/MergeFileFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFileContext.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/GridRowNavigator.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/PickListDelegate.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "filemgr/tools/DataToolImport.h"
#include "filemgr/tools/MergeFiles.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

std::string EditPath(const QLineEdit* edit) { return Big5FromQt(edit->text().trimmed()); }

// The box is checked before any signal is connected, so the start state triggers no handler. The
// widgets that depend on the header box are visible by default, which agrees with it being
// checked.
QCheckBox* CheckBox(QWidget* owner, const char* name, const char* caption) {
  auto* box = new QCheckBox(Caption(caption), owner);
  box->setObjectName(name);
  box->setChecked(true);
  return box;
}

// An empty result means nothing was picked, and the callers then leave their box unchanged.
std::string PickDataFile(const std::string& folder) {
  OpenDialogRequest request;
  request.Filter = LocalizeWording("資料檔名稱 [*.DBD]|*.DBD"_b5);
  request.DefaultExtension = ".DBD";
  request.InitialFolder = folder;
  request.FileMustExist = true;
  return ShowOpenDialog(request).Path;
}

}  // namespace

// Asks for the target until a name is accepted or the user gives up, and returns an empty string
// in the latter case.
std::string ChooseMergeTarget(const std::string& current) {
  std::string name = RemoveDBDExt(NameOfPath(current));
  while (true) {
    SaveDialogRequest request;
    request.Title = LocalizeWording("合併多檔案至 ..."_b5);
    request.Filter = "VYR 資料檔 [*.DBD]|*.DBD"_b5;
    request.InitialFolder = Global.OpenDataFolder;
    request.FileName = name;
    const std::string path = ShowSaveDialog(request);
    if (path.empty()) return {};
    int status = 1;
    std::string result;
    CheckDataFilePathLimits(path, 1, status, result);
    // Status 1 accepts the name, and a non-empty result takes the place of the chosen path. Status
    // 2 ends the whole choice. With other values the loop opens the dialog again.
    if (status == 1) return result.empty() ? path : result;
    if (status == 2) return {};
    // The refused name is offered again without its extension, so the user can correct it instead
    // of starting from the original one.
    name = RemoveDBDExt(NameOfPath(path));
  }
}

TMergeFileFrm::TMergeFileFrm(QWidget* owner) : TFileManagerBodyFrm(owner) {
  setObjectName("TMergeFileFrm");
  HelpTopic = 1226;
  setWindowTitle(Caption("合併多檔的資料至一個新檔"));
  auto* grid = new QGridLayout;
  auto* entryTitle = new QLabel(Caption("表頭尾使用的檔案"), this);
  entryTitle->setObjectName("EntryTitleLabel");
  EntryFileCBox = new QComboBox(this);
  EntryFileCBox->setObjectName("EntryFileCBox");
  // Editable, so a header file that is not in the list can be typed or picked.
  EntryFileCBox->setEditable(true);
  OpenDataFileSBtn = CaptionButton(this, "OpenDataFileSBtn", "...", false);
  OpenDataFileSBtn->setToolTip(Caption("選擇資料檔"));
  grid->addWidget(entryTitle, 0, 0);
  grid->addWidget(EntryFileCBox, 0, 1);
  grid->addWidget(OpenDataFileSBtn, 0, 2);
  NewFileEdit = new QLineEdit(this);
  NewFileEdit->setObjectName("NewFileEdit");
  NewFileSBtn = CaptionButton(this, "NewFileSBtn", "...", false);
  NewFileSBtn->setToolTip(Caption("選擇目的 DBD 資料檔"));
  grid->addWidget(new QLabel(Caption("新檔名稱"), this), 1, 0);
  grid->addWidget(NewFileEdit, 1, 1);
  grid->addWidget(NewFileSBtn, 1, 2);
  auto* boxes = new QHBoxLayout;
  mEntryCBox = CheckBox(this, "mEntryCBox", "合併表頭尾");
  mItemCBox = CheckBox(this, "mItemCBox", "合併發票、報單資料");
  mPackingCBox = CheckBox(this, "mPackingCBox", "合併裝箱單資料");
  mShipmarkCBox = CheckBox(this, "mShipmarkCBox", IsMainlandMode() ? "合併麥頭" : "合併嘜頭");
  for (QCheckBox* box : {mEntryCBox, mItemCBox, mPackingCBox, mShipmarkCBox}) boxes->addWidget(box);
  MergeDBDBtn = CaptionButton(this, "MergeDBDBtn", "按設定合併", false);
  boxes->addWidget(MergeDBDBtn);
  grid->addLayout(boxes, 2, 1);
  ExtraPanel->addLayout(grid);
  // The header box governs what else is offered: without a merged header, the file to take it from
  // and the marks box are hidden. Hiding keeps their contents, which are back when the box is
  // checked again.
  connect(mEntryCBox, &QCheckBox::toggled, this, [=, this](bool on) {
    entryTitle->setVisible(on);
    EntryFileCBox->setVisible(on);
    mShipmarkCBox->setVisible(on);
  });
  // activated and textEdited are raised by the user's own choice or typing, not by setCurrentIndex
  // or setEditText. The flag therefore stays false while FileManagerQueryAfterOpen fills the combo
  // by itself.
  connect(EntryFileCBox, &QComboBox::activated, this, [this] { headerChosen_ = true; });
  connect(EntryFileCBox->lineEdit(), &QLineEdit::textEdited, this, [this] { headerChosen_ = true; });
  connect(OpenDataFileSBtn, &QPushButton::clicked, this, [this] {
    const std::string path = PickDataFile(FolderOfPath(Big5FromQt(EntryFileCBox->currentText())));
    if (path.empty()) return;
    EntryFileCBox->setEditText(QtFromBig5(path));
    // setEditText raises no textEdited, so the choice is noted by hand; without it the next query
    // would replace the picked file by the first row.
    headerChosen_ = true;
  });
  connect(NewFileEdit, &QLineEdit::editingFinished, this, [this] { NewFileEditExit(); });
  connect(NewFileSBtn, &QPushButton::clicked, this, [this] {
    const std::string path = ChooseMergeTarget(EditPath(NewFileEdit));
    if (!path.empty()) NewFileEdit->setText(QtFromBig5(path));
  });
  connect(MergeDBDBtn, &QPushButton::clicked, this, [this] { MergeDBDBtnClick(); });
}

void TMergeFileFrm::showEvent(QShowEvent* event) {
  TFileManagerBodyFrm::showEvent(event);
  // A window can be shown more than once; the preparation runs the first time, so later shows do
  // not overwrite what the user has selected or typed.
  if (prepared_) return;
  prepared_ = true;
  SelectOpenDataFile();
  if (Global.NewFileFormat.empty() && NewFileEdit->text().isEmpty())
    NewFileEdit->setText(QtFromBig5(Global.OpenDataFolder));
}

// Rebuilds the header combo in the order of the query's rows. OKSBtnClick relies on that order, as
// it uses the combo's position as an index into the listed rows.
void TMergeFileFrm::FileManagerQueryAfterOpen() {
  // Taken before clear(), which also empties the edit text.
  const QString before = EntryFileCBox->currentText();
  EntryFileCBox->clear();
  Query& rows = Rows();
  for (rows.First(); !rows.Eof(); rows.Next())
    EntryFileCBox->addItem(QtFromBig5(AddPathBackslash(rows.FieldByName("FilePath").AsString()) +
                                      rows.FieldByName("FileName").AsString() + ".DBD"));
  // The loop leaves the query at its end, so it is set back to the first row for whoever reads it
  // next.
  rows.First();
  // A header still in the list is selected again. One that is not is kept as free text if the user
  // chose it; otherwise it belonged to the old list and the first new row takes over. An empty
  // list without a user's choice leaves the combo empty.
  const int index = EntryFileCBox->findText(before);
  if (index >= 0)
    EntryFileCBox->setCurrentIndex(index);
  else if (headerChosen_)
    EntryFileCBox->setEditText(before);
  else if (EntryFileCBox->count() > 0)
    EntryFileCBox->setCurrentIndex(0);
}

// Completes a typed name into a full path. With D:\DATA as the open data folder, ABC becomes
// D:\DATA\ABC.DBD, while a name with its own folder keeps it. Text that NamesDataFile turns down
// is left as typed.
void TMergeFileFrm::NewFileEditExit() {
  std::string name = EditPath(NewFileEdit);
  if (!NamesDataFile(name)) return;
  if (FolderOfPath(name).empty()) name = AddPathBackslash(Global.OpenDataFolder) + name;
  // The extension is removed and then added, so ABC and ABC.DBD both end with a single .DBD.
  NewFileEdit->setText(QtFromBig5(FolderOfPath(name) + RemoveDBDExt(NameOfPath(name)) + ".DBD"));
}

// Turns the selection and the boxes into one merge request. The window closes when the merge
// succeeds and stays open with its settings otherwise.
void TMergeFileFrm::OKSBtnClick() {
  const std::vector<FileMgrRowKey> keys = SelectedKeys();
  std::string newFile = EditPath(NewFileEdit);
  if (!CheckMergeTarget(newFile, keys.size())) return;
  // Written back after the check, so the box shows the very path the merge is given.
  NewFileEdit->setText(QtFromBig5(newFile));
  MergeRequest request;
  request.HeaderFile = Big5FromQt(EntryFileCBox->currentText().trimmed());
  request.Entry = mEntryCBox->isChecked();
  request.Marks = mShipmarkCBox->isChecked();
  request.Items = mItemCBox->isChecked();
  request.Packing = mPackingCBox->isChecked();
  request.NewFile = newFile;
  // Files is built from the same keys, in the same order, as FileRows below, so entry n of one
  // belongs to entry n of the other. Keep them in step when either is changed.
  for (const FileMgrRowKey& key : keys)
    request.Files.push_back(AddPathBackslash(key.Folder) + key.Name + ".DBD");
  request.FileRows = keys;
  // The header's row is the list row at the combo's position; a header file
  // from outside the list takes the values of the first listed row.
  const std::vector<FileMgrRowKey> listed = ListedKeys();
  // Position 2 in the combo takes the third listed row. A typed file that is not found gives -1
  // and falls back to the first row, and the upper bound test keeps the index inside the list.
  const int at = EntryFileCBox->findText(EntryFileCBox->currentText());
  if (!listed.empty())
    request.HeaderRow = at >= 0 && at < static_cast<int>(listed.size()) ? listed[at] : listed.front();
  if (MergeDataFiles(request)) accept();
}

void TMergeFileFrm::MergeDBDBtnClick() {
  TMergeDBDFrm form(this, ListedKeys());
  form.exec();
  // The list is queried again after the set window closes, however it was closed, which also
  // refills the header combo.
  OpenFileMgrQuery();
}

namespace {

// The columns of the set grid; the header file and the file list of a set
// travel in two hidden columns so that their edits belong to the row.
enum MergeSetColumn {
  // The cells array in LoadSets follows this order, and the grid's header labels name the columns
  // before the two hidden ones. The last entry is the number of columns, so a new column goes
  // before it and needs a place in both.
  kCodeColumn,
  kDescriptionColumn,
  kEntryColumn,
  kMarkColumn,
  kItemColumn,
  kPakgColumn,
  kEntryDBDColumn,
  kItemDBDColumn,
  kMergeSetColumns
};

QString YesNo(bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); }

// The file list as the memo shows it, one file a line.
QString FileLines(const std::vector<std::string>& files) {
  // RowSet splits the cell into lines again, so a list survives the way into the grid and back.
  QStringList lines;
  for (const std::string& file : files) lines << QtFromBig5(file);
  return lines.join('\n');
}

}  // namespace

// listRows_ is a copy of the rows listed when the window was opened; OkBtnClick needs it to build
// the request from a set.
TMergeDBDFrm::TMergeDBDFrm(QWidget* owner, std::vector<FileMgrRowKey> listRows)
    : QDialog(owner), listRows_(std::move(listRows)) {
  setObjectName("TMergeDBDFrm");
  setWindowTitle(Caption("按設定合併 DBD 資料檔"));
  auto* layout = new QVBoxLayout(this);
  MergeDBDDBGrid = new QTableWidget(0, kMergeSetColumns, this);
  MergeDBDDBGrid->setObjectName("MergeDBDDBGrid");
  MergeDBDDBGrid->setHorizontalHeaderLabels({Caption("代碼"), Caption("功 能 描 述"), Caption("合併表頭"),
                                             Caption("合併嘜頭"), Caption("合併表身"),
                                             Caption("合併裝箱單")});
  MergeDBDDBGrid->horizontalHeader()->setSectionResizeMode(kDescriptionColumn, QHeaderView::Stretch);
  MergeDBDDBGrid->setColumnHidden(kEntryDBDColumn, true);
  MergeDBDDBGrid->setColumnHidden(kItemDBDColumn, true);
  for (int column : {kEntryColumn, kMarkColumn, kItemColumn, kPakgColumn})
    MergeDBDDBGrid->setItemDelegateForColumn(column, new PickListDelegate(
                                                         [] {
                                                           return QStringList{"Y", "N"};
                                                         },
                                                         QStringLiteral("YesNoPickList"), MergeDBDDBGrid));
  layout->addWidget(MergeDBDDBGrid, 1);
  // The navigator drives the sets through these callbacks: a new row, the deletion with its
  // question, and the refresh of the boxes under the grid. PostSet, set below, is asked before an
  // edited row is stored.
  MergeDBDDBNavigator = new GridRowNavigator(
      this, "MergeDBDDBNavigator", MergeDBDDBGrid, [this] { InsertGridRow(MergeDBDDBGrid); },
      [this] { DeleteSet(); }, [this] { ShowSet(); });
  MergeDBDDBNavigator->SetBeforePost([this](int row) { return PostSet(row); });
  layout->addWidget(MergeDBDDBNavigator);

  auto* fields = new QGridLayout;
  const auto edit = [this, fields](const char* name, const char* caption, int row) {
    auto* line = new QLineEdit(this);
    line->setObjectName(name);
    fields->addWidget(new QLabel(Caption(caption), this), row, 0);
    fields->addWidget(line, row, 1);
    return line;
  };
  const auto pick = [this, fields](const char* name, const char* hint, int row) {
    QPushButton* button = CaptionButton(this, name, "...", false);
    button->setToolTip(Caption(hint));
    fields->addWidget(button, row, 2);
    return button;
  };
  EntryDBDDBEdit = edit("EntryDBDDBEdit", "表頭尾使用的檔案", 0);
  EntryDBDSBtn = pick("EntryDBDSBtn", "選擇 DBD 資料檔", 0);
  ItemDBDDBMemo = new QPlainTextEdit(this);
  ItemDBDDBMemo->setObjectName("ItemDBDDBMemo");
  AddItemSBtn = CaptionButton(this, "AddItemSBtn", "+", false);
  AddItemSBtn->setToolTip(Caption("增加表身的 DBD 檔"));
  fields->addWidget(AddItemSBtn, 1, 0, Qt::AlignTop);
  fields->addWidget(ItemDBDDBMemo, 1, 1);
  NewFileEdit = edit("NewFileEdit", "新檔名稱", 2);
  NewFileSBtn = pick("NewFileSBtn", "選擇目的 DBD 資料檔", 2);
  layout->addLayout(fields);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OkBtn = CaptionButton(this, "OkBtn", "合併檔案(&O)", false);
  ExitBtn = CaptionButton(this, "ExitBtn", "離開(&X)", false);
  buttons->addWidget(OkBtn);
  buttons->addWidget(ExitBtn);
  layout->addLayout(buttons);
  resize(640, 480);

  // The boxes show the current row's hidden cells, so they are filled again whenever the current
  // cell moves.
  connect(MergeDBDDBGrid, &QTableWidget::currentCellChanged, this, [this] { ShowSet(); });
  // The header file and the file list edit the current set.
  connect(EntryDBDDBEdit, &QLineEdit::textEdited, this,
          [this](const QString& text) { SetHiddenCell(kEntryDBDColumn, text); });
  // Unlike textEdited of the line edit, textChanged is also raised by setPlainText. Without the
  // test, ShowSet filling the memo would be taken for typing and written back to the row, or would
  // start a new set when no row is current.
  connect(ItemDBDDBMemo, &QPlainTextEdit::textChanged, this, [this] {
    if (!showing_) SetHiddenCell(kItemDBDColumn, ItemDBDDBMemo->toPlainText());
  });
  connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(ExitBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(AddItemSBtn, &QPushButton::clicked, this, [this] { AddItemSBtnClick(); });
  connect(EntryDBDSBtn, &QPushButton::clicked, this, [this] {
    const std::string path = PickDataFile(FolderOfPath(EditPath(EntryDBDDBEdit)));
    if (path.empty()) return;
    // The cell is written directly because setText does not raise textEdited.
    SetHiddenCell(kEntryDBDColumn, QtFromBig5(path));
    EntryDBDDBEdit->setText(QtFromBig5(path));
  });
  connect(NewFileSBtn, &QPushButton::clicked, this, [this] {
    const std::string path = ChooseMergeTarget(EditPath(NewFileEdit));
    if (!path.empty()) NewFileEdit->setText(QtFromBig5(path));
  });
  LoadSets();
}

// Fills the grid from the stored sets. Signals stay blocked until the method returns, so the move
// to the first row reaches no handler; that is why the navigator and the boxes are brought up to
// date explicitly at the end.
void TMergeDBDFrm::LoadSets() {
  const std::vector<MergeSet> sets = LoadMergeSets();
  const QSignalBlocker quiet(MergeDBDDBGrid);
  MergeDBDDBGrid->setRowCount(static_cast<int>(sets.size()));
  for (int row = 0; row < static_cast<int>(sets.size()); ++row) {
    const MergeSet& set = sets[static_cast<std::size_t>(row)];
    // One text per column in the order of MergeSetColumn, the two hidden ones last.
    const QString cells[kMergeSetColumns] = {QtFromBig5(set.Code),     QtFromBig5(set.Description),
                                             YesNo(set.Entry),         YesNo(set.Mark),
                                             YesNo(set.Item),          YesNo(set.Pakg),
                                             QtFromBig5(set.EntryDBD), FileLines(set.ItemDBD)};
    for (int column = 0; column < kMergeSetColumns; ++column)
      MergeDBDDBGrid->setItem(row, column, new QTableWidgetItem(cells[column]));
    // The code the set is stored under, for a renamed set.
    MergeDBDDBGrid->item(row, kCodeColumn)->setData(Qt::UserRole, QtFromBig5(set.Code));
  }
  if (!sets.empty()) MergeDBDDBGrid->setCurrentCell(0, kCodeColumn);
  MergeDBDDBNavigator->SetGrid(MergeDBDDBGrid);
  ShowSet();
}

// A row just inserted may have cells without items; they read as empty text.
QString TMergeDBDFrm::Cell(int row, int column) const {
  const QTableWidgetItem* item = MergeDBDDBGrid->item(row, column);
  return item ? item->text() : QString();
}

// Builds a set from the row's cells, hidden ones included, so it also reflects edits that are not
// posted yet.
MergeSet TMergeDBDFrm::RowSet(int row) const {
  MergeSet set;
  const auto text = [&](int column) { return Trim(Big5FromQt(Cell(row, column))); };
  set.Code = text(kCodeColumn);
  set.Description = text(kDescriptionColumn);
  set.EntryDBD = text(kEntryDBDColumn);
  set.ItemDBD.clear();
  // Blank lines in the memo are skipped and the rest trimmed: two names with an empty line between
  // them give two files. OkBtnClick uses this count for its target check.
  for (const std::string& line : TextToLines(Big5FromQt(Cell(row, kItemDBDColumn))))
    if (!Trim(line).empty()) set.ItemDBD.push_back(Trim(line));
  // A lower-case "y" counts as yes. Anything else, including the empty cell of a new row, is no.
  set.Entry = Big5UpperCase(text(kEntryColumn)) == "Y";
  set.Mark = Big5UpperCase(text(kMarkColumn)) == "Y";
  set.Item = Big5UpperCase(text(kItemColumn)) == "Y";
  set.Pakg = Big5UpperCase(text(kPakgColumn)) == "Y";
  return set;
}

// Copies the hidden cells of the current row into the boxes, or empties them when no row is
// current. showing_ is raised around this so the memo's handler does not store the text again.
void TMergeDBDFrm::ShowSet() {
  const int row = MergeDBDDBGrid->currentRow();
  showing_ = true;
  EntryDBDDBEdit->setText(row < 0 ? QString() : Cell(row, kEntryDBDColumn));
  ItemDBDDBMemo->setPlainText(row < 0 ? QString() : Cell(row, kItemDBDColumn));
  showing_ = false;
}

// Writes what was typed in a box into the current row, where it is posted or cancelled together
// with the visible cells.
void TMergeDBDFrm::SetHiddenCell(int column, const QString& text) {
  // Typing into a window without sets starts a new one, as the grid's
  // editing would.
  const bool started = MergeDBDDBGrid->currentRow() < 0;
  if (started) MergeDBDDBNavigator->Insert();
  // Read again because Insert should have made a new row current. If there is still none, there is
  // nowhere to keep the text and the call ends.
  const int row = MergeDBDDBGrid->currentRow();
  if (row < 0) return;
  if (QTableWidgetItem* item = MergeDBDDBGrid->item(row, column))
    item->setText(text);
  else
    MergeDBDDBGrid->setItem(row, column, new QTableWidgetItem(text));
  // The new set's boxes show what was typed into them.
  if (started) ShowSet();
}

// Validates and stores the row, treating a changed code as a new set followed by the removal of
// the old one. A refusal at any step leaves the stored code on the cell as it was.
RowPost TMergeDBDFrm::PostSet(int row) {
  const MergeSet set = RowSet(row);
  // Besides refusing a set without a key, this guarantees that the code cell has an item, which
  // the last step uses without a null test.
  if (set.Code.empty()) {
    ShowMessageBox("Field 'Code' must have a value.", mtError, mbOK);
    return RowPost::Refuse;
  }
  const QTableWidgetItem* codeItem = MergeDBDDBGrid->item(row, kCodeColumn);
  // Empty for a row that was never stored, so a new set always goes through the duplicate test
  // below.
  const std::string stored = codeItem ? Big5FromQt(codeItem->data(Qt::UserRole).toString()) : std::string();
  // A set that keeps its code would find itself among the stored ones, so the search is made for a
  // new or changed code. Letter case is ignored: AB is refused when ab exists.
  if (set.Code != stored) {
    for (const MergeSet& other : LoadMergeSets())
      if (Big5UpperCase(other.Code) == Big5UpperCase(set.Code)) {
        ShowMessageBox("主鍵值重複 !\r\n\r\n資料庫已經有這筆資料了。"_b5, mtError, mbOK);
        return RowPost::Refuse;
      }
  }
  std::string error;
  if (!SaveMergeSet(set, &error)) {
    ShowMessageBox(error, mtError, mbOK);
    return RowPost::Refuse;
  }
  // The old set is deleted after the new one is saved. The other way round, a failed save would
  // leave neither. Changing code A1 to B1 saves B1, then removes A1.
  if (!stored.empty() && stored != set.Code) DeleteMergeSet(stored);
  // From here on the row is known by its new code, which the next post compares with and DeleteSet
  // deletes by.
  MergeDBDDBGrid->item(row, kCodeColumn)->setData(Qt::UserRole, QtFromBig5(set.Code));
  return RowPost::Store;
}

void TMergeDBDFrm::DeleteSet() {
  const int row = MergeDBDDBGrid->currentRow();
  if (row < 0) return;
  // A set not stored yet is dropped without a question.
  if (MergeDBDDBNavigator->Inserting()) {
    MergeDBDDBNavigator->Cancel();
    return;
  }
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  const QTableWidgetItem* codeItem = MergeDBDDBGrid->item(row, kCodeColumn);
  // The stored code is used, since the visible one may have been changed without being posted. If
  // the deletion fails the row stays in the grid.
  if (codeItem && !DeleteMergeSet(Big5FromQt(codeItem->data(Qt::UserRole).toString()))) return;
  MergeDBDDBGrid->removeRow(row);
  // Another row, or none, is current now, so the boxes must not go on showing the deleted set.
  ShowSet();
}

void TMergeDBDFrm::AddItemSBtnClick() {
  OpenDialogRequest request;
  request.Filter = LocalizeWording("資料檔名稱 [*.DBD]|*.DBD"_b5);
  request.InitialFolder = FolderOfPath(EditPath(EntryDBDDBEdit));
  request.FileMustExist = true;
  request.MultiSelect = true;
  const std::vector<std::string> paths = ShowOpenDialog(request).Paths;
  if (paths.empty()) return;
  // Splitting an empty memo still gives one empty line, and a final line break gives an empty last
  // one. Dropping it keeps a blank line from ending up between the old files and the appended
  // ones.
  QStringList lines = ItemDBDDBMemo->toPlainText().split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  const int caretLine = ItemDBDDBMemo->textCursor().blockNumber();
  // One file goes in at the caret's line when that is above the last line;
  // otherwise the files are appended in the dialog's order.
  if (paths.size() == 1 && caretLine < lines.size() - 1) {
    // With three files and the caret on the second line, caretLine is 1 and the new file becomes
    // the second entry. With the caret on the third line, 2 is not below 2 and the file is
    // appended.
    lines.insert(caretLine, QtFromBig5(paths.front()));
  } else {
    for (const std::string& path : paths) lines.append(QtFromBig5(path));
  }
  // This raises textChanged with showing_ false, so the new list is stored in the current set, or
  // starts a new set when there is none.
  ItemDBDDBMemo->setPlainText(lines.join('\n'));
}

// Merges the current set after posting it, so what is merged is also what is stored; a refused
// post stops here. The window stays open afterwards, and another set can be merged.
void TMergeDBDFrm::OkBtnClick() {
  if (!MergeDBDDBNavigator->Post()) return;
  const int row = MergeDBDDBGrid->currentRow();
  const MergeSet set = row < 0 ? MergeSet{} : RowSet(row);
  std::string newFile = EditPath(NewFileEdit);
  // Without a current row the check is given a count of zero files.
  if (!CheckMergeTarget(newFile, row < 0 ? 0 : set.ItemDBD.size())) return;
  NewFileEdit->setText(QtFromBig5(newFile));
  MergeDataFiles(MergeRequestOfSet(set, newFile, listRows_));
}

}  // namespace vyr
