#include "filemgr/tools/ui/MoveFileFrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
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

QLabel* CountLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName("CountPanel");
  return label;
}

void ShowRowCount(QLabel* panel, const DataSet& rows) {
  const int count = rows.Active() ? rows.RecordCount() : 0;
  panel->setText(QtFromBig5(LocalizeWording("共 "_b5 + std::to_string(count) + " 筆"_b5)));
}

// The grid of a move window over rows; its cells read as the file
// manager's: dates in the display form, types by their captions.
TMKGrid* RowGrid(QDialog* form, DataSet& rows, bool multiSelect) {
  auto* grid = new TMKGrid(form);
  grid->setObjectName("FileManagerDBGrid");
  grid->MultiSelect = multiSelect;
  grid->GridModel()->ShownText = [&rows](int row, const std::string& field, std::string& text) {
    return FileMgrShownText(rows, row, field, text);
  };
  grid->SetDataSet(&rows);
  grid->SetColumns(RegistryToolColumns(false));
  return grid;
}

}  // namespace

QHBoxLayout* FolderPickLine(QDialog* form, const char* label, const std::string& start, const char* editName,
                            const char* buttonName, const char* title, QLineEdit*& edit, QPushButton*& button,
                            std::function<void()> picked) {
  auto* line = new QHBoxLayout;
  if (label) line->addWidget(new QLabel(Caption(label), form));
  QLineEdit* folderEdit = edit = new QLineEdit(QtFromBig5(start), form);
  edit->setObjectName(editName);
  edit->setMinimumWidth(360);
  line->addWidget(edit, 1);
  button = CaptionButton(form, buttonName, "...", false);
  button->setToolTip(Caption("選擇資料夾"));
  line->addWidget(button);
  const std::string titleText = Utf8ToBig5(title);
  QObject::connect(button, &QPushButton::clicked, form, [folderEdit, titleText, picked] {
    if (!InstalledFileMgrHooks().ChooseFolder) return;
    const std::string folder = InstalledFileMgrHooks().ChooseFolder(titleText, TrimmedEditText(folderEdit));
    if (folder.empty()) return;
    folderEdit->setText(QtFromBig5(AddPathBackslash(folder)));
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
    column.ReadOnly = !editable || std::string(field) == "FilePath";
    if (std::string(field) == "IEType" && editable) column.PickList = {"進口"_b5, "出口"_b5, "轉運"_b5};
    columns.push_back(column);
  }
  return columns;
}

TMoveFileFrm::TMoveFileFrm(DataSet& rows, const std::vector<std::string>& chosen, QWidget* owner)
    : QDialog(owner), rows_(rows) {
  setObjectName("TMoveFileFrm");
  setWindowTitle(Caption("移存檔案及清除管理資訊"));
  resize(900, 520);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(FolderPickLine(this, "目的資料夾", Global.Settings.Text("MoveFileDir"), "ObjDirEdit",
                                   "FilePathSBtn", "備份檔案的資料夾", ObjDirEdit, FilePathSBtn));
  auto* note = new QLabel(
      Caption("選取檔案再按 [確定]，會移動選取的檔案至目的資料夾內，並清除此檔案在檔案管理員的管理資訊。"),
      this);
  note->setWordWrap(true);
  layout->addWidget(note);
  FileBakLabel = new QLabel(Caption("(本次操作是檔案管理員查詢檔的資料)"), this);
  FileBakLabel->setObjectName("FileBakLabel");
  FileBakLabel->setVisible(Global.QueryFileInUse);
  layout->addWidget(FileBakLabel);
  FileManagerDBGrid = RowGrid(this, rows_, true);
  layout->addWidget(FileManagerDBGrid, 1);
  auto* bottom = new QHBoxLayout;
  CountPanel = CountLabel(this);
  bottom->addWidget(CountPanel);
  bottom->addStretch();
  OKSBtn = CaptionButton(this, "OKSBtn", "確定(&O)", false);
  CancelSBtn = CaptionButton(this, "CancelSBtn", "離開(&X)", false);
  bottom->addWidget(OKSBtn);
  bottom->addWidget(CancelSBtn);
  layout->addLayout(bottom);
  PrepareForm(this);
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, [] { ShowHelpPage(1227); });
  connect(OKSBtn, &QPushButton::clicked, this, [this] { OKSBtnClick(); });
  connect(CancelSBtn, &QPushButton::clicked, this, &QDialog::reject);
  // The rows chosen in the file manager stay chosen here.
  for (const std::string& mark : chosen)
    if (rows_.BookmarkValid(mark)) {
      rows_.GotoBookmark(mark);
      FileManagerDBGrid->AddCurrentRow();
    }
  ShowCount();
}

void TMoveFileFrm::ShowCount() { ShowRowCount(CountPanel, rows_); }

void TMoveFileFrm::OKSBtnClick() {
  const std::vector<std::string> chosen = FileManagerDBGrid->SelectedRows();
  const std::string folder = CheckMoveTargetFolder(Big5FromQt(ObjDirEdit->text()), !chosen.empty());
  if (folder.empty()) return;
  ObjDirEdit->setText(QtFromBig5(folder));
  const DataSetEvents events = rows_.DetachEvents();
  const FolderMoveResult result = MoveFilesToFolderRegistry(rows_, chosen, folder);
  rows_.RestoreEvents(events);
  moved_ += result.Moved;
  FileManagerDBGrid->ClearSelectedRows();
  try {
    rows_.Close();
    rows_.Open();
  } catch (const DbError&) {
  }
  FileManagerDBGrid->DataChanged();
  ShowCount();
  if (const std::string report = FolderMoveReport(result); !report.empty())
    ShowMessageBox(report, mtWarning, mbOK);
}

TViewMoveFileFrm::TViewMoveFileFrm(QWidget* owner) : QDialog(owner), list_(std::make_unique<Query>()) {
  setObjectName("TViewMoveFileFrm");
  setWindowTitle(Caption("瀏覽移存檔案"));
  resize(900, 520);
  // The folder registries hold no query file: the list reads FileMgr.
  queryFileWas_ = Global.QueryFileInUse;
  Global.QueryFileInUse = false;
  auto* layout = new QVBoxLayout(this);
  QHBoxLayout* top =
      FolderPickLine(this, "瀏覽資料夾", Global.Settings.Text("MoveFileDir"), "SrcDirEdit", "FilePathSBtn",
                     "選擇資料夾", SrcDirEdit, FilePathSBtn, [this] { SrcDirEditExit(); });
  RereadBtn = CaptionButton(this, "RereadBtn", "補登(&R)", false);
  top->addWidget(RereadBtn);
  layout->addLayout(top);
  FileManagerDBGrid = RowGrid(this, *list_, false);
  layout->addWidget(FileManagerDBGrid, 1);
  auto* bottom = new QHBoxLayout;
  CountPanel = CountLabel(this);
  bottom->addWidget(CountPanel);
  bottom->addStretch();
  ExitBtn = CaptionButton(this, "CancelSBtn", "離開(&X)", false);
  bottom->addWidget(ExitBtn);
  layout->addLayout(bottom);
  auto* menu = new QMenu(this);
  menu->setObjectName("ViewMoveMenu");
  QAction* reread = menu->addAction(Caption("補登"));
  reread->setObjectName("ReareadMenuItem");
  QAction* refill = menu->addAction(Caption("填補檔案管理資訊"));
  refill->setObjectName("RereadFileMgrMenuItem");
  refill->setShortcut(QKeySequence("Ctrl+Alt+M"));
  addAction(refill);
  FileManagerDBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FileManagerDBGrid, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& at) { menu->popup(FileManagerDBGrid->viewport()->mapToGlobal(at)); });
  PrepareForm(this);
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, [] { ShowHelpPage(1227); });
  connect(SrcDirEdit, &QLineEdit::editingFinished, this, [this] { SrcDirEditExit(); });
  connect(RereadBtn, &QPushButton::clicked, this, [this] { RereadBtnClick(); });
  connect(reread, &QAction::triggered, this, [this] { RereadBtnClick(); });
  connect(refill, &QAction::triggered, this, [this] { RereadFileMgrMenuItemClick(); });
  connect(ExitBtn, &QPushButton::clicked, this, &QDialog::reject);
  ShowRowCount(CountPanel, *list_);
  if (!Global.Settings.Text("MoveFileDir").empty()) SrcDirEditExit();
}

TViewMoveFileFrm::~TViewMoveFileFrm() { Global.QueryFileInUse = queryFileWas_; }

DataSet& TViewMoveFileFrm::Rows() { return *list_; }

void TViewMoveFileFrm::OpenList() {
  try {
    list_->Close();
    list_->SetDatabaseName(folder_);
    list_->SetRequestLive(false);
    list_->SetSQL("Select * from `FileMgr`");
    list_->Open();
  } catch (const DbError&) {
  }
  FileManagerDBGrid->DataChanged();
  ShowRowCount(CountPanel, *list_);
}

void TViewMoveFileFrm::SrcDirEditExit() {
  const std::string typed = TrimmedEditText(SrcDirEdit);
  if (typed.empty()) return;
  const std::string folder = AddPathBackslash(typed);
  if (folder == folder_ && list_->Active()) return;
  SrcDirEdit->setText(QtFromBig5(folder));
  list_->Close();
  FileManagerDBGrid->DataChanged();
  ShowRowCount(CountPanel, *list_);
  if (!CheckBrowsedFolder(folder)) return;
  folder_ = folder;
  OpenList();
}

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
      button->setChecked(std::string(name) == choice);
      button->setEnabled(std::string(name) == choice);
    }
  form.exec();
  OpenList();
}

void TViewMoveFileFrm::RereadBtnClick() {
  const std::string typed = TrimmedEditText(SrcDirEdit);
  const std::string folder = typed.empty() ? std::string() : AddPathBackslash(typed);
  SrcDirEdit->setText(QtFromBig5(folder));
  if (!CheckRegisteredFolder(folder)) return;
  // A folder without its own registry gets one, so that its files are never
  // registered in another folder's.
  if (!EnsureFolderRegistry(folder)) return;
  folder_ = folder;
  RegisterFolderFiles(folder, folder);
  FillRowsFromFiles("Select * from `FileMgr` Where `Customer` is Null", "SelectAllRBtn");
}

void TViewMoveFileFrm::RereadFileMgrMenuItemClick() {
  if (folder_.empty() || !list_->Active()) return;
  FillRowsFromFiles("Select * from `FileMgr`", "AllRBtn");
}

}  // namespace vyr
