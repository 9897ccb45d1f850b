/*
 * Moves chosen data files into a folder, and browses and completes the registry kept in such a
 * folder. Both windows make their first selection or reading in showEvent, where prepared_ keeps a
 * later show from repeating it. In the browsing window a typed or picked folder passes through
 * SrcDirEditExit to ReadFolder, which sets folder_ and reopens the list. Both refill commands go
 * through FillRowsFromFiles, which opens its own query on folder_ and ends by reading the folder
 * again. FolderPickLine and RegistryToolColumns stand apart from the two windows so that other
 * forms can use them.
 */
#include "filemgr/tools/ui/MoveFileFrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "filemgr/FileMgrHooks.h"
#include "filemgr/RegistryRecord.h"
#include "filemgr/tools/MoveFiles.h"
#include "filemgr/ui/LoadFileMgrDataFrm.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

std::string TrimmedEditText(const QLineEdit* edit) { return Trim(Big5FromQt(edit->text())); }

}  // namespace

// The two reference parameters hand the new widgets back to the caller, normally into its members.
// They are set before the line is returned, so the caller can connect to them at once.
QHBoxLayout* FolderPickLine(QDialog* form, const char* label, const std::string& start, const char* editName,
                            const char* buttonName, const char* title, QLineEdit*& edit, QPushButton*& button,
                            std::function<void()> picked) {
  auto* line = new QHBoxLayout;
  if (label) line->addWidget(new QLabel(Caption(label), form));
  // The click handler runs long after this call, so it captures this local pointer by value and
  // not the reference parameter.
  QLineEdit* folderEdit = edit = new QLineEdit(QtFromBig5(start), form);
  edit->setObjectName(editName);
  edit->setMinimumWidth(360);
  line->addWidget(edit, 1);
  button = CaptionButton(form, buttonName, "...", false);
  button->setToolTip(Caption("選擇資料夾"));
  line->addWidget(button);
  const std::string titleText = Utf8ToBig5(title);
  QObject::connect(button, &QPushButton::clicked, form, [folderEdit, titleText, picked] {
    // The hook is looked up at each click, so one installed after the form was built still works.
    // Without it the button does nothing.
    if (!InstalledFileMgrHooks().ChooseFolder) return;
    const std::string folder = InstalledFileMgrHooks().ChooseFolder(titleText, TrimmedEditText(folderEdit));
    // An empty answer keeps the present text, and picked is not run.
    if (folder.empty()) return;
    folderEdit->setText(QtFromBig5(AddPathBackslash(folder)));
    // Setting the text from code does not emit editingFinished, so the caller's follow-up has to
    // be run here.
    if (picked) picked();
  });
  return line;
}

std::vector<TMKGridColumn> RegistryToolColumns(bool editable) {
  const std::pair<const char*, const char*> fields[] = {
      {"Customer", "客戶簡稱"},   {"FileName", "檔 案 名 稱"}, {"IEType", "進出口別"},
      {"OPName", "經辦人員"},     {"AppNo", "報 單 號 碼"},    {"AppDate", "報關日期"},
      {"CreateDate", "接單日期"}, {"OKDate", "結案日期"},      {"FilePath", "資料夾"}};
  std::vector<TMKGridColumn> columns;
  for (const auto& [field, title] : fields) {
    TMKGridColumn column;
    column.FieldName = field;
    column.Title = LocalizeWording(Utf8ToBig5(title));
    // FilePath stays read-only even in an editable grid: with editable true, eight of the nine
    // columns can be changed.
    column.ReadOnly = !editable || std::string(field) == "FilePath";
    if (std::string(field) == "IEType" && editable) column.PickList = {"進口"_b5, "出口"_b5, "轉運"_b5};
    columns.push_back(column);
  }
  return columns;
}

TMoveFileFrm::TMoveFileFrm(QWidget* owner) : TFileManagerBodyFrm(owner) {
  setObjectName("TMoveFileFrm");
  HelpTopic = 1227;
  setWindowTitle(Caption("移存檔案及清除管理資訊"));
  ExtraPanel->addLayout(FolderPickLine(this, "目的資料夾", Global.Settings.Text("MoveFileDir"), "ObjDirEdit",
                                       "FilePathSBtn", "備份檔案的資料夾", ObjDirEdit, FilePathSBtn));
  auto* note = new QLabel(
      Caption("選取檔案再按 [確定]，會移動選取的檔案至目的資料夾內，並清除此檔案在檔案管理員的管理資訊。"),
      this);
  note->setWordWrap(true);
  ExtraPanel->addWidget(note);
  FileBakLabel = new QLabel(Caption("(本次操作是檔案管理員查詢檔的資料)"), this);
  FileBakLabel->setObjectName("FileBakLabel");
  FileBakLabel->setVisible(Global.QueryFileInUse);
  ExtraPanel->addWidget(FileBakLabel);
  OKSBtn->setText(Caption("確定(&O)"));
  CancelSBtn->setText(Caption("離開(&X)"));
  PrepareForm(this);
}

void TMoveFileFrm::showEvent(QShowEvent* event) {
  TFileManagerBodyFrm::showEvent(event);
  if (prepared_) return;
  prepared_ = true;
  SelectOpenDataFile();
}

void TMoveFileFrm::OKSBtnClick() {
  const std::vector<std::string> chosen = FileManagerDBGrid->SelectedRows();
  // The checker is also told whether any row is chosen. An empty result ends the command with the
  // window, the selection and the registry as they were.
  const std::string folder = CheckMoveTargetFolder(Big5FromQt(ObjDirEdit->text()), !chosen.empty());
  if (folder.empty()) return;
  ObjDirEdit->setText(QtFromBig5(folder));
  const FolderMoveResult result = MoveFilesToFolderRegistry(Rows(), chosen, folder);
  // Adds up over the window's life: an OK that moves 2 files and another that moves 3 leave 5.
  // MoveFilesToFolder reads the sum after the window closes.
  moved_ += result.Moved;
  // The selection is dropped before the list is reopened, since its keys may name rows that the
  // move took away. The report waits until the new list stands behind it.
  FileManagerDBGrid->ClearSelectedRows();
  OpenFileMgrQuery();
  if (const std::string report = FolderMoveReport(result); !report.empty())
    ShowMessageBox(report, mtWarning, mbOK);
}

TViewMoveFileFrm::TViewMoveFileFrm(QWidget* owner) : TFileManagerBodyFrm(owner) {
  setObjectName("TViewMoveFileFrm");
  HelpTopic = 1227;
  setWindowTitle(Caption("瀏覽移存檔案"));
  // The folder registries hold no query file: the list reads FileMgr.
  queryFileWas_ = Global.QueryFileInUse;
  // This is a program-wide flag, so it stays false for the whole life of the window. The old value
  // was saved just above for the destructor.
  Global.QueryFileInUse = false;
  // Nothing is listed until a folder is read.
  SetListDatabase(std::nullopt);
  QHBoxLayout* top =
      FolderPickLine(this, "瀏覽資料夾", Global.Settings.Text("MoveFileDir"), "SrcDirEdit", "FilePathSBtn",
                     "選擇資料夾", SrcDirEdit, FilePathSBtn, [this] { SrcDirEditExit(); });
  RereadBtn = CaptionButton(this, "RereadBtn", "補登(&R)", false);
  top->addWidget(RereadBtn);
  ExtraPanel->addLayout(top);
  // Browsing moves nothing: no OK and no choosing of every row.
  OKSBtn->hide();
  SelectAllBtn->hide();
  auto* menu = new QMenu(this);
  menu->setObjectName("ViewMoveMenu");
  QAction* reread = menu->addAction(Caption("補登"));
  reread->setObjectName("ReareadMenuItem");
  QAction* refill = menu->addAction(Caption("填補檔案管理資訊"));
  refill->setObjectName("RereadFileMgrMenuItem");
  refill->setShortcut(QKeySequence("Ctrl+Alt+M"));
  // The menu is just a popup, so the action is added to the window too; that lets its shortcut
  // work while the menu is closed.
  addAction(refill);
  FileManagerDBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area reports this position in viewport coordinates, so it is mapped from the viewport
  // and not from the grid's frame.
  connect(FileManagerDBGrid, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& at) { menu->popup(FileManagerDBGrid->viewport()->mapToGlobal(at)); });
  PrepareForm(this);
  connect(SrcDirEdit, &QLineEdit::editingFinished, this, [this] { SrcDirEditExit(); });
  connect(RereadBtn, &QPushButton::clicked, this, [this] { RereadBtnClick(); });
  connect(reread, &QAction::triggered, this, [this] { RereadBtnClick(); });
  connect(refill, &QAction::triggered, this, [this] { RereadFileMgrMenuItemClick(); });
}

// Code that runs after the window is gone, such as the file manager's own refresh, finds the flag
// as it was before.
TViewMoveFileFrm::~TViewMoveFileFrm() { Global.QueryFileInUse = queryFileWas_; }

void TViewMoveFileFrm::showEvent(QShowEvent* event) {
  TFileManagerBodyFrm::showEvent(event);
  if (prepared_) return;
  prepared_ = true;
  SrcDirEdit->setFocus();
  if (!Global.Settings.Text("MoveFileDir").empty()) SrcDirEditExit();
}

// folder_ changes together with the listing, so the other methods can take it as the folder being
// shown. An empty folder stands for no listing.
void TViewMoveFileFrm::ReadFolder(const std::string& folder) {
  folder_ = folder;
  if (folder.empty()) {
    SetListDatabase(std::nullopt);
  } else {
    SetListDatabase(folder);
    HideMissingFileMgrColumns(folder);
  }
  OpenFileMgrQuery();
  // The row of the open data file, when this folder holds it.
  SelectOpenDataFile();
}

void TViewMoveFileFrm::SrcDirEditExit() {
  const std::string typed = TrimmedEditText(SrcDirEdit);
  if (typed.empty()) return;
  const std::string folder = AddPathBackslash(typed);
  // editingFinished comes on Enter and again when the edit loses focus. The second time the folder
  // equals folder_ and the list is open, so nothing is read twice.
  if (folder == folder_ && Rows().Active()) return;
  SrcDirEdit->setText(QtFromBig5(folder));
  // Empties the list before the check, so a refused folder does not leave the former folder's rows
  // under its name. It also clears folder_, so entering the same text again repeats the check.
  ReadFolder({});
  if (!CheckBrowsedFolder(folder)) return;
  ReadFolder(folder);
}

// choice is a radio button's object name and also decides the scope: "AllRBtn" gives
// LoadScope::All, any other name gives LoadScope::Listed. A query that fails to open ends the
// method without a message or a reread.
void TViewMoveFileFrm::FillRowsFromFiles(const std::string& sql, const char* choice) {
  Query rows(folder_);
  rows.SetRequestLive(true);
  rows.SetSQL(sql);
  try {
    rows.Open();
  } catch (const DbError&) {
    return;
  }
  const bool all = std::string(choice) == "AllRBtn";
  TLoadFileMgrDataFrm form(rows, {}, all ? LoadScope::All : LoadScope::Listed, true, this);
  // Only the one choice may run: the rows given are the registry read.
  for (const char* name : {"AllRBtn", "ERBtn", "IRBtn", "SelectAllRBtn", "CursorRBtn", "SelectedRBtn"})
    if (auto* button = form.findChild<QRadioButton*>(name)) {
      // With "SelectAllRBtn" that button is checked and enabled, and the other five are disabled.
      button->setChecked(std::string(name) == choice);
      button->setEnabled(std::string(name) == choice);
    }
  form.exec();
  // Reads the folder again whatever the loader returned, because rows may have been filled before
  // it was closed.
  ReadFolder(folder_);
}

// Works from the text in the edit and not from folder_, so a folder that has not been listed yet
// can be registered. The order matters: check the folder, make sure it has a registry, register
// its files, then fill them.
void TViewMoveFileFrm::RereadBtnClick() {
  const std::string typed = TrimmedEditText(SrcDirEdit);
  const std::string folder = typed.empty() ? std::string() : AddPathBackslash(typed);
  SrcDirEdit->setText(QtFromBig5(folder));
  if (!CheckRegisteredFolder(folder)) return;
  // A folder without its own registry gets one, so that its files are never
  // registered in another folder's.
  if (!EnsureFolderRegistry(folder)) return;
  // Must come before FillRowsFromFiles, which opens its query on folder_ and rereads that folder.
  folder_ = folder;
  RegisterFolderFiles(folder, folder);
  // Rows that already have a Customer are left out, so this command does not refill them.
  FillRowsFromFiles("Select * from `FileMgr` Where `Customer` is Null", "SelectAllRBtn");
}

void TViewMoveFileFrm::RereadFileMgrMenuItemClick() {
  if (folder_.empty() || !Rows().Active()) return;
  // Unlike RereadBtnClick this takes rows with a Customer too, and it registers no new files.
  FillRowsFromFiles("Select * from `FileMgr`", "AllRBtn");
}

}  // namespace vyr
