// The database hub window: its index and data panes, what it shows on
// opening, closing it, and its keys.
#include "dbadmin/ui/DatabaseFrm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/db/FieldChecks.h"
#include "common/db/SeqNumbers.h"
#include "common/db/SharedTables.h"
#include "common/db/SqlTexts.h"
#include "common/db/TableRoutines.h"
#include "common/files/TextFiles.h"
#include "common/forms/DataSetHelpers.h"
#include "common/forms/EditorRoutines.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/SingletonForms.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/printing/render/PictureImages.h"
#include "common/search/ui/SearchFrm.h"
#include "common/text/Wording.h"
#include "dbadmin/HubDataRules.h"
#include "dbadmin/HubEntries.h"
#include "dbadmin/HubIndex.h"
#include "dbadmin/ui/DBaseReplaceFrm.h"
#include "dbadmin/ui/DBaseReportFrm.h"
#include "dbadmin/ui/NewDBaseFrm.h"
#include "dbadmin/ui/TableFileTransfer.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "refdata/BoundFilter.h"
#include "refdata/MemoText.h"
#include "refdata/ui/CharMapFrm.h"
#include "refdata/ui/CompanyFrm.h"
#include "refdata/ui/EditMemoFrm.h"
#include "refdata/ui/FieldBoxes.h"
#include "refdata/ui/SetCCCodeFrm.h"
#include "refdata/ui/TWCOEditFrm.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

namespace {

// Builds the database window in two steps: the constructor creates the controls and wires them,
// and the first show event runs FormShow, which applies the user's rights, opens the index table
// and then the table its first row names. The Table behind index_ feeds the upper grid and the one
// behind data_ the lower grid, and both outlive a change of the table shown. The navigators post
// and delete through the window's own methods in place of the standard actions. Closing goes the
// other way: pending index edits are posted, then the data table is closed, then the index is
// detached from its grid and closed.
constexpr int kHubHelpTopic = 1100;
constexpr const char* kIndexTableName = "DBIndex";

// Makes one flat text button for the command row. The text and hint pass through Caption, and an
// empty hint leaves the button without a tooltip. The parent owns the button, so the caller keeps
// a plain pointer.
QToolButton* HubButton(QWidget* parent, const char* name, const char* text, const char* hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(Caption(text));
  if (hint[0] != '\0') button->setToolTip(Caption(hint));
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return button;
}

}  // namespace

// Only objects are created here; no table is opened and no right is checked until FormShow. The
// two Table objects exist before the panes are built, because the navigators take references to
// them.
TDatabaseFrm::TDatabaseFrm(QWidget* parent)
    : QDialog(parent),
      index_(std::make_unique<Table>()),
      data_(std::make_unique<Table>()),
      picture_(std::make_unique<QImage>()) {
  setObjectName("DatabaseFrm");
  setWindowTitle(Caption("資料庫維護"));
  auto* layout = new QVBoxLayout(this);
  auto* commands = new QHBoxLayout;
  NewDBSBtn = HubButton(this, "NewDBSBtn", "新建(N)", "產生一個新的資料庫");
  TransferSBtn = HubButton(this, "TransferSBtn", "轉檔(T)", "將 DBase (*.DBF) 轉成 Paradox (*.DB) 資料庫");
  FindSBtn = HubButton(this, "FindSBtn", "尋找", "授尋資料庫");
  SearchSBtn = HubButton(this, "SearchSBtn", "搜尋(S)", "");
  PrintSBtn = HubButton(this, "PrintSBtn", "列印(P)", "");
  ExportSBtn = HubButton(this, "ExportSBtn", "匯出(E)", "");
  ReplaceSBtn = HubButton(this, "ReplaceSBtn", "替代", "替代資料庫欄位值");
  HS2002to2007SBtn = HubButton(this, "HS2002to2007SBtn", "HS2007", "轉換 HS2002 的稅則至 HS2007");
  CharMapSBtn = HubButton(this, "CharMapSBtn", "符號", "選取特殊符號及辭彙");
  OpenFSBtn = HubButton(this, "OpenFSBtn", "欄位", "開啟欄位名稱篩選器");
  CloseFSBtn = HubButton(this, "CloseFSBtn", "欄位", "關閉欄位名稱篩選器");
  ExitSBtn = HubButton(this, "ExitSBtn", "離開(X)", "");
  CompanyBtn = CaptionButton(this, "CompanyBtn", "公司資料", false);
  CCCodeBtn = CaptionButton(this, "CCCodeBtn", "稅則號別", false);
  TWCOBtn = CaptionButton(this, "TWCOBtn", "國內廠商", false);
  TWCOBtn->setToolTip(Caption("使用 TWCO 資料庫"));
  UNCOBtn = CaptionButton(this, "UNCOBtn", "國外廠商", false);
  UNCOBtn->setToolTip(Caption("使用 UNCO 資料庫"));
  for (QWidget* button : std::initializer_list<QWidget*>{
           NewDBSBtn, TransferSBtn, FindSBtn, SearchSBtn, PrintSBtn, ExportSBtn, ReplaceSBtn,
           HS2002to2007SBtn, CharMapSBtn, OpenFSBtn, CloseFSBtn, CompanyBtn, CCCodeBtn, TWCOBtn, UNCOBtn})
    commands->addWidget(button);
  commands->addStretch(1);
  commands->addWidget(ExitSBtn);
  layout->addLayout(commands);
  // OpenFSBtn and CloseFSBtn carry the same caption and stand side by side, so the closing one
  // starts hidden, matching the field panel, which is hidden too.
  CloseFSBtn->hide();

  // The panes share spare height one part to the index and two parts to the data, so 300 extra
  // pixels go 100 above and 200 below.
  auto* panes = new QSplitter(Qt::Vertical, this);
  panes->setObjectName("PaneSplitter");
  auto* indexPane = new QWidget(panes);
  BuildIndexPane(indexPane);
  auto* dataPane = new QWidget(panes);
  BuildDataPane(dataPane);
  panes->addWidget(indexPane);
  panes->addWidget(dataPane);
  panes->setStretchFactor(0, 1);
  panes->setStretchFactor(1, 2);
  layout->addWidget(panes, 1);

  connect(NewDBSBtn, &QToolButton::clicked, this, &TDatabaseFrm::NewDBSBtnClick);
  connect(TransferSBtn, &QToolButton::clicked, this, &TDatabaseFrm::TransferSBtnClick);
  connect(FindSBtn, &QToolButton::clicked, this, &TDatabaseFrm::FindSBtnClick);
  connect(SearchSBtn, &QToolButton::clicked, this, &TDatabaseFrm::SearchSBtnClick);
  connect(PrintSBtn, &QToolButton::clicked, this, &TDatabaseFrm::PrintSBtnClick);
  connect(ExportSBtn, &QToolButton::clicked, this, &TDatabaseFrm::ExportSBtnClick);
  connect(ReplaceSBtn, &QToolButton::clicked, this, &TDatabaseFrm::ReplaceSBtnClick);
  connect(HS2002to2007SBtn, &QToolButton::clicked, this, &TDatabaseFrm::HS2002to2007SBtnClick);
  connect(CharMapSBtn, &QToolButton::clicked, this, &TDatabaseFrm::CharMapSBtnClick);
  connect(OpenFSBtn, &QToolButton::clicked, this, &TDatabaseFrm::OpenFSBtnClick);
  connect(CloseFSBtn, &QToolButton::clicked, this, &TDatabaseFrm::CloseFSBtnClick);
  connect(ExitSBtn, &QToolButton::clicked, this, &TDatabaseFrm::ExitSBtnClick);
  connect(CompanyBtn, &QPushButton::clicked, this, &TDatabaseFrm::CompanyBtnClick);
  connect(CCCodeBtn, &QPushButton::clicked, this, &TDatabaseFrm::CCCodeBtnClick);
  connect(TWCOBtn, &QPushButton::clicked, this, &TDatabaseFrm::TWCOBtnClick);
  connect(UNCOBtn, &QPushButton::clicked, this, &TDatabaseFrm::UNCOBtnClick);
  PrepareForm(this);
  resize(1000, 700);
}

// The members index_ and data_ are destroyed before the base class deletes the child widgets. The
// grids must let go of the tables here, or they would outlive them with dangling pointers. The
// character map is closed as well, since its picks are delivered to this window.
TDatabaseFrm::~TDatabaseFrm() {
  DBDataMKGrid->SetDataSet(nullptr);
  DBIndexDBGrid->SetDataSet(nullptr);
  CloseFormOfClass<TCharMapFrm>();
}

// Sets up the upper pane: grid, hint for an empty index, navigator and the edit buttons inside the
// cells. It runs once from the constructor, while index_ is still closed, so nothing here may read
// a row; the lambdas do that later.
void TDatabaseFrm::BuildIndexPane(QWidget* pane) {
  auto* layout = new QVBoxLayout(pane);
  layout->setContentsMargins(0, 0, 0, 0);
  DBIndexDBGrid = new TMKGrid(pane);
  DBIndexDBGrid->setObjectName("DBIndexDBGrid");
  layout->addWidget(DBIndexDBGrid, 1);
  DBIndexDBGrid->installEventFilter(this);
  // A new database lists nothing here: the user is told how the list fills.
  EmptyIndexLabel =
      new QLabel(Caption("這裡還沒有資料庫：按 [新建] 建立一個新的資料庫，或按 [新增] "
                         "加入一筆，在「資料庫名稱」欄按 ... 選擇資料庫，"
                         "在「資料庫用途說明」欄寫上它的用途；公司資料及稅則號別也可以用上面的按鈕開啟。"),
                 pane);
  EmptyIndexLabel->setObjectName("EmptyIndexLabel");
  EmptyIndexLabel->setWordWrap(true);
  EmptyIndexLabel->hide();
  layout->addWidget(EmptyIndexLabel);
  std::vector<NavigatorAction> moves = StandardNavigatorActions(*index_);
  // Delete and Post are swapped for the window's own methods, so that the navigator takes the same
  // path as the rest of the window, such as closeEvent, which also posts through PostIndex.
  ReplaceNavigatorAction(moves, "Delete", [this] { DeleteIndexRow(); });
  ReplaceNavigatorAction(moves, "Post", [this] { PostIndex(); });
  DBIndexDBNavigator = NavigatorBar(pane, "DBIndexDBNavigator", *index_, DBIndexDBGrid, moves);
  layout->addWidget(DBIndexDBNavigator);
  // The column is looked up by field name and not by number, so the handler keeps working if the
  // columns are reordered. FilePath opens the table chooser, Description opens the caption memo,
  // and another field does nothing.
  DBIndexDBGrid->OnEditButtonClick = [this](int column) {
    const std::string field = DBIndexDBGrid->Columns()[static_cast<std::size_t>(column)].FieldName;
    if (field == "FilePath") {
      const std::string before = index_->FieldByName("FilePath").AsString();
      SelectTableToField(*index_, "FilePath");
      const std::string chosen = index_->FieldByName("FilePath").AsString();
      // Only a changed name is tested, so cancelling the chooser on an existing entry raises no
      // message. The comparison is a prefix test in upper case on the table part of the entry:
      // vyrpsw and VYRPSW2 are both refused.
      if (chosen != before && Big5UpperCase(ParseHubEntry(chosen).Table).rfind("VYRPSW", 0) == 0) {
        // The user table is refused: the entry gets its former name back.
        ShowMessageBox("VYRPSW 是系統資料庫，不可開啟。"_b5, mtError, mbOK);
        try {
          // The row may be back in browse state after the chooser, and a field can be set only in
          // edit state, hence the conditional Edit. If writing the old name back fails, the catch
          // cancels the edit so that the row is not left half changed.
          if (index_->State() == DataSetState::Browse) index_->Edit();
          index_->FieldByName("FilePath").SetAsString(before);
          index_->Post();
        } catch (const DbError&) {
          if (index_->State() != DataSetState::Browse) index_->Cancel();
        }
      }
      DBIndexDBGrid->DataChanged();
      return;
    }
    if (field != "Description") return;
    // A row still being edited or inserted is posted before its memo is opened. With both texts
    // blank there is nothing to register, so the user is told and the memo stays closed; a post
    // that fails stops here too.
    if (index_->State() != DataSetState::Browse) {
      if (Trim(index_->FieldByName("Description").AsString()).empty() &&
          Trim(index_->FieldByName("FilePath").AsString()).empty()) {
        ShowMessageBox("[資料庫用途說明]或[資料庫名稱]必須先輸入資料 !"_b5, mtError, mbOK);
        return;
      }
      if (!PostIndex()) return;
    }
    TEditMemoFrm memo(this);
    memo.Source = index_.get();
    memo.MemoField = "FieldName";
    // The memo editor is given the open data table when there is one, so that the captions can be
    // set beside real field names. With no table open it gets a null pointer and no field list,
    // and just the memo text is edited.
    memo.FieldDataSet = data_->Active() ? data_.get() : nullptr;
    if (data_->Active()) {
      std::vector<std::string> captions;
      std::vector<std::string> names;
      const std::vector<std::string> lines = SplitTextLines(index_->FieldByName("FieldName").AsString());
      SplitFieldCaptionList(lines, captions, names);
      std::vector<std::string> fieldNames;
      for (int i = 0; i < data_->FieldCount(); ++i) fieldNames.push_back(data_->Fields(i).FieldName());
      memo.SetFieldList(static_cast<int>(lines.size()), captions, fieldNames);
    }
    memo.exec();
    // The captions belong to the table shown below, so the table is opened again after the memo
    // editor, whether the user saved or cancelled.
    OpenSelectedTable();
  };
}

// Sets up the lower pane: message strip and record label on top, then the grid with the picture
// and field panels beside it, then the navigator. The grid has no columns or data set yet; those
// come when a table is opened.
void TDatabaseFrm::BuildDataPane(QWidget* pane) {
  auto* layout = new QVBoxLayout(pane);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* strip = new QHBoxLayout;
  MessagePanel = new QLabel(pane);
  MessagePanel->setObjectName("MessagePanel");
  MessagePanel->setStyleSheet(QStringLiteral("color: #a00000;"));
  RecordLabel = new QLabel(pane);
  RecordLabel->setObjectName("RecordLabel");
  strip->addWidget(MessagePanel, 1);
  strip->addWidget(RecordLabel);
  layout->addLayout(strip);
  auto* split = new QSplitter(Qt::Horizontal, pane);
  DBDataMKGrid = new TMKGrid(split);
  DBDataMKGrid->setObjectName("DBDataMKGrid");
  // The insert or overwrite choice is passed on to the shared GridInsertMode setting, not kept by
  // this grid.
  DBDataMKGrid->OnEditMode = [](bool& insert) { GridInsertMode() = insert; };
  DBDataMKGrid->OnEditButtonClick = [this](int column) { DBDataDBGridEditButtonClick(column); };
  // Text typed in a cell goes through StoreHubFieldText before it reaches the field, so the hub's
  // data rules apply to grid entry.
  DBDataMKGrid->GridModel()->StoreText = [](Field& field, const std::string& text) {
    return StoreHubFieldText(field, text);
  };
  // A panel beside the grid holding one control, hidden until needed.
  const auto sidePanel = [split](const char* name, QWidget* content) {
    auto* panel = new QWidget(split);
    panel->setObjectName(name);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    // The content widget is created without a parent; this call hands it to the panel, which from
    // then on deletes it.
    content->setParent(panel);
    panelLayout->addWidget(content, 1);
    panel->hide();
    return panel;
  };
  FieldCLBox = new QListWidget;
  FieldCLBox->setObjectName("FieldCLBox");
  FieldPanel = sidePanel("FieldPanel", FieldCLBox);
  DBaseImage = new QLabel;
  DBaseImage->setObjectName("DBaseImage");
  DBaseImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The picture is fitted to the panel; it never widens the panel itself.
  DBaseImage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  ImagePanel = sidePanel("ImagePanel", DBaseImage);
  ImagePanel->setMinimumWidth(200);
  // Both the panel and the label in it are watched, because the label covers the panel and would
  // otherwise receive mouse events that the panel never sees.
  ImagePanel->installEventFilter(this);
  DBaseImage->installEventFilter(this);
  // The panels were created as children of the splitter in the order fields, picture. Adding the
  // widgets again sets the order on screen to grid, picture, fields, and gives the grid index 0
  // for the stretch factor below.
  split->addWidget(DBDataMKGrid);
  split->addWidget(ImagePanel);
  split->addWidget(FieldPanel);
  split->setStretchFactor(0, 1);
  layout->addWidget(split, 1);
  std::vector<NavigatorAction> moves = StandardNavigatorActions(*data_);
  ReplaceNavigatorAction(moves, "Insert", [this] { InsertDataRow(); });
  ReplaceNavigatorAction(moves, "Delete", [this] { DeleteDataRow(); });
  ReplaceNavigatorAction(moves, "Post", [this] { PostData(); });
  DBDataDBNavigator =
      NavigatorBar(pane, "DBDataDBNavigator", *data_, DBDataMKGrid, moves, [this] { ShowRecordLabel(); });
  layout->addWidget(DBDataDBNavigator);
  // itemChanged also fires when code sets an item's check state, not just on a click. Code that
  // fills the list has to block the signal or accept a call to FieldCLBoxClick for each change.
  connect(FieldCLBox, &QListWidget::itemChanged, this, [this] { FieldCLBoxClick(); });
}

// A dialog can get more than one show event, for instance after being hidden and shown again. The
// flag lets FormShow run for the first one only, and is set before the call so that a nested show
// event cannot enter it twice.
void TDatabaseFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

bool TDatabaseFrm::CanChangeTables() const { return Global.CanDBase || Global.Supervisor; }

// The order matters: rights first, because they decide the open mode and which columns can be
// edited; then the upkeep of the index; then opening it; last the events and the first table.
void TDatabaseFrm::FormShow() {
  // The hub takes the whole screen but for 30 pixels of height.
  if (const QScreen* shown = screen(); shown != nullptr)
    setGeometry(shown->availableGeometry().adjusted(0, 0, 0, -30));
  editable_ = CanChangeTables();
  DBDataMKGrid->UpperCaseLetters = Global.UpperCaseOn;
  NewDBSBtn->setEnabled(editable_);
  TransferSBtn->setEnabled(editable_);
  CompanyBtn->setEnabled(Global.Supervisor);
  ExportSBtn->setEnabled(Global.Supervisor);
  // The conversion needs both correspondence tables, so the button stays disabled when either is
  // absent.
  HS2002to2007SBtn->setEnabled(DbTableExists("HS02To07") && DbTableExists("HS02Map7"));
  // An error while the index is being prepared is shown on the strip and does not end the opening:
  // the index may still be readable as it stands, and OpenOrReport below decides that.
  try {
    PrepareHubIndex();
    if (IsMainlandMode() && HubIndexAwaitsMainlandWording() &&
        ShowMessageBox("轉換 DBIndex 資料庫成簡體字。"_b5, mtConfirmation, mbYes | mbNo) == mrYes)
      LocalizeHubIndexWording();
    if (Global.DatabaseMode == 1) StripHubIndexExtensions();
  } catch (const DbError& error) {
    ShowStrip(error.what());
  }
  index_->SetDatabaseName(MainDatabaseName());
  index_->SetTableName(kIndexTableName);
  index_->SetIndexFieldNames("SEQ");
  // Users without the right to change tables get the index read-only at the table itself, in
  // addition to the read-only columns set further down.
  index_->SetOpenMode(editable_ ? OpenMode::Shared : OpenMode::ReadOnly);
  // When the index cannot be opened the method ends here: the grid stays without columns and
  // autoOpen_ stays false.
  if (!OpenOrReport(*index_)) return;
  UpdateFirmButtons();
  std::vector<TMKGridColumn> columns(3);
  columns[0].FieldName = "SEQ";
  columns[0].Title = "序號"_b5;
  columns[0].Width = 40;
  columns[1].FieldName = "Description";
  columns[1].Title = "資 料 庫 用 途 說 明 "_b5;
  columns[1].Width = 320;
  // The caption list is the supervisor's to edit.
  columns[1].EditButton = Global.Supervisor;
  columns[2].FieldName = "FilePath";
  columns[2].Title = "資 料 庫 名 稱"_b5;
  columns[2].Width = 380;
  columns[2].EditButton = editable_;
  for (TMKGridColumn& column : columns) column.ReadOnly = !editable_;
  DBIndexDBGrid->SetColumns(columns);
  DBIndexDBGrid->SetDataSet(index_.get());
  FitIndexColumns();
  DBIndexDBNavigator->setEnabled(editable_);
  AttachIndexEvents();
  AttachDataEvents();
  index_->First();
  EmptyIndexLabel->setVisible(index_->IsEmpty());
  // Set only after First has placed the cursor, so that the move to the first row does not count
  // as a choice by the user. The table of that row is then opened by the explicit call.
  autoOpen_ = true;
  OpenSelectedTable();
}

// Example: with a grid 1176 pixels wide, the quarter is (1176 - 776) / 4 = 100, so the description
// gets 420 and the path 678. A grid narrower than 776 gives a negative quarter and narrower
// columns.
void TDatabaseFrm::FitIndexColumns() {
  // On a screen wider than 800 pixels the index's two text columns share
  // the room the grid has beyond its first layout, a quarter and three.
  const QScreen* shown = screen();
  if (shown == nullptr || shown->geometry().width() <= 800) return;
  std::vector<TMKGridColumn> columns = DBIndexDBGrid->Columns();
  // Before FormShow has set the three columns there is nothing to fit, and the fixed indexes below
  // would run past the end.
  if (columns.size() != 3) return;
  const int quarter = (DBIndexDBGrid->width() - 776) / 4;
  const int description = quarter + 320;
  const int filePath = 3 * quarter + 378;
  // Unchanged widths return early, so a repeated call does not set the columns again for nothing.
  if (columns[1].Width == description && columns[2].Width == filePath) return;
  columns[1].Width = description;
  columns[2].Width = filePath;
  DBIndexDBGrid->SetColumns(columns);
}

// Posts the pending data row before the window goes; the index row is posted later, in closeEvent,
// which close triggers.
void TDatabaseFrm::ExitSBtnClick() {
  PostData();
  close();
}

// The index row is posted while its table is still open. Then autoOpen_ goes off so that cursor
// moves during closing do not open a table, and the grid is detached before the index closes
// beneath it.
void TDatabaseFrm::closeEvent(QCloseEvent* event) {
  PostIndex();
  autoOpen_ = false;
  CloseDataTable();
  DBIndexDBGrid->SetDataSet(nullptr);
  if (index_->Active()) index_->Close();
  QDialog::closeEvent(event);
}

// The shortcuts need Alt alone; Alt with Shift or Ctrl falls through. Keys call the handlers
// directly and so bypass a disabled button, which is why the rights are tested again for E, N and
// T. Those keys are consumed even when the right is missing. F1 opens the help with or without
// modifiers, and what remains goes to QDialog.
void TDatabaseFrm::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() == Qt::AltModifier) {
    switch (event->key()) {
      case Qt::Key_Left:
      case Qt::Key_Up: DBIndexDBGrid->setFocus(); return;
      case Qt::Key_Right:
      case Qt::Key_Down: DBDataMKGrid->setFocus(); return;
      case Qt::Key_E:
        if (Global.Supervisor) ExportSBtnClick();
        return;
      case Qt::Key_N:
        if (CanChangeTables()) NewDBSBtnClick();
        return;
      case Qt::Key_P: PrintSBtnClick(); return;
      case Qt::Key_S: SearchSBtnClick(); return;
      case Qt::Key_T:
        if (CanChangeTables()) TransferSBtnClick();
        return;
      case Qt::Key_X: ExitSBtnClick(); return;
      default: break;
    }
  }
  if (event->key() == Qt::Key_F1) {
    ShowHelpWindow(this, kHubHelpTopic);
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace vyr
