/*
 * Shows the registry of data files as a grid and runs the work users do on its rows: opening,
 * copying, deleting, printing, moving, mailing and exporting. The filter bar supplies the
 * conditions, RefreshFileList turns them into a fresh listing in list_, and the grid, the count
 * label, the navigator and the commands work on that one dataset. A command that touches rows
 * usually posts the row being edited first, and several take the dataset's event handlers off
 * while they work. The constructor builds controls, then the menu, then applies the query file
 * mode, since each step uses what the one before made. The first listing waits for the first show
 * event, and closing saves the column layout and the filter choices. The functions at the end open
 * the window and install the dialogs that other code reaches through hooks.
 */
#include "filemgr/ui/FileMgrQueryFrm.h"

#include "edi/etrade/ui/SearchCustomerFrm.h"
#include "exchange/import/ui/SetToSeaOrAirFrm.h"
#include "filemgr/tools/ui/QueryYearChooser.h"
#include "filemgr/ui/DeferredListingCount.h"
#include "filemgr/ui/FileManagerFrm.h"
#include "filemgr/ui/FileMgrCellDelegate.h"
#include "filemgr/ui/FileMgrFilterBar.h"
#include "formats/exchange/ExchangeImport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <set>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFileHooks.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/db/DatabaseErrors.h"
#include "common/db/SqlTexts.h"
#include "common/db/TableRoutines.h"
#include "common/declaration/IETypeCaptions.h"
#include "common/forms/DataSetHelpers.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/MKGridDelegate.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/messages/CustomsResponses.h"
#include "common/registry/Customers.h"
#include "common/registry/RegistryFilters.h"
#include "common/registry/RegistryRowLocation.h"
#include "common/registry/RowTools.h"
#include "common/search/SearchResults.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "common/ui/QtFolderDialog.h"
#include "editors/body/BodyToolHooks.h"
#include "filemgr/AdvanceCopySource.h"
#include "filemgr/CopyFiles.h"
#include "filemgr/DeleteFiles.h"
#include "filemgr/EDIStatusRefresh.h"
#include "filemgr/FieldCaptions.h"
#include "filemgr/FileMgrHooks.h"
#include "filemgr/FilterMemory.h"
#include "filemgr/NewFiles.h"
#include "filemgr/OpenFiles.h"
#include "filemgr/PrintFiles.h"
#include "filemgr/QueryFile.h"
#include "filemgr/RegistryRecord.h"
#include "filemgr/RegistryRowFromDBD.h"
#include "filemgr/RowEdits.h"
#include "filemgr/RowPosting.h"
#include "filemgr/reports/ui/PrintFileMgrFrm.h"
#include "filemgr/ui/SearchDataFileFrm.h"
#include "filemgr/ui/SetDateFrm.h"
#include "filemgr/ui/X601SplitCommand.h"
#include "platform/db/Catalogue.h"
#include "platform/db/DbError.h"
#include "platform/db/PagedStatement.h"
#include "platform/db/Query.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/system/Clock.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/render/QtComposerGraphics.h"
#include "print/dialogs/ui/DialogOutputs.h"
#include "print/dialogs/ui/PrintForm.h"
#include "print/preview/ui/AdjustViewForm.h"
#include "shell/colors/ui/ColorSamples.h"

namespace vyr {

using namespace literals;

// Controls are looked up by object name, and one that the form lacks is skipped, so its earlier
// remembered value stays. Texts are kept as Big5 and not as QString, which is why
// RestoreFileMgrFilters converts them back.
void SaveFileMgrFilters(const QWidget& form) {
  FileMgrFilterMemory& memory = RememberedFileMgrFilters();
  for (const char* name : kFileMgrFilterTextControls)
    if (const auto* edit = form.findChild<QLineEdit*>(name)) memory.Texts[name] = Big5FromQt(edit->text());
  for (const char* name : kFileMgrFilterCheckControls)
    if (const auto* box = form.findChild<QCheckBox*>(name)) memory.Checks[name] = box->isChecked();
  for (const char* name : kFileMgrFilterComboControls)
    if (const auto* combo = form.findChild<QComboBox*>(name)) memory.Combos[name] = combo->currentIndex();
  // The extra filter's field is remembered apart from the other combos, and only when one is
  // chosen: an index of -1 leaves the earlier value in place.
  if (const auto* field = form.findChild<QComboBox*>("ExtraFilterCBox"); field && field->currentIndex() >= 0)
    memory.SearchFieldIndex = field->currentIndex();
  // Set last, as the sign that the memory holds real values; until then RestoreFileMgrFilters
  // leaves a form untouched.
  memory.Saved = true;
}

// Writes the remembered values back into controls found by name, and does nothing before the first
// save. The extra filter's field index is not put back here.
void RestoreFileMgrFilters(QWidget& form) {
  const FileMgrFilterMemory& memory = RememberedFileMgrFilters();
  if (!memory.Saved) return;
  for (const auto& [name, text] : memory.Texts)
    if (auto* edit = form.findChild<QLineEdit*>(QString::fromStdString(name)))
      edit->setText(QtFromBig5(text));
  for (const auto& [name, on] : memory.Checks)
    if (auto* box = form.findChild<QCheckBox*>(QString::fromStdString(name))) box->setChecked(on);
  // A list that became shorter since (a customer or operator removed) keeps
  // its own choice rather than pointing past its end.
  for (const char* name : kFileMgrFilterComboControls) {
    // A saved index is used only if it lies inside the list as it is now. With 4 entries the
    // indexes 0 to 3 pass, while a saved 5 or a saved -1 leaves the combo as it stands.
    const auto it = memory.Combos.find(name);
    auto* combo = form.findChild<QComboBox*>(name);
    if (it != memory.Combos.end() && combo && it->second >= 0 && it->second < combo->count())
      combo->setCurrentIndex(it->second);
  }
}

// Lists through a Query on the main database. The other constructor takes the dataset ready made,
// so a form can list through a different kind.
TFileMgrQueryFrm::TFileMgrQueryFrm(int callMode, QWidget* owner)
    : TFileMgrQueryFrm(callMode, owner, std::make_unique<Query>(MainDatabaseName())) {}

// Takes ownership of the dataset before any control is built, because the grid delegate, the
// navigator and the menu handlers all refer to *list_. Nothing is read from the registry listing
// here; showEvent opens it.
TFileMgrQueryFrm::TFileMgrQueryFrm(int callMode, QWidget* owner, std::unique_ptr<DataSet> rows)
    : QDialog(owner), callMode_(callMode), list_(std::move(rows)) {
  setObjectName("TFileMgrQueryFrm");
  resize(1000, 600);
  Global.ShowDBErrors = true;
  // Later code passes this setting straight on as the sort field, so an empty value is replaced
  // once, before the first listing.
  if (Global.Settings.Text("GlobalSortFName").empty()) Global.Settings.Texts["GlobalSortFName"] = "Customer";
  // The layout is built in layers: the defaults, then the switches, then the columns kept on disk.
  // The path that comes back is where done() saves the layout again.
  columns_ = DefaultFileMgrColumns();
  ApplyFileMgrColumnSwitches(columns_, true);
  userLayoutPath_ = LoadGridColumns(columns_, Global.IEType, "FileMgr0.FLE", "FileMgr.FLE");
  BuildControls();
  BuildMenu();
  ApplyQueryFileMode();
  // Each opening starts from the default date ranges and the remembered
  // customer, operator and status choices; the other values typed in the
  // last window are kept for the tool lists only.
  filterBar_->ShowInitialDateRanges();
  AttachQueryEvents();
}

// For forms whose dataset is a Query. Over any other DataSet the reference cast throws
// std::bad_cast, so code shared with such a form should use list_ instead.
Query& TFileMgrQueryFrm::FileManagerQuery() { return dynamic_cast<Query&>(*list_); }

// Members such as list_ are destroyed before the QDialog base deletes its child widgets. The grid
// therefore has to let go of the dataset here, or it would hold a dangling pointer while it is
// torn down. The handlers come off as well, because they capture this form.
TFileMgrQueryFrm::~TFileMgrQueryFrm() {
  filterBar_->Detach();
  if (FileManagerDBGrid) FileManagerDBGrid->SetDataSet(nullptr);
  list_->DetachEvents();
}

// Creates every control the later steps look for, including those BuildMenu and ApplyQueryFileMode
// find by object name. Widgets start with this form as parent and move to their panel when a
// layout takes them.
void TFileMgrQueryFrm::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  filterBar_ = new TFileMgrFilterBar(this, true);
  filterBar_->NumbersByMode = false;
  // The callbacks differ in weight. OnFilterChanged also marks the filter as changed, which lets
  // the refresh read the release state; OnListAgain only lists again. BeforeChange posts the row
  // in edit before the filter takes the listing away from it.
  filterBar_->OnFilterChanged = [this] { FilterChangedRefresh(); };
  filterBar_->OnListAgain = [this] { RefreshFileList(); };
  filterBar_->BeforeChange = [this] { PostAndCheckCurrentFile(); };
  // The commands read and set the filter controls by their own names.
  TFileMgrFilterBar& bar = *filterBar_;
  // These members are second pointers to controls the filter bar made, not copies. RefreshFileList
  // resets the panel through them.
  OnlyOKDateCBox = bar.OnlyOKDateCBox, NotOKDateCBox = bar.NotOKDateCBox, SendEDICBox = bar.SendEDICBox;
  UnsendEDICBox = bar.UnsendEDICBox, EDIReleaseCBox = bar.EDIReleaseCBox,
  EDIUnreleaseCBox = bar.EDIUnreleaseCBox;
  CustomerCBox = bar.CustomerCBox, OPNameCBox = bar.OPNameCBox, IETypeCBox = bar.IETypeCBox;
  layout->addWidget(filterBar_);
  SelectFileBakPanel = new QueryYearChooser(this);
  SelectFileBakPanel->OnConfirm = [this](const std::string& table) { ConfirmQueryYear(table); };
  layout->addWidget(SelectFileBakPanel);
  // The tools sit in the bottom row, beside the count, so that the filter
  // panel fits a screen 1366 pixels wide.
  auto* speed = new QHBoxLayout;
  // The button is taken as a reference to the pointer, so each call fills the form's own member.
  // The speed layout has no widget yet; it is set on toolSide further down, once the navigator
  // exists to join it.
  const auto speedButton = [&](QToolButton*& button, const char* name, QStyle::StandardPixmap icon,
                               const char* hint) {
    button = new QToolButton(this);
    button->setObjectName(name);
    button->setIcon(style()->standardIcon(icon));
    button->setToolTip(Caption(hint));
    speed->addWidget(button);
  };
  speedButton(WinOpenSBtn, "WinOpenSBtn", QStyle::SP_DialogOpenButton, "使用 [開啟舊檔對話盒] (Z)");
  speedButton(PrintSBtn, "PrintSBtn", QStyle::SP_FileDialogDetailedView, "列印文件管理報表 (P)");
  speedButton(EditSBtn, "EditSBtn", QStyle::SP_FileDialogInfoView, "管理資訊維護 (E)");
  speedButton(SelectAllSBtn, "SelectAllSBtn", QStyle::SP_DialogApplyButton, "全選");
  speedButton(EMailSBtn, "EMailSBtn", QStyle::SP_DriveNetIcon, "將選定的 DBD 檔 EMail 或上載至FTP");
  // Call mode 1 picks a secondary file and mode 2 picks files for a caller. In both, opening
  // through the dialog would leave the purpose of the window, so the tool is disabled.
  const bool choosing = callMode_ == 1 || callMode_ == 2;
  WinOpenSBtn->setEnabled(!choosing);
  connect(WinOpenSBtn, &QToolButton::clicked, this, [this] { OpenThroughDialog(); });
  auto* winOpenKey = new QShortcut(QKeySequence("Alt+Z"), this);
  winOpenKey->setObjectName("WinOpenKey");
  // The key goes through the button's click and not straight to OpenThroughDialog. Qt ignores
  // click() on a disabled button, so the key goes dead together with the button in the choosing
  // modes.
  connect(winOpenKey, &QShortcut::activated, WinOpenSBtn, &QToolButton::click);
  connect(SelectAllSBtn, &QToolButton::clicked, this, [this] { SelectAllRows(); });
  connect(EMailSBtn, &QToolButton::clicked, this, [this] { MailSelectedFiles(); });
  connect(PrintSBtn, &QToolButton::clicked, this, [this] {
    // The edit is posted first so that the report, which reads the database through a Query of its
    // own, sees it. The listing's cursor is not moved by the report's query.
    PostAndCheckCurrentFile();
    Query rows(MainDatabaseName());
    PrepareReportRows(rows, FileManagerDBGrid->SelectedRows());
    // The grid stays disabled for as long as the report window is open, so the listing cannot be
    // edited behind it.
    FileManagerDBGrid->setEnabled(false);
    OpenRegistryReports(this, rows, Global.Settings.Text("GlobalSortFName"));
    FileManagerDBGrid->setEnabled(true);
  });
  connect(EditSBtn, &QToolButton::clicked, this, [this] { EditRegistryRows(); });
  auto* editKey = new QShortcut(QKeySequence("Alt+E"), this);
  editKey->setObjectName("EditKey");
  connect(editKey, &QShortcut::activated, EditSBtn, &QToolButton::click);

  FileManagerDBGrid = new TMKGrid(this);
  FileManagerDBGrid->setObjectName("FileManagerDBGrid");
  FileManagerDBGrid->MultiSelect = true;
  TMKGridModel* model = FileManagerDBGrid->GridModel();
  // The grid asks the form for cell text, row locks and storing; these lambdas pass the questions
  // on to the registry routines together with the current dataset. They capture this form, so the
  // grid must not outlive it.
  model->ShownText = [this](int row, const std::string& field, std::string& text) {
    return FileMgrShownText(*list_, row, field, text);
  };
  model->RowReadOnly = [this](int row) { return IsFileMgrRowLocked(*list_, row); };
  model->StoreText = [this](Field& field, const std::string& text) {
    // The table window says so when a typed date does not read; the date
    // stays as it was in either window.
    static const std::set<std::string> dates = {"CreateDate", "AppDate",    "OKDate",
                                                "IEDate",     "ImportDate", "SendDate"};
    // Only a non-blank text in one of the listed date fields can bring up the message.
    // StoreFileMgrCellText gets the untrimmed text in each case and decides what is written, so
    // the message is extra and does not stop the store.
    TDateTime date = 0;
    if (tableWording_ && dates.count(field.FieldName()) && !Trim(text).empty() &&
        !ParseDateText(Trim(text), date))
      ShowMessageBox(Trim(text) + " 日期錯誤 !"_b5, mtWarning, mbOK);
    return StoreFileMgrCellText(field, text, *list_);
  };
  FileManagerDBGrid->setItemDelegate(new FileMgrCellDelegate(FileManagerDBGrid, *list_));
  FileManagerDBGrid->OnEditButtonClick = [this](int column) { GridEllipsisClick(column); };
  FileManagerDBGrid->OnPostError = [this](const DbError& error) {
    // A row the check refused was explained by the check.
    if (!error.IsEngineError()) return true;
    // The action starts as Fail, and the key violation handler may change it. Only a change to
    // Abort makes the answer true, the same answer a row refused by BeforePost gets above. Any
    // other outcome returns false to the grid.
    DataAction action = DataAction::Fail;
    HandleKeyViolationError(*list_, error, action, ExistingFileMgrRowText(*list_));
    return action == DataAction::Abort;
  };
  InstallSortTitleColors(FileManagerDBGrid);
  // Holds a count that is put off until the first rows are on the screen and hands the result to
  // TakeRowCount. Code that needs the number sooner calls RowCount(), which runs the waiting count
  // at once.
  deferredCount_ = new DeferredListingCount(*FileManagerDBGrid, [this](int count) { TakeRowCount(count); });
  layout->addWidget(FileManagerDBGrid, 1);
  // The navigator moves through the listing, saves or drops a row's edit,
  // adds existing files (outside the query file) and deletes a row's
  // registry information (with the right to delete); the grid asks first.
  std::vector<NavigatorAction> moves = StandardNavigatorActions(*list_);
  // The standard insert would start an empty row, which the AfterInsert handler cancels at once.
  // Here the button registers files that exist and then reopens the listing, keeping the row.
  ReplaceNavigatorAction(moves, "Insert", [this] {
    AddExistingFiles();
    ReopenKeepingRow();
  });
  ReplaceNavigatorAction(moves, "Delete", [this] { DeleteRegistryRow(); });
  // Post is passed on only while a row is in edit or insert, so a click on an unchanged row does
  // nothing.
  ReplaceNavigatorAction(moves, "Post", [this] {
    if (list_->State() == DataSetState::Edit || list_->State() == DataSetState::Insert) list_->Post();
  });
  ReplaceNavigatorAction(moves, "Cancel", [this] { list_->Cancel(); });
  FileManagerNavigator = NavigatorBar(this, "FileManagerNavigator", *list_, FileManagerDBGrid, moves);
  for (const auto& [name, hint] :
       {std::pair{"NavFirst", "第一筆"}, std::pair{"NavPrior", "上一筆"}, std::pair{"NavNext", "下一筆"},
        std::pair{"NavLast", "至尾筆"}, std::pair{"NavInsert", "增加檔案"},
        std::pair{"NavDelete", "刪除管理資訊"}, std::pair{"NavPost", "存檔"}, std::pair{"NavCancel", "取消"}})
    if (auto* button = FileManagerNavigator->findChild<QToolButton*>(name)) button->setToolTip(Caption(hint));
  // Without the right to delete, the navigator's delete button is hidden, while the file delete
  // button further down stays visible but disabled.
  if (auto* remove = FileManagerNavigator->findChild<QToolButton*>("NavDelete"))
    remove->setVisible(Global.CanDelete || Global.Supervisor);
  auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
  helpKey->setObjectName("HelpKey");
  connect(helpKey, &QShortcut::activated, this, [] { ShowHelpPage(1220); });
  // The header reports a position among the shown columns, which users can hide and reorder, so
  // the field name is taken from the grid's present columns and not from columns_. The range check
  // covers a click when no column matches.
  connect(FileManagerDBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    const auto& shown = FileManagerDBGrid->Columns();
    if (section >= 0 && section < static_cast<int>(shown.size()))
      SortByTitle(shown[static_cast<std::size_t>(section)].FieldName);
  });
  // A double click follows the call mode: 0 and 3 open the file, 1 takes it as the secondary file,
  // and 2 does nothing because the choice is confirmed with the OK button.
  connect(FileManagerDBGrid, &QAbstractItemView::doubleClicked, this, [this] {
    if (callMode_ == 0 || callMode_ == 3) OpenCurrentFile();
    if (callMode_ == 1) TakeAsSecondaryFile();
  });

  // The count sits in the middle of the bottom row at any width: the tools
  // on its left and the buttons on its right take equal shares of the rest.
  auto* mainPanel = new QWidget(this);
  mainPanel->setObjectName("MainPanel");
  auto* bottom = new QHBoxLayout(mainPanel);
  bottom->setContentsMargins(0, 0, 0, 0);
  auto* toolSide = new QWidget(mainPanel);
  speed->setContentsMargins(0, 0, 0, 0);
  speed->addWidget(FileManagerNavigator);
  speed->addStretch();
  toolSide->setLayout(speed);
  CountPanel = new QLabel(mainPanel);
  CountPanel->setObjectName("CountPanel");
  CountPanel->setAlignment(Qt::AlignCenter);
  auto* buttonSide = new QWidget(mainPanel);
  auto* buttons = new QHBoxLayout(buttonSide);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addStretch();
  // Equal stretch on both sides and none on the label is what centres the count. Leaving spacing
  // aside, a row of 1000 pixels with a label of 100 gives each side 450, as long as neither side
  // needs more for its buttons.
  bottom->addWidget(toolSide, 1);
  bottom->addWidget(CountPanel);
  bottom->addWidget(buttonSide, 1);
  // The letter after & is the button's Alt key. BuildMenu shows the same key beside the matching
  // entry, so a changed letter has to be changed in both places.
  OpenBBtn = CaptionButton(this, "OpenBBtn", "開啟舊檔&O");
  NewBBtn = CaptionButton(this, "NewBBtn", "開啟新檔&N");
  CopyBBtn = CaptionButton(this, "CopyBBtn", "拷貝檔案&C");
  DeleteBBtn = CaptionButton(this, "DeleteBBtn", "刪除檔案&D");
  PrintBBtn = CaptionButton(this, "PrintBBtn", "列印 &R");
  Open2ndBBtn = CaptionButton(this, "Open2ndBBtn", "開啟副檔 &2");
  OkBBtn = CaptionButton(this, "OkBBtn", "確  定 &O");
  SelectAllBtn = CaptionButton(this, "SelectAllBtn", "全 選 &L");
  ExitBBtn = CaptionButton(this, "ExitBBtn", "離開 &X");
  MergeBBtn = CaptionButton(this, "MergeBBtn", "合併檔案&M");
  // On a screen wider than 800 pixels the seven main buttons take one
  // width and their spaced captions.
  if (const QScreen* screen = QApplication::primaryScreen(); screen && screen->geometry().width() > 800) {
    // These captions differ from the ones above only in spacing, so the Alt keys stay the same.
    // Buttons left out of this list keep their natural width.
    const std::pair<QPushButton*, const char*> wide[] = {
        {OpenBBtn, "開啟舊檔 &O"},  {NewBBtn, "開啟新檔 &N"},    {CopyBBtn, "拷貝檔案 &C"},
        {MergeBBtn, "合併檔案 &M"}, {DeleteBBtn, "刪除檔案 &D"}, {PrintBBtn, " 列  印 &R "},
        {ExitBBtn, " 離  開 &X "}};
    for (const auto& [button, caption] : wide) {
      button->setText(Caption(caption));
      button->setFixedWidth(88);
    }
  }
  OpenBBtn->setToolTip(Caption("開啟游標所在的資料檔"));
  NewBBtn->setToolTip(Caption("建立一個新資料檔"));
  CopyBBtn->setToolTip(Caption("拷貝已存在的檔案成一個新檔"));
  MergeBBtn->setToolTip(Caption("合併已存在的檔案成一個新檔"));
  DeleteBBtn->setToolTip(Caption("將複選資料檔從硬碟中刪除"));
  PrintBBtn->setToolTip(Caption("可以用複選檔案的方式列印資料"));
  OkBBtn->setToolTip(Caption("可以用複選檔案的方式匯出資料"));
  // Shown while files are added: a click takes effect between two files.
  StopBtn = CaptionButton(this, "StopBtn", "要中止執行，請按此按鈕。", false);
  StopBtn->hide();
  // The order of this list is the order on the row from left to right. Hidden buttons take no
  // room, so one row serves every call mode.
  for (QPushButton* button : {OpenBBtn, Open2ndBBtn, NewBBtn, CopyBBtn, MergeBBtn, DeleteBBtn, PrintBBtn,
                              OkBBtn, SelectAllBtn, ExitBBtn, StopBtn})
    buttons->addWidget(button);
  // The click only raises a flag and interrupts nothing by itself; the work in progress has to
  // look at it.
  connect(StopBtn, &QPushButton::clicked, this, [this] { stopRequested_ = true; });
  layout->addWidget(mainPanel);
  const bool picking = callMode_ == 1 || callMode_ == 2;
  for (QPushButton* button : {OpenBBtn, NewBBtn, CopyBBtn, MergeBBtn, DeleteBBtn, PrintBBtn})
    button->setVisible(!picking);
  Open2ndBBtn->setVisible(callMode_ == 1);
  OkBBtn->setVisible(callMode_ == 2);
  SelectAllBtn->setVisible(callMode_ == 2);
  DeleteBBtn->setEnabled(Global.CanDelete || Global.Supervisor);
  connect(OpenBBtn, &QPushButton::clicked, this, [this] { OpenCurrentFile(); });
  connect(Open2ndBBtn, &QPushButton::clicked, this, [this] { TakeAsSecondaryFile(); });
  connect(NewBBtn, &QPushButton::clicked, this, [this] { StartNewFile(); });
  // The button follows the UseAdvanceCopy setting, while the two copy entries in the menu each fix
  // the kind of copy.
  connect(CopyBBtn, &QPushButton::clicked, this, [this] { CopyFile(Global.Settings.On("UseAdvanceCopy")); });
  connect(DeleteBBtn, &QPushButton::clicked, this, [this] { DeleteDataFiles(); });
  connect(MergeBBtn, &QPushButton::clicked, this, [this] { MergeFiles(); });
  connect(PrintBBtn, &QPushButton::clicked, this, [this] { PrintSelectedFiles(); });
  connect(OkBBtn, &QPushButton::clicked, this, [this] { OKSBtnClick(); });
  connect(SelectAllBtn, &QPushButton::clicked, this, [this] { SelectAllRows(); });
  // The row in edit is posted before closing. reject() leads to done(), which can still keep the
  // window open.
  connect(ExitBBtn, &QPushButton::clicked, this, [this] {
    PostAndCheckCurrentFile();
    reject();
  });
}

// Builds the popup menu with its submenus and keys. It needs the finished grid and filter panel,
// and ApplyQueryFileMode needs the actions stored here, so it runs between the two.
void TFileMgrQueryFrm::BuildMenu() {
  popupMenu_ = new QMenu(this);
  popupMenu_->setObjectName("PopupMenu");
  // A key that a button of the window carries as its accelerator stays the
  // button's; the menu shows it. Every other key works anywhere in the
  // window.
  const auto item = [this](QMenu* menu, const char* name, const char* caption, auto handler,
                           const char* key = nullptr, bool buttonKey = false) {
    // Each action gets an object name because UseTableWording, for one, finds entries by name. The
    // handlers take no argument; Qt drops the checked flag that triggered carries.
    QAction* action = menu->addAction(Caption(caption));
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, handler);
    if (key) {
      action->setShortcut(QKeySequence(key));
      // An action that sits only in a popup menu does not react to its key while the menu is
      // closed; adding it to the window makes the key work. A key that a button already owns is
      // left out, as Qt treats a key with two owners as ambiguous.
      if (!buttonKey) addAction(action);
    }
    return action;
  };
  // A command whose work is not part of this program yet: in its place,
  // shown disabled.
  const auto unbuilt = [&item](QMenu* menu, const char* name, const char* caption,
                               const char* key = nullptr) {
    QAction* action = item(
        menu, name, caption, [] {}, key);
    action->setEnabled(false);
    return action;
  };
  const bool picking = callMode_ == 1 || callMode_ == 2;
  item(
      popupMenu_, "OpenFileItem", "開啟舊檔", [this] { OpenCurrentFile(); }, "Alt+O", true);
  item(
      popupMenu_, "Open2ndItem", "開啟副檔", [this] { TakeAsSecondaryFile(); }, "Alt+2", true)
      ->setVisible(callMode_ == 1);
  // The pointer is kept because ApplyQueryFileMode turns this entry off while the query file is
  // shown, together with the button and the entry for adding files.
  newFileAction_ = item(
      popupMenu_, "NewFileItem", "開啟新檔", [this] { StartNewFile(); }, "Alt+N", true);
  addFilesAction_ = item(
      popupMenu_, "AddFilesItem", "增加檔案", [this] { AddExistingFiles(); }, "Alt+A");
  item(popupMenu_, "OpenDialogItem", "使用 [開啟舊檔對話盒]", [this] {
    OpenThroughDialog();
  })->setVisible(!picking);
  QMenu* copy = popupMenu_->addMenu(Caption("拷貝檔案"));
  copy->setObjectName("CopyMenu");
  copy->setToolTipsVisible(true);
  item(
      copy, "CopyFileItem", "拷貝檔案", [this] { CopyFile(false); }, "Alt+C", true)
      ->setToolTip(Caption("只作單純的檔案拷貝動作"));
  item(
      copy, "AdvanceCopyItem", "進階拷貝檔案", [this] { CopyFile(true); }, "Ctrl+Alt+C");
  item(
      copy, "MultiCopyItem", "拷貝成多檔", [this] { MultiCopyFile(); }, "Alt+P");
  x601Action_ = item(copy, "X601BatchItem", "X601 批次處理", [this] {
    // The batch starts only if the row in edit could be posted; a refused row ends the command
    // here and stays in front of the user.
    if (!PostAndCheckCurrentFile()) return;
    X601SplitMenuItemClick(*list_, this);
    ReopenKeepingRow();
  });
  item(
      popupMenu_, "MergeFileItem", "合併檔案", [this] { MergeFiles(); }, "Alt+M", true);
  item(
      popupMenu_, "DeleteFileItem", "刪除檔案", [this] { DeleteDataFiles(); }, "Alt+D", true)
      ->setVisible(Global.CanDelete || Global.Supervisor);
  item(popupMenu_, "DeleteRowItem", "刪除管理資訊", [this] {
    DeleteRegistryRow();
  })->setVisible(!picking && (Global.CanDelete || Global.Supervisor));
  printAction_ = item(
      popupMenu_, "PrintItem", "列印", [this] { PrintSelectedFiles(); }, "Alt+R", true);
  item(
      popupMenu_, "BatchPrintItem", "批次列印",
      [this] {
        // The selection is copied before the work starts. With the handlers detached, cursor moves
        // made on the listing during the printing neither replace the row snapshot nor set off the
        // post checks. RestoreEvents has to follow, or later edits would go unchecked.
        PostAndCheckCurrentFile();
        std::vector<std::string> selected = FileManagerDBGrid->SelectedRows();
        const DataSetEvents events = list_->DetachEvents();
        BatchPrintSelectedFiles(*list_, selected);
        list_->RestoreEvents(events);
      },
      "Ctrl+Alt+R");
  item(popupMenu_, "MoveYearMonthItem", "按年月分至不同資料夾", [this] { MoveToYearMonth(); });
  QMenu* queryFile = popupMenu_->addMenu(Caption("查詢檔管理"));
  queryFile->setObjectName("QueryFileMenu");
  queryFileAction_ = item(
      queryFile, "QueryFileItem", "切換至查詢檔", [this] { ToggleQueryFile(); }, "Alt+B");
  // A click flips the tick by itself, but ApplyQueryFileMode sets it again from
  // Global.QueryFileInUse, so the tick shows the mode really in force.
  queryFileAction_->setCheckable(true);
  otherYearAction_ =
      item(queryFile, "OtherYearItem", "切換至其他年度查詢檔", [this] { ChooseOtherQueryYear(); });
  // The two flags of MoveRows are the direction and the extent: the first is true toward the query
  // file and false back to the file manager, the second is true for all rows. The four entries
  // cover the four combinations.
  moveToAction_ = item(
      queryFile, "MoveToQueryItem", "移至查詢檔", [this] { MoveRows(true, false); }, "Ctrl+Alt+B");
  moveAllToAction_ = item(
      queryFile, "MoveAllToQueryItem", "全部移至查詢檔", [this] { MoveRows(true, true); }, "Ctrl+Alt+V");
  moveBackAction_ = item(
      queryFile, "MoveBackItem", "移回至檔案管理員", [this] { MoveRows(false, false); }, "Shift+Alt+B");
  moveAllBackAction_ = item(
      queryFile, "MoveAllBackItem", "全部移回至檔案管理員", [this] { MoveRows(false, true); }, "Shift+Alt+V");
  splitFileBakAction_ =
      item(queryFile, "SplitFileBakItem", "分隔FileBak至查詢年檔", [this] { SplitFileBak(); });
  QMenu* store = popupMenu_->addMenu(Caption("移存檔案"));
  store->setObjectName("StoreMenu");
  item(
      store, "MoveFileItem", "移存檔案", [this] { MoveFilesToFolder(); }, "Ctrl+M");
  item(
      store, "ViewMoveFileItem", "瀏覽移存檔案", [this] { ViewMovedFiles(); }, "Ctrl+Shift+M");
  item(store, "CopyToFolderItem", "拷貝檔案", [this] { CopyFilesToFolder(); });
  QMenu* okDate = popupMenu_->addMenu(Caption("設定結案日"));
  okDate->setObjectName("OKDateMenu");
  okDate->setToolTipsVisible(true);
  item(
      okDate, "SingleOKDateItem", "單檔 設定結案日", [this] { SetSingleOKDate(); }, "Ctrl+O");
  item(
      okDate, "MultiOKDateItem", "多檔 設定結案日 / 刪除", [this] { AdvanceSetOKDate(); }, "Ctrl+Alt+O")
      ->setToolTip(Caption("多檔 設定/清除結案日 或 刪除管理資訊"));
  // Sending goes through the main window's own commands.
  unbuilt(popupMenu_, "SendEDIItem", "傳送 EDI 通關資料", "F5")->setVisible(false);
  item(
      popupMenu_, "SendETradeItem", "傳送 eTrade 簽審資料", [this] { SendETradeOfRow(); }, "F8");
  // Shown only where the database has the EMailFTP table. UseTableWording decides again with a
  // stricter test.
  item(
      popupMenu_, "EMailFTPItem", "郵寄EMail / 上載至FTP", [this] { MailSelectedFiles(); }, "Ctrl+Alt+F")
      ->setVisible(DbTableExists("EMailFTP"));
  item(
      popupMenu_, "AdvanceDataCopyItem", "進階資料檔拷貝",
      [this] {
        // The source's own checks say why an empty listing or a missing
        // file stops the copy.
        PostAndCheckCurrentFile();
        // An empty source path means there is nothing to copy, and the command ends before the
        // grid is disabled.
        AdvanceDataCopyDialog dialog;
        dialog.SourceFile = AdvanceCopySourceOfRow(*list_);
        if (dialog.SourceFile.empty()) return;
        // The listing stays dimmed while the copy window runs.
        FileManagerDBGrid->setEnabled(false);
        ShowAdvanceDataCopyDialog(dialog);
        FileManagerDBGrid->setEnabled(true);
      },
      "Ctrl+D");
  item(
      popupMenu_, "SearchFilesItem", "搜尋資料檔", [this] { SearchAndOpen(); }, "Ctrl+S");
  // Whether this entry is visible is settled in showEvent, after the search for the folder of
  // replies.
  fetchEDIAction_ = item(
      popupMenu_, "GetEDIDataItem", "讀取 EDI 通關資訊", [this] { ReadEDIStatus(); }, "Alt+I");

  QMenu* tools = popupMenu_->addMenu(Caption("其他工具..."));
  tools->setObjectName("ToolsMenu");
  item(
      tools, "EditFileMgrItem", "管理資訊維護", [this] { EditRegistryRows(); }, "Ctrl+E");
  unbuilt(tools, "DataFileMaintainItem", "資料檔維護")->setVisible(false);
  item(
      tools, "ChangeFilePathItem", "更改資料檔資料夾", [this] { ChangeFilePath(); }, "Ctrl+Alt+U");
  item(
      tools, "LoadMgrItem", "填補檔案管理資訊", [this] { LoadFileMgrData(); }, "Ctrl+Alt+M");
  item(
      tools, "HideColumnItem", "隱藏欄位", [this] { HideCurrentColumn(); }, "Ctrl+H");
  item(tools, "DefaultColumnsItem", "回復預設的顯示欄位順序", [this] { RestoreDefaultColumns(); });
  item(tools, "ChangeOPNameItem", "批次更改經辦人員", [this] { ChangeOperatorOfRows(); });
  unbuilt(tools, "BatchChangeDateItem", "批次更改主提單號")->setVisible(false);
  item(tools, "SeaAirItem", "設定為海運或空運", [this] {
    SetSelectedSeaAir();
  })->setVisible(Global.FileMgrHas.SeaAir);
  unbuilt(tools, "NirvexExportItem", "匯出資料至MSSQL(Nirvex)")
      ->setVisible(Global.Settings.On("NirvexExportDBase"));
  unbuilt(tools, "ExportDBaseItem", "匯出通關資料至資料庫", "Ctrl+Alt+D")->setVisible(false);
  item(
      tools, "ExportXMLItem", "匯出 VYRXML 檔", [this] { ExportSelectedAsExchange(true); }, "Ctrl+Alt+X");
  item(
      tools, "ExportTextItem", "匯出 VYRText 檔", [this] { ExportSelectedAsExchange(false); }, "Ctrl+Alt+T");
  item(
      tools, "BatchExportItem", "批次匯出資料檔", [this] { ExportSelectedFiles(); }, "Ctrl+Alt+E");
  // One caption per firm switch, the later one winning.
  const char* tarnix = nullptr;
  // The loop runs to its end, so with the first and third switches both on the third caption
  // stands. With none on, tarnix stays null: the fallback text then only gives the hidden entry a
  // caption.
  for (const auto& [key, caption] : {std::pair{"IsFaymor", "批次匯出Faymor(Tarnix)資料"},
                                     std::pair{"IsOstrel", "批次匯出Ostrel(Tarnix)資料"},
                                     std::pair{"IsGrendal", "批次匯出Grendal(Tarnix)資料"}})
    if (Global.Settings.On(key)) tarnix = caption;
  unbuilt(tools, "TarnixExportItem", tarnix ? tarnix : "批次匯出Ostrel(Tarnix)資料")
      ->setVisible(tarnix != nullptr);
  item(tools, "FixAppTypeItem", "修正報單類別", [this] {
    // The listing is closed while the correction runs and is built anew afterwards. The count
    // label doubles as the progress display meanwhile; ShowFileCount overwrites it once the
    // refresh is through.
    list_->Close();
    FixAppTypeFromEDIBase([this](const std::string& progress) { CountPanel->setText(QtFromBig5(progress)); });
    RefreshFileList();
  });
  item(tools, "SumTotalItem", "批次加總", [this] { SumTotalSelectedFiles(); });
  item(tools, "ItemPackingNoItem", "填補報單及裝箱單的項次", [this] {
    // The same pattern as batch printing: post, detach the handlers, work on the chosen rows,
    // restore. The listing is then reopened so that the grid shows what was written.
    PostAndCheckCurrentFile();
    const DataSetEvents events = list_->DetachEvents();
    UpdateSelectedItemPackingNo(*list_, FileManagerDBGrid->SelectedRows());
    list_->RestoreEvents(events);
    ReopenKeepingRow();
  })->setVisible(Global.FileMgrHas.ItemNo || Global.FileMgrHas.PAKGNo);
  unbuilt(tools, "TUNAFishItem", "產生 TUNAFish 報單")->setVisible(Global.Settings.On("TUNAFish"));
  item(tools, "ClearReadOnlyItem", "設定檔案屬性為可讀寫", [this] {
    if (PostAndCheckCurrentFile()) ClearDBDReadOnly(*list_);
  });
  unbuilt(tools, "ImportGoodsItem", "匯入料號審核稅則資料")->setVisible(false);
  item(tools, "CopyToEDIBaseItem", "拷貝訊息至 EDIBase", [this] {
    // Opening the menu marks the row under the cursor, so a single mark may be no more than that;
    // it is dropped after the copy. Several marks are kept for a further command.
    const std::vector<std::string> marks = SelectedOrCurrent();
    CopySelectedRowsToEDIBase(*list_, marks);
    if (marks.size() == 1) FileManagerDBGrid->ClearSelectedRows();
  })->setVisible(TableHasField("EDIBase", "IsOut"));
  unbuilt(tools, "BodyFieldStatsItem", "統計用到的表身欄位")->setVisible(false);
  item(tools, "ChangeFieldItem", "更改欄位資料", [this] { ChangeFieldData(); });
  unbuilt(tools, "ClearExpressMarkItem", "清除快遞特殊註記<E10989>")->setVisible(false);
  item(popupMenu_, "SelectAllItem", "全選", [this] { SelectAllRows(); });

  // The menu opens over the window and its panels, and over the grid
  // except when files are only being chosen.
  const auto popupAt = [this](QWidget* widget) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this,
            [this, widget](const QPoint& at) { popupMenu_->popup(widget->mapToGlobal(at)); });
  };
  popupAt(this);
  if (auto* top = findChild<QWidget*>("TopPanel")) popupAt(top);
  if (!picking) {
    // For scroll areas such as the grid, Qt gives the position in viewport coordinates. Mapping it
    // from the grid itself would put the menu off by the height of the column titles, hence a
    // separate connection in place of popupAt.
    FileManagerDBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FileManagerDBGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupMenu_->popup(FileManagerDBGrid->viewport()->mapToGlobal(at)); });
  }
  // Opening the menu adds the current row to the chosen ones, so that its
  // commands take at least the row under the cursor.
  connect(popupMenu_, &QMenu::aboutToShow, this, [this] {
    // An empty or closed listing has no current row to add. Where another row was already chosen,
    // this step makes two, so the print entries are worked out again right after it.
    if (list_->Active() && !list_->IsEmpty()) FileManagerDBGrid->AddCurrentRow();
    UpdatePrintEntries();
  });
  // The print entries depend on how many rows are chosen, and they are brought up to date whenever
  // the grid's model reports changed data or a reset.
  connect(FileManagerDBGrid->GridModel(), &QAbstractItemModel::dataChanged, this,
          [this] { UpdatePrintEntries(); });
  connect(FileManagerDBGrid->GridModel(), &QAbstractItemModel::modelReset, this,
          [this] { UpdatePrintEntries(); });
}

// Keeps the print button and the print entry in step. With no row or one row chosen both are
// enabled; with two or more they depend on whether the BatchPrintForms hook is installed.
void TFileMgrQueryFrm::UpdatePrintEntries() {
  // Several files at once print through the batch-print dialog; without it
  // only one file at a time can be printed.
  const bool enabled = FileManagerDBGrid->SelectedRows().size() <= 1 ||
                       static_cast<bool>(InstalledFileMgrHooks().BatchPrintForms);
  printAction_->setEnabled(enabled);
  PrintBBtn->setEnabled(enabled);
}

// Writes the chosen transport mode into the selected rows, or into all of them if the dialog says
// so. An empty answer from the dialog leaves rows and selection as they were.
void TFileMgrQueryFrm::SetSelectedSeaAir() {
  PostAndCheckCurrentFile();
  if (!list_->Active()) return;
  const std::optional<SeaAirChoice> choice = ChooseSeaOrAir(this, !FileManagerDBGrid->SelectedRows().empty());
  if (!choice) return;
  // Widening the selection first lets one call below serve both cases.
  if (choice->AllRows) FileManagerDBGrid->SelectAllRows();
  // The form's checks on posting are meant for edits in the grid. They are off for the bulk write
  // and come back before the listing is reopened, since an edit made later relies on them.
  const DataSetEvents events = list_->DetachEvents();
  const int written = SetRowsSeaAir(*list_, FileManagerDBGrid->SelectedRows(), std::string(1, choice->Mode));
  list_->RestoreEvents(events);
  // With nothing written, the reopening is saved and the rows already read stay valid.
  if (written > 0) ReopenKeepingRow();
  // The rows the command wrote do not stay chosen.
  FileManagerDBGrid->ClearSelectedRows();
  FileManagerDBGrid->DataChanged();
}

// Sets buttons, menu entries and title from Global.QueryFileInUse and reads no rows, so a caller
// that switches the mode has to refresh the listing itself. The buttons and actions must exist by
// now.
void TFileMgrQueryFrm::ApplyQueryFileMode() {
  const bool archive = Global.QueryFileInUse;
  queryFileAction_->setChecked(archive);
  queryFileAction_->setText(Caption(archive ? "切換至檔案管理員" : "切換至查詢檔"));
  // Rows can move only away from the table being shown: toward the query file from the file
  // manager, and back from the query file.
  for (QAction* action : {moveToAction_, moveAllToAction_}) action->setEnabled(!archive);
  for (QAction* action : {moveBackAction_, moveAllBackAction_}) action->setEnabled(archive);
  if (auto* insert = FileManagerNavigator->findChild<QToolButton*>("NavInsert")) insert->setVisible(!archive);
  NewBBtn->setEnabled(!archive);
  newFileAction_->setEnabled(!archive);
  addFilesAction_->setEnabled(!archive);
  // With one query file per year, another year can be picked only while the query file is shown,
  // and splitting is offered only from the file manager.
  const bool byYear = Global.Settings.On("FileBakByYear");
  otherYearAction_->setVisible(archive && byYear);
  splitFileBakAction_->setVisible(!archive && byYear);
  x601Action_->setVisible(!archive && Global.IEType == "I" && Global.HasX601Son1Table &&
                          Global.HasX601Son2Table);
  // The plain title names the table being listed; the table wording replaces it with one without
  // the table name. Both end with the user's name, and the wording is localized before that name
  // is added so the name stays untouched.
  std::string caption =
      archive ? "檔案管理員查詢檔("_b5 + Global.QueryFileTable + ")" : "檔案管理員(FileMgr)"_b5;
  if (tableWording_) caption = archive ? "檔案管理員查詢檔"_b5 : "檔案管理員"_b5;
  setWindowTitle(QtFromBig5(LocalizeWording(caption) + "  使用者："_b5 + Global.OPName));
}

// Meant to be called on a finished form, as it changes entries that BuildMenu made. The mode is
// applied again at the end because the window title depends on tableWording_.
void TFileMgrQueryFrm::UseTableWording() {
  tableWording_ = true;
  filterBar_->NumbersByMode = true;
  // Mail needs the mail log of this database as well.
  if (auto* mail = findChild<QAction*>("EMailFTPItem"))
    mail->setVisible(DbTableExists("EMailFTP") && DbTableExists("EmailLog"));
  if (auto* restore = findChild<QAction*>("DefaultColumnsItem"))
    restore->setText(Caption("回復預設的顯示欄位及順序"));
  ApplyQueryFileMode();
}

// Ties the dataset to the form's row checks. The snapshot is the thread between the handlers:
// AfterScroll takes it, BeforePost checks the edited row against it, and AfterPost uses it to
// handle the file behind the row.
void TFileMgrQueryFrm::AttachQueryEvents() {
  // Rows are never typed in: a row the grid starts at the end is dropped at
  // once; files are added by their own command.
  list_->Events.AfterInsert = [](DataSet& rows) { rows.Cancel(); };
  list_->Events.AfterScroll = [this](DataSet& rows) { SnapshotFileMgrRow(rows, snapshot_); };
  list_->Events.BeforePost = [this](DataSet& rows) {
    // The customer combo is reloaded before a refusal is thrown, so a customer added during the
    // check is in the list even if the row itself is turned down.
    bool customerAdded = false;
    const bool accepted = CheckFileMgrRowBeforePost(rows, snapshot_, customerAdded);
    if (customerAdded) ReloadCustomerCombo();
    // A refused row stays in edit: the check has told the user why.
    if (!accepted) throw DbError(DbErrorKind::General, 0, "refused");
  };
  list_->Events.AfterPost = [this](DataSet& rows) {
    // Detaching moves this handler away while it runs: nothing of it is
    // read after that.
    TFileMgrQueryFrm* self = this;
    // With the handlers off, a scroll or post made while the file is handled cannot come back into
    // this handler or replace the snapshot it is working from.
    const DataSetEvents events = rows.DetachEvents();
    const bool moved = FileToolFileManagerTableAfterPost(rows, self->snapshot_);
    rows.RestoreEvents(events);
    self->FileManagerDBGrid->DataChanged();
    // A moved or renamed file's row is the only one selected.
    if (moved) {
      self->FileManagerDBGrid->ClearSelectedRows();
      self->FileManagerDBGrid->AddCurrentRow();
    }
  };
}

// This and the calls after it, down to FilterInput, pass straight to the filter bar, which owns
// the controls. They let the rest of the form, such as the BeforePost handler, work without
// knowing how the bar is built.
void TFileMgrQueryFrm::SearchCustomer() { filterBar_->SearchCustomer(); }

void TFileMgrQueryFrm::EditCustomers() { filterBar_->EditCustomers(); }

void TFileMgrQueryFrm::ReloadCustomerCombo() { filterBar_->ReloadCustomerCombo(); }

void TFileMgrQueryFrm::SwitchFilterPanel() { filterBar_->SwitchFilterPanel(); }

int TFileMgrQueryFrm::FilterPanelMode() const { return filterBar_->FilterPanelMode(); }

void TFileMgrQueryFrm::ShowNumberGroup(int group) { filterBar_->ShowNumberGroup(group); }

FileMgrFilterInput TFileMgrQueryFrm::FilterInput() const { return filterBar_->FilterInput(); }

// Builds the conditions anew from the filter controls and not from the open listing, then narrows
// them to the chosen rows and loads them into the caller's query.
void TFileMgrQueryFrm::PrepareReportRows(Query& rows, const std::vector<std::string>& chosen) {
  // The report runs over the listing, narrowed to the chosen rows.
  FileMgrFilter filter = BuildFileMgrFilter(FilterInput(), true);
  // RowCount() runs a count that is still waiting, so the condition is built with the full number
  // of listed rows and not with a number left from an earlier listing.
  AddSelectedFilesCondition(filter, *list_, chosen, RowCount(), true);
  filter.ApplyTo(rows);
}

// Opens the listing for one set of conditions and one sort field. A database error comes back as
// false, with its text kept in listingError_, so that RefreshFileList can try again before the
// user hears of it.
bool TFileMgrQueryFrm::OpenListing(const FileMgrFilterInput& input, const std::string& sortField) {
  try {
    Query& query = FileManagerQuery();
    // The old result is closed before the live flag, the streaming and the SQL change. The values
    // follow the SQL because the parameters are named in it, and they have to be in place before
    // Open.
    query.Close();
    const FileMgrFilter filter = BuildFileMgrFilter(input, true);
    query.SetRequestLive(Global.CanUpdate || Global.Supervisor);
    // The rows are read as the grid scrolls, not all before the first screen.
    query.SetStreamed(true);
    query.SetSQL(filter.Sql() + FileMgrOrderLine(sortField));
    for (const auto& [name, value] : filter.Params) query.ParamByName(name).SetValue(value);
    query.Open();
    return true;
  } catch (const DbError& error) {
    listingError_ = error.what();
    return false;
  }
}

// Shows the SQL of the last attempt with the database's message, so it belongs right after a
// failed OpenListing.
void TFileMgrQueryFrm::ReportListingFailure() {
  ShowMessageBox(
      "FileMgr 資料庫無法開啟(FileQry) !\r\n"_b5 + FileManagerQuery().SQL() + "\r\n" + listingError_,
      mtWarning, mbOK);
}

// Every change of filter, order or mode ends here. The order matters: save the edit and the
// widths, open the listing, settle its count, and only then give the rows to the grid and lay out
// the columns.
void TFileMgrQueryFrm::RefreshFileList() {
  // Reopening the query would lose an edit not yet posted.
  PostAndCheckCurrentFile();
  // A count still waiting belongs to the listing about to be replaced; if it ran later, its number
  // would be taken for the new one.
  deferredCount_->Drop();
  // The columns are laid out anew from the layout after the listing: the
  // widths the user dragged go into it first.
  TakeColumnWidths();
  FileMgrFilterInput input = FilterInput();
  if (!OpenListing(input, Global.Settings.Text("GlobalSortFName"))) {
    // Once more with the panel reset; the builder keeps the operator
    // restriction of a user who may not see other operators' rows.
    Global.Settings.Texts["GlobalSortFName"] = "Customer";
    // Only these choices and the sort field are reset; dates and typed texts stay. FilterInput
    // hands back values and not live controls, so it is called again after the reset.
    SendEDICBox->setChecked(false);
    UnsendEDICBox->setChecked(false);
    CustomerCBox->setCurrentIndex(0);
    OPNameCBox->setCurrentIndex(0);
    input = FilterInput();
    if (!OpenListing(input, "Customer")) {
      ReportListingFailure();
      return;
    }
  }
  // The count the window shows sizes the grid, which then reads only the
  // rows it draws instead of counting the listing to its end. On the
  // screen, the first rows show as soon as they are read, sized by the rows
  // read so far, and the count (a scan of the listing on a firm's server)
  // comes right after them; a first page that ends the listing is its count.
  if (list_->CountRowsReadSoFar(static_cast<int>(PagedStatement::kFirstPage))) {
    // A listing that ends within the first page has given its exact count already, and no counting
    // query is run.
    rowCount_ = list_->RecordCount();
  } else if (isVisible()) {
    // The conditions are captured by value, so the count fits this listing even if the user
    // touches the filter before it runs. Until then rowCount_ still holds the former number, which
    // is why ShowFileCount stays blank while a count is due.
    deferredCount_->Defer([input] { return CountFileMgrRows(input); });
  } else {
    // A window not on the screen has no first rows to hurry for, so the count is taken at once and
    // passed to the dataset before the grid asks for it.
    rowCount_ = CountFileMgrRows(input);
    list_->ExpectRecordCount(rowCount_);
  }
  FileManagerDBGrid->SetDataSet(list_.get());
  ShowGridColumns();
  // The row the listing opens on gets its snapshot here, so that an edit made before any scrolling
  // has something to be checked against.
  SnapshotFileMgrRow(*list_, snapshot_);
  ShowFileCount();
  LocateOpenDataFile();
  // Rows a changed filter brings into the list take their release state
  // from the replies at once.
  if (filterChanged_ && shown_ && responseDocsFound_ && Global.Settings.On("AutoGetIEDate")) {
    // Cleared before the fetch: should the fetch list the rows again, that refresh must not start
    // another fetch.
    filterChanged_ = false;
    FetchEDIStatus(2);
  }
}

// For changes of the conditions themselves. The mark makes the refresh look up the release state
// of rows that come in, which a plain new listing does not do.
void TFileMgrQueryFrm::FilterChangedRefresh() {
  filterChanged_ = true;
  RefreshFileList();
}

// Finishes a count that is still waiting and then returns the number. Code that needs the total
// should call this and not read rowCount_, which may still belong to the former listing.
int TFileMgrQueryFrm::RowCount() {
  deferredCount_->RunNow();
  return rowCount_;
}

// Takes the result of a put-off count. The dataset learns the number before the grid is told to
// redraw, so the grid sizes itself to the whole listing. A listing closed in the meantime is
// skipped.
void TFileMgrQueryFrm::TakeRowCount(int count) {
  rowCount_ = count;
  if (list_->Active()) list_->ExpectRecordCount(count);
  FileManagerDBGrid->DataChanged();
  ShowFileCount();
}

// With 128 rows the label reads 共 128 筆. It is blank for an empty listing and while a count is
// still due, so a former number is never shown for new rows.
void TFileMgrQueryFrm::ShowFileCount() {
  CountPanel->setText(rowCount_ > 0 && !deferredCount_->Due()
                          ? QtFromBig5(LocalizeWording("共 "_b5 + std::to_string(rowCount_) + " 筆"_b5))
                          : QString());
}

// This listing puts the field into its SQL order line, so any field will do. Where the answer is
// false, SortFileList keeps the present order.
bool TFileMgrQueryFrm::ListingOrdersBy(const std::string&) const { return true; }

// Lists again in the order of a field. With toggle set, as for a click on a title, ListingReverses
// may turn the direction; showEvent passes false, so opening the window does not reverse the kept
// order.
void TFileMgrQueryFrm::SortFileList(const std::string& field, bool toggle) {
  if (!ListingOrdersBy(field)) {
    // The order, the sort column and its title stay; a listing not yet
    // open opens in the customer order.
    if (!list_->Active()) {
      MarkSortColumnTitle("Customer", false);
      RefreshFileList();
    }
    return;
  }
  MarkSortColumnTitle(field, toggle && ListingReverses());
  FileManagerDBGrid->horizontalHeader()->viewport()->update();
  FileManagerDBGrid->ClearSelectedRows();
  RefreshFileList();
  // With this setting on, the view starts from the top after sorting, with the first row as the
  // only one chosen. The selection is cleared again because the refresh may have chosen a row
  // itself.
  if (Global.Settings.On("FirstAfterFMSort")) {
    FileManagerDBGrid->ClearSelectedRows();
    if (list_->Active()) {
      list_->First();
      FileManagerDBGrid->DataChanged();
      FileManagerDBGrid->AddCurrentRow();
    }
  }
}

void TFileMgrQueryFrm::SortByTitle(const std::string& field) {
  SortFileList(field, true);
  // The sorted column becomes the extra filter's field, ready to be typed.
  if (Global.Settings.On("AutoFilterByField")) filterBar_->ChooseExtraFilterField(field);
}

QColor TFileMgrQueryFrm::ColumnTitleColor(int section) const {
  return SortTitleColor(*FileManagerDBGrid, section);
}

// Builds the visible columns from the full layout in columns_, which stays unchanged. The grid is
// read only for users without the right to update, and the FileManagerReadOnly setting makes it so
// even for a supervisor.
void TFileMgrQueryFrm::ShowGridColumns() {
  const bool readOnly = Global.Settings.On("FileManagerReadOnly") || !(Global.CanUpdate || Global.Supervisor);
  std::vector<TMKGridColumn> shown = ShownFileMgrColumns(columns_, *list_, readOnly);
  // The type and the operator are picked from the captions of the type
  // filter and the operators of the operator choice.
  for (TMKGridColumn& column : shown) {
    if (column.FieldName == "IEType") column.PickList = IETypeFilterCaptions();
    if (column.FieldName == "OPName") {
      column.PickList.clear();
      // Counting starts at 1 because the combo's first entry is not offered as an operator: a
      // combo of 4 entries gives a pick list of 3. The list is cleared first so that names do not
      // pile up.
      for (int i = 1; i < OPNameCBox->count(); ++i)
        column.PickList.push_back(Big5FromQt(OPNameCBox->itemText(i)));
    }
  }
  FileManagerDBGrid->SetColumns(std::move(shown));
}

void TFileMgrQueryFrm::TakeColumnWidths() { TakeShownColumnWidths(*FileManagerDBGrid, columns_); }

// Qt sends this event each time the window is shown, so shown_ lets the sizing and the first
// listing happen once only.
void TFileMgrQueryFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  // The whole width of the screen, centred from top to bottom: a filter
  // group that needs more room never pushes the right edge off the screen.
  if (const QScreen* display = screen()) {
    const QRect area = display->availableGeometry();
    // resize() sets the inner size, so the frame is taken off first: on an area 1366 wide with a
    // frame of 16, the inside becomes 1350. The minimum size hint wins on a narrower screen.
    const int frame = frameGeometry().width() - width();
    resize(std::max(area.width() - frame, minimumSizeHint().width()), height());
    // Half the spare height goes above the window: with an area of 728 and a window of 638, it
    // sits 45 pixels down. A window taller than the area gets 0, which keeps its title bar on the
    // screen.
    move(area.left(), area.top() + std::max(0, (area.height() - frameGeometry().height()) / 2));
  }
  // The first listing, in the order kept from the last window; the filters
  // the settings tick are in force already, so this is the only reading.
  SortFileList(Global.Settings.Text("GlobalSortFName"), false);
  if (list_->Active() && !list_->IsEmpty()) FileManagerDBGrid->AddCurrentRow();
  EnsureCurrentFileListed();
  WidenCodeColumn();
  std::string folder;
  // Only whether the folder exists matters here, not its path. RefreshFileList looks at this flag
  // too before it fetches, so the first listing above comes before the fetch started below.
  responseDocsFound_ = FindResponseDocsFolder(folder);
  fetchEDIAction_->setVisible(responseDocsFound_);
  // The refresh comes back to the row it started from, the only one chosen.
  if (responseDocsFound_ && Global.Settings.On("AutoGetIEDate")) FetchEDIStatus(2);
  // Run once more after the fetch, which may have left the cursor on another row.
  LocateOpenDataFile();
}

// Applies to whichever column comes first. The width goes into the grid for now and into columns_
// for later layouts, since ShowGridColumns builds from there.
void TFileMgrQueryFrm::WidenCodeColumn() {
  // Ten-character customer codes do not fit the first column's default
  // width; the wider one stays in the layout kept at closing.
  if (Global.CustomerCodeWidth != 10) return;
  const auto& shown = FileManagerDBGrid->Columns();
  if (shown.empty()) return;
  for (FileMgrGridColumn& column : columns_)
    if (column.FieldName == shown.front().FieldName) column.Width = 84;
  FileManagerDBGrid->setColumnWidth(0, 84);
}

// Accepting, rejecting and closing the dialog all pass through here. Returning before
// QDialog::done keeps the window open, which is how the user is held until another file is opened.
void TFileMgrQueryFrm::done(int result) {
  // The editors cannot go on without a work file once theirs was deleted.
  if (workFileDeleted_ && Global.OpenDataPath.empty()) {
    ShowMessageBox("工作檔已被刪除，必須另外\r\n讀入一個檔案或開新檔。"_b5, mtInformation, mbOK);
    return;
  }
  PostAndCheckCurrentFile();
  // The widths go into columns_ first, because the saved layout is written from there and not from
  // the grid.
  TakeColumnWidths();
  SaveGridColumns(columns_, userLayoutPath_, "FileMgr0.FLE");
  // Only the first 8 bytes of the combo's text count, cut so that no two-byte character is split,
  // and then trimmed. A text such as "AMY     Chan" is kept as "AMY".
  Global.FileMgrFilterOperator = Trim(std::string(Big5SafeHead(Big5FromQt(OPNameCBox->currentText()), 8)));
  SaveFileMgrFilters(*this);
  QDialog::done(result);
}

// Runs the window modally and returns what the user chose. Modes 1 and 2 pick from the file
// manager's own table, so the query file is switched off for them before the form is built, as the
// constructor already reads that flag.
FileManagerResult ShowFileManagerWindow(int databaseMode, int callMode) {
  const bool queryFile = Global.QueryFileInUse;
  if (callMode == 1 || callMode == 2) Global.QueryFileInUse = false;
  // The local database (mode 2) lists through a table cursor.
  std::unique_ptr<TFileMgrQueryFrm> form = databaseMode == 2 ? std::make_unique<TFileManagerFrm>(callMode)
                                                             : std::make_unique<TFileMgrQueryFrm>(callMode);
  form->exec();
  // Puts back the state found at the start for the picking modes. In the other modes a switch to
  // or from the query file made in the window stays in force after it closes.
  if (callMode == 1 || callMode == 2) Global.QueryFileInUse = queryFile;
  return form->Result;
}

// Connects the routines that need a window with code that knows only the hooks. It has to run
// before a command relies on one of them, UpdatePrintEntries being an example of code that tests a
// hook first.
void InstallFileManagerForms() {
  InstallHook(&WorkFileHooks::ShowFileManager, ShowFileManagerWindow);
  InstallDataFileSearchForm();
  InstallHook(&FileMgrHooks::UpdateFileMgrRowFromDBD, UpdateFileMgrRowFromDBD);
  // Cancelling returns an empty customer code. The active modal window is the parent, so the
  // dialog opens above the one the user is working in.
  InstallHook(&FileMgrHooks::SearchCustomer, [](const std::vector<std::string>& lines) {
    TSearchCustomerFrm form(QApplication::activeModalWidget());
    form.SetCustomerList(lines);
    return form.exec() == QDialog::Accepted ? form.CustomerCode : std::string();
  });
  InstallHook(&DataFileHooks::RegisterDBDFile, RegisterDBDFileFromHeader);
  InstallHook(&exchange::ExchangeImportHooks::FillFileMgrRow, FillImportedFileMgrRow);
  InstallHook(&FileMgrHooks::ChooseDataFiles, [](const OpenDialogRequest& request, int& filterIndex) {
    // The request is copied because it belongs to the caller; the copy is then set to accept
    // several files that must exist. The caller's filter index changes only if a file was chosen.
    OpenDialogRequest several = request;
    several.MultiSelect = true;
    several.FileMustExist = true;
    OpenDialogAnswer answer = ShowOpenDialog(several);
    if (!answer.Path.empty()) filterIndex = answer.FilterIndex;
    return std::move(answer.Paths);
  });
  InstallHook(&FileMgrHooks::ChooseFolder, [](const std::string& title, const std::string& start) {
    return ChooseFolderInDialog(QApplication::activeModalWidget(), title, start);
  });
  InstallHook(&FileMgrHooks::InputText, [](const std::string& title, const std::string& prompt,
                                           std::string& value) {
    // The caller's value is replaced only on OK. The returned flag is what separates a cancelled
    // dialog from a text left empty on purpose.
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeModalWidget(), QtFromBig5(title),
                                               QtFromBig5(prompt), QLineEdit::Normal, QtFromBig5(value), &ok);
    if (ok) value = Big5FromQt(text);
    return ok;
  });
  InstallHook(&FileMgrHooks::PrintForms, [] {
    TPrintForm form(QApplication::activeModalWidget());
    form.exec();
  });
  // The result tells whether the user stopped the batch and not whether the file was printed. A
  // file that cannot be composed returns false, so the run does not count as stopped.
  InstallHook(&FileMgrHooks::BatchPrintOneFile,
              [](const std::string& path, const std::vector<std::string>& lines) {
                // The composer works with the measurer and the graphics made here; declared before
                // it, they are destroyed after it.
                QtTextMeasurer measurer;
                QtComposerGraphics graphics;
                FormPageComposer composer(measurer, graphics);
                composer.SourceFormFolder = Global.WorkMainPath;
                composer.SourceFormTable = "CB20";
                composer.FormRefList = lines;
                composer.CurrentDataFilePath = path;
                if (!ComposeWithWaitCursor(composer)) return false;
                TAdjustViewForm view(composer, QApplication::activeModalWidget());
                // Emptied so that the output list starts afresh for this file, before the export
                // and the mailing below.
                composer.OutputFileList.clear();
                bool stopped = false;
                if (view.ComposeAndShowFirstPage()) {
                  // Each file starts a workbook of its own.
                  view.ExcelTarget.Clear();
                  stopped = view.ExportAllForms();
                }
                view.MailOutputFiles();
                return stopped;
              });
  InstallHook(&WorkFileHooks::SetFileManagerIEType,
              [](const std::string& ieType) { Global.Settings.Texts["FileManagerIEType"] = ieType; });
}

}  // namespace vyr
