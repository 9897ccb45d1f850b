#include "dbadmin/ui/DatabaseFrm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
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
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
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
#include "editors/formula/HsCodeConversion.h"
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
#include "refdata/ui/UNCOEditFrm.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kHubHelpTopic = 1100;
constexpr const char* kIndexTableName = "DBIndex";

QToolButton* HubButton(QWidget* parent, const char* name, const char* text, const char* hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(Caption(text));
  if (hint[0] != '\0') button->setToolTip(Caption(hint));
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return button;
}

// A post or delete the hub refuses after telling the user why.
[[noreturn]] void StopHubAction() { throw DbError(DbErrorKind::General, 0, "hub action stopped"); }
bool IsStopped(const DbError& error) {
  return error.Code() == 0 && std::string(error.what()) == "hub action stopped";
}

// The firm forms' button shows when some index entry names the firm table.
bool IndexNamesTable(Table& index, const std::string& table) {
  const std::string key = Big5UpperCase(StripTableExt(table));
  if (key.empty()) return false;
  for (index.First(); !index.Eof(); index.Next())
    if (Big5Find(Big5UpperCase(index.FieldByName("FilePath").AsString()), key) != std::string::npos)
      return true;
  return false;
}

}  // namespace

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
  CloseFSBtn->hide();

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

TDatabaseFrm::~TDatabaseFrm() {
  DBDataMKGrid->SetDataSet(nullptr);
  DBIndexDBGrid->SetDataSet(nullptr);
  CloseFormOfClass<TCharMapFrm>();
}

void TDatabaseFrm::BuildIndexPane(QWidget* pane) {
  auto* layout = new QVBoxLayout(pane);
  layout->setContentsMargins(0, 0, 0, 0);
  DBIndexDBGrid = new TMKGrid(pane);
  DBIndexDBGrid->setObjectName("DBIndexDBGrid");
  layout->addWidget(DBIndexDBGrid, 1);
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
  ReplaceNavigatorAction(moves, "Delete", [this] { DeleteIndexRow(); });
  ReplaceNavigatorAction(moves, "Post", [this] { PostIndex(); });
  DBIndexDBNavigator = NavigatorBar(pane, "DBIndexDBNavigator", *index_, DBIndexDBGrid, moves);
  layout->addWidget(DBIndexDBNavigator);
  DBIndexDBGrid->OnEditButtonClick = [this](int column) {
    const std::string field = DBIndexDBGrid->Columns()[static_cast<std::size_t>(column)].FieldName;
    if (field == "FilePath") {
      SelectTableToField(*index_, "FilePath");
      if (Big5UpperCase(ParseHubEntry(index_->FieldByName("FilePath").AsString()).Table).rfind("VYRPSW", 0) ==
          0) {
        index_->Cancel();
        ShowMessageBox("VYRPSW 是系統資料庫，不可開啟。"_b5, mtError, mbOK);
      }
      DBIndexDBGrid->DataChanged();
      return;
    }
    if (field != "Description") return;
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
    OpenSelectedTable();
  };
}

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
  DBDataMKGrid->OnEditMode = [](bool& insert) { GridInsertMode() = insert; };
  DBDataMKGrid->OnEditButtonClick = [this](int column) { DBDataDBGridEditButtonClick(column); };
  DBDataMKGrid->GridModel()->StoreText = [](Field& field, const std::string& text) {
    return StoreHubFieldText(field, text);
  };
  // A panel beside the grid holding one control, hidden until needed.
  const auto sidePanel = [split](const char* name, QWidget* content) {
    auto* panel = new QWidget(split);
    panel->setObjectName(name);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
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
  ImagePanel->installEventFilter(this);
  DBaseImage->installEventFilter(this);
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
  connect(FieldCLBox, &QListWidget::itemChanged, this, [this] { FieldCLBoxClick(); });
}

void TDatabaseFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

bool TDatabaseFrm::CanChangeTables() const { return Global.CanDBase || Global.Supervisor; }

void TDatabaseFrm::FormShow() {
  editable_ = CanChangeTables();
  NewDBSBtn->setEnabled(editable_);
  TransferSBtn->setEnabled(editable_);
  CompanyBtn->setEnabled(Global.Supervisor);
  ExportSBtn->setEnabled(Global.Supervisor);
  HS2002to2007SBtn->setEnabled(DbTableExists("HS02To07") && DbTableExists("HS02Map7"));
  try {
    PrepareHubIndex();
    if (Global.DatabaseMode == 1) StripHubIndexExtensions();
  } catch (const DbError& error) {
    ShowStrip(error.what());
  }
  index_->SetDatabaseName(MainDatabaseName());
  index_->SetTableName(kIndexTableName);
  index_->SetIndexFieldNames("SEQ");
  index_->SetOpenMode(editable_ ? OpenMode::Shared : OpenMode::ReadOnly);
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
  DBIndexDBNavigator->setEnabled(editable_);
  AttachIndexEvents();
  AttachDataEvents();
  index_->First();
  EmptyIndexLabel->setVisible(index_->IsEmpty());
  autoOpen_ = true;
  OpenSelectedTable();
}

void TDatabaseFrm::AttachIndexEvents() {
  index_->Events.AfterScroll = [this](DataSet&) {
    if (autoOpen_) OpenSelectedTable();
  };
  index_->Events.BeforeInsert = [this](DataSet& rows) {
    pendingSeq_ = -1;
    if (rows.IsEmpty()) return;
    // Finding the row again moves the index: no table opens on the way.
    const bool wasAuto = autoOpen_;
    autoOpen_ = false;
    try {
      pendingSeq_ = GetInsertSeqAtKey(*index_, "", "FilePath", {rows.FieldByName("FilePath").Value()});
    } catch (const DbError&) {
      pendingSeq_ = -1;
    }
    autoOpen_ = wasAuto;
  };
  index_->Events.AfterInsert = [this](DataSet& rows) {
    rows.FieldByName("SEQ").SetAsInteger(pendingSeq_ == -1 ? 10 : pendingSeq_);
  };
  index_->Events.BeforePost = [](DataSet& rows) {
    const std::string description = Trim(rows.FieldByName("Description").AsString());
    std::string filePath = Trim(rows.FieldByName("FilePath").AsString());
    if (description.empty() && filePath.empty()) StopHubAction();
    if (rows.FieldByName("SEQ").AsInteger() == 0) {
      ShowMessageBox("[序號] 必須輸入 !"_b5, mtWarning, mbOK);
      StopHubAction();
    }
    // A table of the database folder is kept by its name alone.
    const HubEntry entry = ParseHubEntry(filePath);
    if (entry.What == HubEntry::Kind::Path && InMainDatabase(entry)) filePath = entry.FileName;
    rows.FieldByName("FilePath").SetAsString(filePath);
  };
  index_->Events.AfterPost = [this](DataSet&) {
    OpenSelectedTable();
    UpdateFirmButtons();
  };
}

void TDatabaseFrm::AttachDataEvents() {
  data_->Events.BeforeInsert = [](DataSet& rows) { CopyBuffer().Pending = AskCopyRecordOnInsert(rows); };
  data_->Events.AfterInsert = [this](DataSet& rows) {
    if (CopyBuffer().Pending) {
      InsertCopiedRecordValues(rows);
      CopyBuffer().Pending = false;
    } else {
      for (int i = 0; i < std::min(2, rows.FieldCount()); ++i)
        if (IsTextKind(rows.Fields(i).DataType())) rows.Fields(i).SetAsString("");
    }
    if (hasVanId_ && rows.FindField("VANID")) rows.FieldByName("VANID").SetAsString(Global.VANID);
  };
  data_->Events.BeforePost = [this](DataSet& rows) {
    if (rows.FieldCount() > 0 && rows.Fields(0).IsNull() && IsTextKind(rows.Fields(0).DataType()))
      rows.Fields(0).SetAsString("");
    if (ChecksTariffCodes(tableName_) && rows.FindField("CCCode")) {
      std::string code = rows.FieldByName("CCCode").AsString();
      const std::string fault = CheckTariffCodeOnPost(code);
      if (!fault.empty()) {
        ShowMessageBox(fault, mtError, mbOK);
        StopHubAction();
      }
      rows.FieldByName("CCCode").SetAsString(code);
    }
  };
  data_->Events.AfterScroll = [this](DataSet&) {
    ShowRecordLabel();
    ShowRowImage();
  };
}

void TDatabaseFrm::ShowStrip(const std::string& text) {
  MessagePanel->setText(QtFromBig5(LocalizeWording(text)));
  MessagePanel->setVisible(!text.empty());
}

void TDatabaseFrm::ShowRecordLabel() {
  if (!data_->Active()) {
    RecordLabel->clear();
    return;
  }
  const bool alias =
      ParseHubEntry(index_->Active() && !index_->IsEmpty() ? index_->FieldByName("FilePath").AsString()
                                                           : std::string())
          .What == HubEntry::Kind::Alias;
  RecordLabel->setVisible(!alias);
  std::string text = "(" + std::to_string(data_->IsEmpty() ? 0 : data_->RecNo()) + "/" +
                     std::to_string(data_->RecordCount()) + ")";
  if (!editable_) text += "[唯讀]"_b5;
  RecordLabel->setText(QtFromBig5(LocalizeWording(text)));
}

bool TDatabaseFrm::PostData() {
  if (!data_->Active() || data_->State() == DataSetState::Browse) return true;
  try {
    data_->Post();
    return true;
  } catch (const DbError& error) {
    if (IsStopped(error)) return false;
    DataAction action = DataAction::Fail;
    HandleKeyViolationError(*data_, error, action);
    if (action == DataAction::Fail) ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
}

bool TDatabaseFrm::PostIndex() {
  if (!index_->Active() || index_->State() == DataSetState::Browse) return true;
  try {
    index_->Post();
    EmptyIndexLabel->setVisible(index_->IsEmpty());
    return true;
  } catch (const DbError& error) {
    if (IsStopped(error)) {
      // A row left without description and table is dropped, not refused.
      const bool blank = Trim(index_->FieldByName("Description").AsString()).empty() &&
                         Trim(index_->FieldByName("FilePath").AsString()).empty();
      if (blank) index_->Cancel();
      return blank;
    }
    DataAction action = DataAction::Fail;
    HandleKeyViolationError(*index_, error, action, "序號重複 !"_b5);
    if (action == DataAction::Fail) ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
}

void TDatabaseFrm::InsertDataRow() {
  if (!editable_ || !data_->Active() || !PostData()) return;
  data_->Insert();
}

void TDatabaseFrm::DeleteDataRow() {
  if (!editable_ || !data_->Active() || data_->IsEmpty()) return;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  data_->Delete();
  ShowRecordLabel();
}

void TDatabaseFrm::DeleteIndexRow() {
  if (!editable_ || !index_->Active() || index_->IsEmpty()) return;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  index_->Delete();
  OpenSelectedTable();
}

void TDatabaseFrm::CloseDataTable() {
  if (!data_->Active()) return;
  PostData();
  if (data_->State() != DataSetState::Browse) data_->Cancel();
  DBDataMKGrid->SetDataSet(nullptr);
  data_->Close();
  RecordLabel->clear();
  ImagePanel->hide();
  DBaseImage->clear();
}

void TDatabaseFrm::OpenSelectedTable() {
  CloseDataTable();
  tableName_.clear();
  databaseName_.clear();
  description_.clear();
  hasVanId_ = false;
  auto nothing = [this](const std::string& why) {
    ShowStrip(why);
    FieldCLBox->clear();
  };
  if (!index_->Active() || index_->IsEmpty()) return nothing({});
  const std::string filePath = Trim(index_->FieldByName("FilePath").AsString());
  description_ = index_->FieldByName("Description").AsString();
  const HubEntry entry = ParseHubEntry(filePath);
  if (entry.Table.empty())
    return nothing(index_->State() == DataSetState::Insert ? std::string() : "沒有設定資料表名稱 !"_b5);
  if (const std::string refusal = HubEntryRefusal(entry, Global.Supervisor); !refusal.empty())
    return nothing(refusal);
  bool databaseMissing = false;
  const bool exists = HubEntryTableExists(entry, databaseMissing);
  if (databaseMissing && entry.What == HubEntry::Kind::Alias)
    return nothing("["_b5 + entry.Alias + "] 資料庫不存在 !"_b5);
  if (!exists) {
    if (index_->State() == DataSetState::Insert) return nothing({});
    if (Global.DatabaseMode == 1 || entry.What == HubEntry::Kind::Alias)
      return nothing("[" + entry.Table + "] 資料表不存在 !"_b5);
    return nothing("[" + (entry.Folder.empty() ? Global.DatabasePath : entry.Folder) + entry.FileName +
                   "] 檔案不存在 !"_b5);
  }
  databaseName_ = entry.DatabaseName;
  tableName_ = entry.Table;
  hasVanId_ = TableHasVanId(Big5UpperCase(entry.Table));
  data_->SetDatabaseName(databaseName_);
  data_->SetTableName(tableName_);
  data_->SetOpenMode(editable_ ? OpenMode::Shared : OpenMode::ReadOnly);
  BoundFilter filter;
  if (hasVanId_ && !Global.Supervisor) {
    filter.Text = "([VANID] = :VanId)";
    filter.Params["VanId"] = Variant(Global.VANID);
  }
  SetBoundFilter(*data_, filter);
  try {
    data_->Open();
  } catch (const std::exception&) {
    return nothing("開啟 ["_b5 + tableName_ + "] 資料表時失敗 !"_b5);
  }
  ShowStrip({});
  std::vector<std::string> captions;
  std::vector<std::string> names;
  const std::vector<std::string> lines = SplitTextLines(index_->FieldByName("FieldName").AsString());
  const bool useNames = SplitFieldCaptionList(lines, captions, names);
  std::vector<TMKGridColumn> columns;
  FieldCLBox->blockSignals(true);
  FieldCLBox->clear();
  for (int i = 0; i < data_->FieldCount(); ++i) {
    const Field& field = data_->Fields(i);
    TMKGridColumn column;
    column.FieldName = field.FieldName();
    column.Title = GetFieldCaption(useNames, field.FieldName(), lines, i, names, captions);
    column.TitleAlignment = Qt::AlignCenter;
    column.EditButton = field.DataType() == FieldKind::Memo || field.FieldName() == "ImageFileName";
    column.ReadOnly = !editable_;
    column.Visible = !(hasVanId_ && !Global.Supervisor && SameName(field.FieldName(), "VANID"));
    auto* item = new QListWidgetItem(QtFromBig5(column.Title), FieldCLBox);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(column.Visible ? Qt::Checked : Qt::Unchecked);
    if (!column.Visible) item->setHidden(true);
    columns.push_back(column);
  }
  FieldCLBox->blockSignals(false);
  DBDataMKGrid->SetColumns(columns);
  DBDataMKGrid->SetDataSet(data_.get());
  DBDataDBNavigator->setEnabled(editable_);
  ShowRecordLabel();
  ImagePanel->setVisible(data_->FindField("ImageFileName") != nullptr);
  ShowRowImage();
}

void TDatabaseFrm::ShowRowImage() {
  if (!ImagePanel->isVisibleTo(this) || !data_->Active()) return;
  const std::string file =
      data_->IsEmpty() ? std::string() : HubImageFile(data_->FieldByName("ImageFileName").AsString());
  if (file.empty() || !LoadPictureAltExt(*picture_, file)) *picture_ = QImage();
  FitImage();
}

void TDatabaseFrm::FitImage() {
  if (picture_->isNull()) {
    DBaseImage->clear();
    return;
  }
  int width = 0;
  int height = 0;
  FitHubImage(picture_->width(), picture_->height(), ImagePanel->width(), ImagePanel->height(), width,
              height);
  if (width <= 0 || height <= 0) return;
  DBaseImage->setPixmap(QPixmap::fromImage(picture_->scaled(width, height)));
}

void TDatabaseFrm::DBaseImageDblClick() {
  if (!editable_ || !data_->Active() || !data_->FindField("ImageFileName")) return;
  OpenDialogRequest request;
  request.Title = "選擇圖檔"_b5;
  request.Filter = "圖形檔 [*.JPG;*.BMP;*.TIF]|*.JPG;*.JPEG;*.BMP;*.TIF;*.TIFF"_b5;
  request.InitialFolder = Global.UserImagePath;
  request.FileMustExist = true;
  const std::string chosen = ShowOpenDialog(request).Path;
  QImage loaded;
  if (chosen.empty() || !LocalFileExists(chosen) || !LoadPictureAltExt(loaded, chosen)) return;
  const std::string value = HubImageFieldValue(chosen);
  const std::string refusal = HubImageNameRefusal(value, data_->FieldByName("ImageFileName").Size());
  if (!refusal.empty()) {
    ShowMessageBox(refusal, mtWarning, mbOK);
    return;
  }
  try {
    StartDataEdit();
    data_->FieldByName("ImageFileName").SetAsString(value);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return;
  }
  *picture_ = loaded;
  FitImage();
  DBDataMKGrid->DataChanged();
}

bool TDatabaseFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ImagePanel || watched == DBaseImage) {
    if (event->type() == QEvent::MouseButtonDblClick) {
      DBaseImageDblClick();
      return true;
    }
    if (watched == ImagePanel && event->type() == QEvent::Resize) FitImage();
  }
  return QDialog::eventFilter(watched, event);
}

void TDatabaseFrm::UpdateFirmButtons() {
  if (!index_->Active()) return;
  const Bookmark place = index_->GetBookmark();
  const bool wasAuto = autoOpen_;
  autoOpen_ = false;
  index_->DisableControls();
  TWCOBtn->setVisible(IndexNamesTable(*index_, Global.TWCOFileName));
  UNCOBtn->setVisible(IndexNamesTable(*index_, Global.UNCOFileName));
  if (index_->BookmarkValid(place)) index_->GotoBookmark(place);
  index_->EnableControls();
  autoOpen_ = wasAuto;
}

void TDatabaseFrm::RefreshDataView() {
  if (!data_->Active()) return;
  try {
    data_->Refresh();
  } catch (const DbError&) {
    // The table shows what it had; the next opening reads it afresh.
  }
  DBDataMKGrid->DataChanged();
}

void TDatabaseFrm::SelectIndexEntry(const std::string& filePath) {
  autoOpen_ = false;
  index_->Refresh();
  for (index_->First(); !index_->Eof(); index_->Next())
    if (Big5UpperCase(index_->FieldByName("FilePath").AsString()) == Big5UpperCase(filePath)) break;
  if (index_->Eof()) index_->First();
  autoOpen_ = true;
  DBIndexDBGrid->DataChanged();
  EmptyIndexLabel->setVisible(index_->IsEmpty());
  OpenSelectedTable();
}

void TDatabaseFrm::NewDBSBtnClick() {
  if (!CanChangeTables()) return;
  autoOpen_ = false;
  TNewDBaseFrm form(this);
  const bool created = form.exec() == QDialog::Accepted;
  std::string registered;
  if (created && editable_ && PostIndex()) registered = RegisterHubTables({form.CreatedName}, false);
  CloseDataTable();
  autoOpen_ = true;
  if (!registered.empty())
    SelectIndexEntry(registered);
  else
    OpenSelectedTable();
  UpdateFirmButtons();
}

void TDatabaseFrm::TransferSBtnClick() {
  if (!CanChangeTables()) return;
  // A transfer may overwrite the table shown: it is closed meanwhile.
  CloseDataTable();
  std::vector<std::string> created;
  const bool registerThem = ShowTableFileTransfer(this, created);
  std::string first;
  if (registerThem && !created.empty()) first = RegisterHubTables(created, true);
  if (!first.empty())
    SelectIndexEntry(first);
  else
    OpenSelectedTable();
  UpdateFirmButtons();
}

void TDatabaseFrm::CompanyBtnClick() {
  if (!Global.Supervisor) return;
  TCompanyFrm form(this);
  form.exec();
  RefreshDataView();
}

void TDatabaseFrm::CCCodeBtnClick() {
  TSetCCCodeFrm form(this);
  form.exec();
  RefreshDataView();
}

void TDatabaseFrm::TWCOBtnClick() {
  TEditTWCOFrm form(this);
  form.exec();
  RefreshDataView();
}

void TDatabaseFrm::UNCOBtnClick() {
  TEditUNCOFrm form(this);
  form.exec();
  RefreshDataView();
}

void TDatabaseFrm::FindSBtnClick() {
  if (!index_->Active()) return;
  bool ok = false;
  const QString typed =
      QInputDialog::getText(this, Caption("授尋資料庫"), Caption("請輸入要授尋的資料庫名稱　　"),
                            QLineEdit::Normal, QtFromBig5(lastFind_), &ok);
  if (!ok || typed.trimmed().isEmpty()) return;
  lastFind_ = Big5FromQt(typed);
  std::vector<std::string> paths;
  for (index_->First(); !index_->Eof(); index_->Next())
    paths.push_back(index_->FieldByName("FilePath").AsString());
  const int found = FindHubEntry(paths, -1, lastFind_);
  if (found < 0) {
    ShowMessageBox("沒有找到 "_b5 + lastFind_ + " 資料庫 !"_b5, mtInformation, mbOK);
    return;
  }
  SelectIndexEntry(paths[static_cast<std::size_t>(found)]);
}

void TDatabaseFrm::SearchSBtnClick() {
  if (!data_->Active() || !PostData()) return;
  const std::vector<TMKGridColumn>& columns = DBDataMKGrid->Columns();
  if (columns.empty()) return;
  const int column = columns[0].Visible || columns.size() < 2 ? 0 : 1;
  const std::string field = columns[static_cast<std::size_t>(column)].FieldName;
  TSearchFrm search(this);
  try {
    search.Session.DBName = databaseName_;
    search.SetTableName(tableName_);
    search.SetKeyField(field);
    std::string start = data_->IsEmpty() ? std::string() : data_->FieldByName(field).AsString();
    if (Big5Find(Big5UpperCase(tableName_), "GOODS") != std::string::npos && !data_->IsEmpty() &&
        data_->FindField("ItemCode") && data_->FindField("Customer")) {
      search.Session.CustomerCode = data_->FieldByName("Customer").AsString();
      start = data_->FieldByName("ItemCode").AsString();
    }
    search.Session.KeyValue = start;
    search.PrepareSearch("", field, 0);
    search.OpenSearchQuery();
  } catch (const std::exception& error) {
    ShowMessageBox(error.what(), mtInformation, mbOK);
    return;
  }
  if (search.exec() != QDialog::Accepted) return;
  const SearchSession& found = search.Session;
  try {
    if (!found.SecondColumnName.empty())
      data_->Locate(found.FirstColumnName + ";" + found.SecondColumnName,
                    {Variant(found.KeyValue), Variant(found.SecondValue)});
    else
      data_->Locate(found.FirstColumnName, {Variant(found.KeyValue)});
  } catch (const DbError&) {
    return;
  }
  DBDataMKGrid->DataChanged();
}

std::vector<std::string> TDatabaseFrm::ColumnTitles() const {
  std::vector<std::string> titles;
  for (const TMKGridColumn& column : DBDataMKGrid->Columns()) titles.push_back(column.Title);
  return titles;
}

void TDatabaseFrm::PrintSBtnClick() {
  if (!data_->Active() || !PostData()) return;
  std::vector<bool> checked;
  for (int i = 0; i < FieldCLBox->count(); ++i)
    checked.push_back(FieldCLBox->item(i)->checkState() == Qt::Checked);
  PrintHubTable(this, *data_, checked, databaseName_, tableName_);
}

void TDatabaseFrm::ExportSBtnClick() {
  if (!Global.Supervisor || !data_->Active() || !PostData()) return;
  const QStringList filters{Caption("CSV 檔案 [*.CSV] (*.CSV *.csv)"),
                            Caption("Excel檔案(全部) [*.XLSX] (*.XLSX *.xlsx)"),
                            Caption("Excel檔案(顯示部份) [*.XLSX] (*.XLSX *.xlsx)")};
  QFileDialog dialog(this, Caption("匯出"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(filters);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const auto kind =
      static_cast<ExportKind>(std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())));
  std::string path = Big5FromQt(dialog.selectedFiles().front());
  const std::string wanted = kind == ExportKind::Csv ? ".CSV" : ".XLSX";
  const std::string ext = Big5UpperCase(ExtractFileExt(path));
  // The workbook writer makes XLSX files: a name typed with the older ending
  // takes the one that matches its content.
  if (ext == ".XLS" && kind != ExportKind::Csv)
    path += "X";
  else if (ext != wanted)
    path += wanted;
  ExportTable(path, kind);
}

bool TDatabaseFrm::ExportTable(const std::string& path, ExportKind kind) {
  if (!data_->Active() || !PostData()) return false;
  const QString saved = RecordLabel->text();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::string error;
  bool written = false;
  if (kind == ExportKind::Csv) {
    written = ExportRowsToCsv(*data_, ColumnTitles(), path, error);
  } else {
    std::vector<bool> visible;
    if (kind == ExportKind::WorkbookVisible)
      for (const TMKGridColumn& column : DBDataMKGrid->Columns()) visible.push_back(column.Visible);
    written = ExportRowsToWorkbook(*data_, ColumnTitles(), visible, path, error);
  }
  QApplication::restoreOverrideCursor();
  RecordLabel->setText(saved);
  DBDataMKGrid->DataChanged();
  if (!written) ShowMessageBox(error, mtError, mbOK);
  return written;
}

void TDatabaseFrm::ReplaceSBtnClick() {
  if (!data_->Active() || !PostData()) return;
  const int column = DBDataMKGrid->SelectedIndex();
  if (column < 0 || column >= data_->FieldCount()) return;
  const Field& field = data_->Fields(column);
  if (field.DataType() == FieldKind::DateTime) {
    ShowMessageBox("沒有支援日期時間欄位的替代!"_b5, mtWarning, mbOK);
    return;
  }
  TDBaseReplaceFrm form(this);
  form.TableName = tableName_;
  form.Description = description_;
  form.FieldName = field.FieldName();
  form.FieldCaption = DBDataMKGrid->Columns()[static_cast<std::size_t>(column)].Title;
  form.DatabaseName = databaseName_;
  if (form.exec() != mrYes) return;
  const Bookmark place = data_->GetBookmark();
  data_->Close();
  data_->Open();
  if (data_->BookmarkValid(place)) data_->GotoBookmark(place);
  DBDataMKGrid->DataChanged();
  ShowRecordLabel();
}

void TDatabaseFrm::HS2002to2007SBtnClick() {
  if (!data_->Active() || !editable_ || !PostData()) return;
  std::string field;
  if (Big5Find(Big5UpperCase(tableName_), "GOODS") != std::string::npos && data_->FindField("C.C. Code"))
    field = "C.C. Code";
  else if (const int column = DBDataMKGrid->SelectedIndex(); column >= 0 && column < data_->FieldCount())
    field = data_->Fields(column).FieldName();
  bool ok = false;
  const QString typed =
      QInputDialog::getText(this, Caption("請輸入稅則的欄位名稱"), Caption("稅則的欄位名稱：　"),
                            QLineEdit::Normal, QtFromBig5(field), &ok);
  if (!ok) return;
  field = Big5FromQt(typed);
  if (!data_->FindField(field)) {
    ShowMessageBox("["_b5 + field + "] 欄位不存在 !"_b5, mtWarning, mbOK);
    return;
  }
  // The correspondence tables belong to the main database, where the button
  // found them.
  ConvertRowsHS2002ToHS2007(*data_, field, MainDatabaseName());
  DBDataMKGrid->DataChanged();
}

void TDatabaseFrm::CharMapSBtnClick() {
  if (FindOpenForm<TCharMapFrm>()) {
    CloseFormOfClass<TCharMapFrm>();
    return;
  }
  TCharMapFrm* picker = nullptr;
  ShowSingletonForm(picker, this);
  connect(picker, &TCharMapFrm::TextPicked, this, &TDatabaseFrm::WMCharMapText);
}

void TDatabaseFrm::StartDataEdit() {
  if (data_->State() != DataSetState::Browse) return;
  if (data_->IsEmpty())
    data_->Append();
  else
    data_->Edit();
}

void TDatabaseFrm::WMCharMapText(const QString& text) {
  if (!editable_ || !data_->Active()) return;
  const int column = DBDataMKGrid->SelectedIndex();
  if (column < 0 || column >= data_->FieldCount()) return;
  try {
    StartDataEdit();
    Field& field = data_->Fields(column);
    field.SetAsString(field.AsString() + Big5FromQt(text));
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  DBDataMKGrid->DataChanged();
  DBDataMKGrid->setFocus();
}

void TDatabaseFrm::DBDataDBGridEditButtonClick(int column) {
  if (!data_->Active() || column < 0 || column >= data_->FieldCount()) return;
  if (data_->Fields(column).FieldName() == "ImageFileName") {
    DBaseImageDblClick();
    return;
  }
  if (data_->Fields(column).DataType() != FieldKind::Memo) return;
  CloseFormOfClass<TCharMapFrm>();
  TEditMemoFrm memo(this);
  memo.Source = data_.get();
  memo.MemoField = data_->Fields(column).FieldName();
  if (!editable_) memo.ReadOnlyText = data_->Fields(column).AsString();
  memo.exec();
  DBDataMKGrid->DataChanged();
}

void TDatabaseFrm::OpenFSBtnClick() {
  FieldPanel->show();
  OpenFSBtn->hide();
  CloseFSBtn->show();
}

void TDatabaseFrm::CloseFSBtnClick() {
  FieldPanel->hide();
  CloseFSBtn->hide();
  OpenFSBtn->show();
}

void TDatabaseFrm::FieldCLBoxClick() {
  std::vector<TMKGridColumn> columns = DBDataMKGrid->Columns();
  for (int i = 0; i < FieldCLBox->count() && i < static_cast<int>(columns.size()); ++i)
    columns[static_cast<std::size_t>(i)].Visible = FieldCLBox->item(i)->checkState() == Qt::Checked;
  const Bookmark place = data_->Active() ? data_->GetBookmark() : Bookmark();
  DBDataMKGrid->SetColumns(columns);
  if (data_->Active() && data_->BookmarkValid(place)) data_->GotoBookmark(place);
  DBDataMKGrid->DataChanged();
}

void TDatabaseFrm::ExitSBtnClick() {
  PostData();
  close();
}

void TDatabaseFrm::closeEvent(QCloseEvent* event) {
  PostIndex();
  autoOpen_ = false;
  CloseDataTable();
  DBIndexDBGrid->SetDataSet(nullptr);
  if (index_->Active()) index_->Close();
  QDialog::closeEvent(event);
}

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
