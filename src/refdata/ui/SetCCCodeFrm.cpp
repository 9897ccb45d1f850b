/*
 * Shows the tariff rows in a grid with their fields, duty rates, rule notes and second-column
 * rates beside it, and serves either as a maintenance form or, when KeyFieldName is set, as a
 * picker that hands one row back. OpenRows opens rows_ with the description and recovery tables as
 * its details by CCCode, and RowChanged then refreshes what the bound boxes do not cover. Edits of
 * a row pass the code check in PostTariffRow, so navigator moves, clicks, wheel steps and grid
 * keys are routed through it before the cursor leaves. Code that rebuilds or reopens tables stores
 * pending edits first, then calls OpenRows and RowChanged again.
 */
#include "refdata/ui/SetCCCodeFrm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/declaration/TariffNotes.h"
#include "common/files/TextFiles.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"
#include "common/search/ui/SearchFrm.h"
#include "common/system/SettingsFiles.h"
#include "common/text/CodeTexts.h"
#include "common/text/Wording.h"
#include "platform/db/Catalogue.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/interaction/UiPort.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "refdata/SecondColumnImport.h"
#include "refdata/TariffImports.h"
#include "refdata/TariffNameImports.h"
#include "refdata/ui/FieldBoxes.h"
#include "shell/update/ui/UpgradeFromMorvekFrm.h"

namespace vyr {

namespace {

constexpr int kTariffHelpTopic = 1164;
// The update from the maker's server of the tariff tables.
constexpr int kTariffTablesUpdate = 6;
// Handed to CollectTariffControlNotes as the width of the notes, which are then split into the
// lines of HintLBox.
constexpr int kHintWidth = 60;
// The header field of the seller's country.
constexpr int kSellerCountryField = 16048;

// These names must match the ones the constructor puts together for the rate grid. A rate field
// missing here would be shown and stored as plain text instead of going through the rate
// conversions.
const char* const kPriceRates[] = {"SpecialPriceDutyRate",     "SecondPriceDutyRate",
                                   "NormalPriceDutyRate",      "FloatSpecialPriceDutyRate",
                                   "FloatSecondPriceDutyRate", "FloatNormalPriceDutyRate"};
// Kept apart from the price rates because the two kinds are formatted and parsed by different
// functions.
const char* const kQtyRates[] = {"SpecialQTYDutyRate",     "SecondQTYDutyRate",
                                 "NormalQTYDutyRate",      "FloatSpecialQTYDutyRate",
                                 "FloatSecondQTYDutyRate", "FloatNormalQTYDutyRate"};
// Fields shown as yyyy/mm/dd and parsed as dates when typed.
const char* const kDates[] = {"StartDate", "EndDate", "FloatStartDate", "FloatEndDate"};

// The comparison is exact, upper and lower case included, so "QTY" and "Qty" in a field name are
// different here.
bool IsOneOf(const std::string& field, const char* const* names, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (field == names[i]) return true;
  return false;
}

bool IsPriceRate(const std::string& field) { return IsOneOf(field, kPriceRates, std::size(kPriceRates)); }
bool IsQtyRate(const std::string& field) { return IsOneOf(field, kQtyRates, std::size(kQtyRates)); }
bool IsDateField(const std::string& field) { return IsOneOf(field, kDates, std::size(kDates)); }

// A zero date stands for no date and gives an empty text, not the calendar day that zero would
// format to.
std::string SlashDateText(TDateTime date) {
  return date == 0 ? std::string() : FormatDateTimeGeneral("yyyy/mm/dd", date);
}

QToolButton* ToolButton(QWidget* parent, const char* name, const char* text, const char* hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(Caption(text));
  if (hint) button->setToolTip(Caption(hint));
  return button;
}

}  // namespace

// Builds the widgets and wires them, but opens no tariff rows: that waits for the first showEvent,
// so a caller can still set KeyFieldName, PickMode and the other picker values after construction.
TSetCCCodeFrm::TSetCCCodeFrm(QWidget* parent)
    : QDialog(parent),
      rows_(std::make_unique<Query>()),
      names_(std::make_unique<Table>("CCCName")),
      recovery_(std::make_unique<Table>("Recovery")) {
  setObjectName("SetCCCodeFrm");
  setWindowTitle(Caption("設定稅則稅率資料庫"));
  auto* layout = new QHBoxLayout(this);

  auto* left = new QVBoxLayout;
  CCCodeDBGrid = new TMKGrid(this);
  CCCodeDBGrid->setObjectName("CCCodeDBGrid");
  TMKGridColumn codeColumn;
  codeColumn.FieldName = "CCCode";
  codeColumn.Title = Utf8ToBig5("稅 則 號 別");
  codeColumn.ReadOnly = true;
  codeColumn.Width = 140;
  CCCodeDBGrid->SetColumns({codeColumn});
  // Codes read with their chapter dots while the setting asks for them.
  CCCodeDBGrid->GridModel()->ShownText = [this](int row, const std::string& field, std::string& text) {
    // False leaves the grid to its own text, for other columns and while the dots are switched
    // off. The setting is read at each call, so switching it needs only a repaint.
    if (field != "CCCode" || !Global.Settings.On("DisplayCCCodeSymbol")) return false;
    Field* code = rows_->FindField("CCCode");
    if (code == nullptr) return false;
    // The text is read at the row being painted, not at the current record, so painting does not
    // move the cursor.
    text = FormatCCCCode(rows_->FieldTextAt(row, code->Index()));
    return true;
  };
  // Keys and focus changes arrive at the grid itself, mouse and wheel events at its viewports, so
  // eventFilter has to be installed on each of them.
  CCCodeDBGrid->installEventFilter(this);
  // A click or a wheel step that leaves the row is looked at before the grid
  // moves (see eventFilter).
  CCCodeDBGrid->viewport()->installEventFilter(this);
  // A click on the row header changes the row as well and would otherwise slip past the code
  // check.
  CCCodeDBGrid->verticalHeader()->viewport()->installEventFilter(this);
  left->addWidget(CCCodeDBGrid, 1);
  std::vector<NavigatorAction> moves = StandardNavigatorActions(*rows_);
  // Delete asks for confirmation and Post checks the code first; the standard actions know neither
  // rule.
  ReplaceNavigatorAction(moves, "Delete", [this] { DeleteTariffRow(); });
  ReplaceNavigatorAction(moves, "Post", [this] { PostTariffRow(); });
  // A move stores a pending edit by the save rule first; a refused code keeps
  // its row current in edit.
  for (auto [name, move] : {std::pair{"First", &DataSet::First}, std::pair{"Prior", &DataSet::Prior},
                            std::pair{"Next", &DataSet::Next}, std::pair{"Last", &DataSet::Last}})
    ReplaceNavigatorAction(moves, name, [this, move] {
      // The move is a member pointer called on rows_ when the button is pressed, and only after
      // PostTariffRow reports that nothing is left unsaved.
      if (PostTariffRow()) (rows_.get()->*move)();
    });
  CCCodeDBNavigator =
      NavigatorBar(this, "CCCodeDBNavigator", *rows_, CCCodeDBGrid, moves, [this] { RowChanged(); });
  left->addWidget(CCCodeDBNavigator);
  layout->addLayout(left);

  auto* right = new QVBoxLayout;
  auto* details = new QGridLayout;
  boxes_ = new FieldBoxes(this);
  // The field name also gives the object name, as "CCCode" gives "CCCodeDBEdit", so renaming a
  // field here renames its widget too.
  const std::pair<const char*, const char*> detailBoxes[] = {
      {"CCCode", "稅則號別"},     {"StartDate", "有效日期從"}, {"EndDate", "至"},    {"QUnit", "從量單位"},
      {"SQUnit", "統計數量單位"}, {"SWUnit", "統計重量單位"},  {"Mode", "稽徵規定"},
  };
  // One row counter runs through the whole detail grid: the seven boxes take rows 0 to 6, the six
  // control pairs 7 to 12, the description 13 and the two recovery marks 14.
  int row = 0;
  for (const auto& [field, label] : detailBoxes) {
    details->addWidget(new QLabel(Caption(label), this), row, 0);
    details->addWidget(boxes_->Add(this, (std::string(field) + "DBEdit").c_str(), field), row, 1);
    ++row;
  }
  for (int i = 1; i <= 6; ++i) {
    const std::string import = "ImportControl" + std::to_string(i);
    const std::string exportField = "ExportControl" + std::to_string(i);
    details->addWidget(boxes_->Add(this, (import + "DBEdit").c_str(), import), row, 0);
    details->addWidget(boxes_->Add(this, (exportField + "DBEdit").c_str(), exportField), row, 1);
    ++row;
  }
  // Not one of the bound boxes, because the description lives in names_ and may have no row yet
  // for the code. RowChanged fills it and the textEdited handler below writes it back.
  CNameEdit = new QLineEdit(this);
  CNameEdit->setObjectName("CNameEdit");
  details->addWidget(new QLabel(Caption("中文說明"), this), row, 0);
  details->addWidget(CNameEdit, row++, 1);
  RecoveryDBEdit = new QLineEdit(this);
  RecoveryDBEdit->setObjectName("RecoveryDBEdit");
  GoodsDBEdit = new QLineEdit(this);
  GoodsDBEdit->setObjectName("GoodsDBEdit");
  details->addWidget(RecoveryDBEdit, row, 0);
  details->addWidget(GoodsDBEdit, row++, 1);
  right->addLayout(details);

  RatePanel = new QWidget(this);
  RatePanel->setObjectName("RatePanel");
  auto* rates = new QGridLayout(RatePanel);
  const char* columns[] = {"Special", "Second", "Normal"};
  for (int c = 0; c < 3; ++c) rates->addWidget(new QLabel(QString::number(c + 1), RatePanel), 0, c + 1);
  const std::pair<const char*, std::string> rateRows[] = {{"從價", "PriceDutyRate"},
                                                          {"從量", "QTYDutyRate"},
                                                          {"機動從價", "PriceDutyRate"},
                                                          {"機動從量", "QTYDutyRate"}};
  // Rows 2 and 3 are the floating rates and reuse the names of rows 0 and 1 with a prefix: r = 3,
  // c = 1 gives "Float" + "Second" + "QTYDutyRate".
  for (int r = 0; r < 4; ++r) {
    rates->addWidget(new QLabel(Caption(rateRows[r].first), RatePanel), r + 1, 0);
    for (int c = 0; c < 3; ++c) {
      const std::string field = (r >= 2 ? "Float" : "") + std::string(columns[c]) + rateRows[r].second;
      rates->addWidget(boxes_->Add(RatePanel, (field + "DBEdit").c_str(), field), r + 1, c + 1);
    }
  }
  rates->addWidget(new QLabel(Caption("機動日期"), RatePanel), 5, 0);
  rates->addWidget(boxes_->Add(RatePanel, "FloatStartDateDBEdit", "FloatStartDate"), 5, 1);
  rates->addWidget(boxes_->Add(RatePanel, "FloatEndDateDBEdit", "FloatEndDate"), 5, 2);
  right->addWidget(RatePanel);

  CCCode2dPanel = new QWidget(this);
  CCCode2dPanel->setObjectName("CCCode2dPanel");
  auto* second = new QVBoxLayout(CCCode2dPanel);
  auto* secondTitle = new QHBoxLayout;
  secondTitle->addWidget(new QLabel(Caption("第 二 欄"), CCCode2dPanel));
  CCCode2dLabel = new QLabel(CCCode2dPanel);
  CCCode2dLabel->setObjectName("CCCode2dLabel");
  secondTitle->addWidget(CCCode2dLabel, 1);
  CloseBtn = CaptionButton(CCCode2dPanel, "CloseBtn", "關 閉", false);
  secondTitle->addWidget(CloseBtn);
  second->addLayout(secondTitle);
  CCCode2dGrid = new TMKGrid(CCCode2dPanel);
  CCCode2dGrid->setObjectName("CCCode2dGrid");
  std::vector<TMKGridColumn> secondColumns;
  for (const auto& [field, title] :
       {std::pair{"Country", "國家"}, std::pair{"StartDate", "開始日期"}, std::pair{"EndDate", "截止日期"},
        std::pair{"ByPrice", "從價稅率"}, std::pair{"ByQTY", "從量稅率"}, std::pair{"Mode", "備　註"}}) {
    TMKGridColumn column;
    column.FieldName = field;
    column.Title = Utf8ToBig5(title);
    column.ReadOnly = true;
    secondColumns.push_back(column);
  }
  CCCode2dGrid->SetColumns(secondColumns);
  second->addWidget(CCCode2dGrid, 1);
  // This panel and RatePanel take turns: CCCode2dASBtnClick shows one and hides the other, and
  // CloseBtnClick turns them back.
  CCCode2dPanel->hide();
  right->addWidget(CCCode2dPanel);

  HintLBox = new QListWidget(this);
  HintLBox->setObjectName("HintLBox");
  HintLBox->setToolTip(Caption("雙擊輸出入規定可以顯示詳細註解"));
  right->addWidget(HintLBox, 1);

  auto* options = new QHBoxLayout;
  ShowOverdueCCCodeCBox = new QCheckBox(Caption("顯示過期的稅則"), this);
  ShowOverdueCCCodeCBox->setObjectName("ShowOverdueCCCodeCBox");
  FullCodeCBox = new QCheckBox(Caption("歷史資料"), this);
  FullCodeCBox->setObjectName("FullCodeCBox");
  FullCodeCBox->setToolTip(Caption("下載所有歷史資料(不勾選則只保存三個月的歷史資料)"));
  FromMorvekSBtn = ToolButton(this, "FromMorvekSBtn", "更新", nullptr);
  CCCodeToEDISBtn = ToolButton(this, "CCCodeToEDISBtn", "EDI", "更新稅則至 EDI 資料庫");
  CCCode2dASBtn = ToolButton(this, "CCCode2dASBtn", "第二欄", "顯示第二欄的各國稅率");
  DisplayCCCodeSymbolBitBtn = ToolButton(this, "DisplayCCCodeSymbolBitBtn", ".", "顯示 / 隱藏章節符號");
  for (QWidget* widget :
       std::initializer_list<QWidget*>{ShowOverdueCCCodeCBox, FullCodeCBox, FromMorvekSBtn, CCCodeToEDISBtn,
                                       CCCode2dASBtn, DisplayCCCodeSymbolBitBtn})
    options->addWidget(widget);
  right->addLayout(options);

  auto* buttons = new QHBoxLayout;
  SelectOneBtn = CaptionButton(this, "SelectOneBtn", "選 取(O)", false);
  ImportBtn = CaptionButton(this, "ImportBtn", "轉 入(T)", false);
  CSearchBtn = CaptionButton(this, "CSearchBtn", "以中文搜尋(C)", false);
  ESearchBtn = CaptionButton(this, "ESearchBtn", "以英文搜尋(E)", false);
  ExitBtn = CaptionButton(this, "ExitBtn", "離 開(X)", false);
  for (QPushButton* button : {SelectOneBtn, ImportBtn, CSearchBtn, ESearchBtn, ExitBtn})
    buttons->addWidget(button);
  right->addLayout(buttons);
  layout->addLayout(right, 1);

  // Gives the boxes their text: rates and dates are formatted, all other fields appear as stored.
  boxes_->DisplayText = [this](const std::string& field) -> std::string {
    if (IsPriceRate(field)) return Trim(PriceRateText(RateOf(*rows_, field)));
    if (IsQtyRate(field)) return Trim(QtyRateText(RateOf(*rows_, field)));
    if (IsDateField(field)) {
      // Null is tested before the value is read, so an empty date column shows an empty box.
      Field& date = rows_->FieldByName(field);
      return date.IsNull() ? std::string() : SlashDateText(date.AsDateTime());
    }
    return rows_->FieldByName(field).AsString();
  };
  // The counterpart of DisplayText. True means the typed text has been dealt with here; false is
  // returned for plain fields, which this function does not write.
  boxes_->Store = [this](const std::string& field, const std::string& typed) {
    Field& column = rows_->FieldByName(field);
    if (IsPriceRate(field) || IsQtyRate(field)) {
      // Text that does not parse as a rate gives no value and empties the column, unlike a date
      // below, where the earlier value stays.
      const std::optional<double> rate =
          IsPriceRate(field) ? ParsePriceRateText(typed) : ParseQtyRateText(typed);
      if (rate)
        column.SetAsFloat(*rate);
      else
        column.Clear();
      return true;
    }
    if (IsDateField(field)) {
      // A date is taken once it reads as one; an empty box empties it.
      TDateTime date = 0;
      // Text that is neither empty nor a readable date changes nothing, and the call still returns
      // true, so a half-typed date is not stored as raw text.
      if (Trim(typed).empty())
        column.Clear();
      else if (ParseDateText(typed, date, false))
        column.SetAsDateTime(date);
      return true;
    }
    return false;
  };

  connect(SelectOneBtn, &QPushButton::clicked, this, &TSetCCCodeFrm::SelectOneBtnClick);
  connect(ExitBtn, &QPushButton::clicked, this, &TSetCCCodeFrm::ExitBtnClick);
  connect(ImportBtn, &QPushButton::clicked, this, &TSetCCCodeFrm::ImportBtnClick);
  connect(CSearchBtn, &QPushButton::clicked, this, &TSetCCCodeFrm::CSearchBtnClick);
  connect(ESearchBtn, &QPushButton::clicked, this, &TSetCCCodeFrm::ESearchBtnClick);
  connect(FromMorvekSBtn, &QToolButton::clicked, this, &TSetCCCodeFrm::FromMorvekSBtnClick);
  connect(CCCodeToEDISBtn, &QToolButton::clicked, this, &TSetCCCodeFrm::CCCodeToEDISBtnClick);
  // The line number is passed on, not the text, because the note is looked up by its position
  // among all the lines.
  connect(HintLBox, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { HintLBoxDblClick(HintLBox->row(item)); });
  connect(CCCode2dASBtn, &QToolButton::clicked, this, &TSetCCCodeFrm::CCCode2dASBtnClick);
  connect(CloseBtn, &QPushButton::clicked, this, &TSetCCCodeFrm::CloseBtnClick);
  connect(ShowOverdueCCCodeCBox, &QCheckBox::clicked, this, &TSetCCCodeFrm::ShowOverdueCCCodeCBoxClick);
  connect(FullCodeCBox, &QCheckBox::clicked, this, &TSetCCCodeFrm::FullCodeCBoxClick);
  connect(DisplayCCCodeSymbolBitBtn, &QToolButton::clicked, this,
          &TSetCCCodeFrm::DisplayCCCodeSymbolBitBtnClick);
  connect(CCCodeDBGrid->GridModel(), &QAbstractItemModel::modelReset, this, &TSetCCCodeFrm::RowChanged);
  connect(CCCodeDBGrid, &QAbstractItemView::clicked, this, &TSetCCCodeFrm::RowChanged);
  // textEdited fires for typing only. RowChanged fills the box with setText, which does not raise
  // it, so moving through the rows puts no description into edit.
  connect(CNameEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!canEdit_ || !names_->Active()) return;
    try {
      // names_ follows the current tariff row, so empty means that this code has no description
      // yet: a row is appended and given the code that links it to its master.
      if (names_->IsEmpty()) {
        names_->Append();
        names_->FieldByName("CCCode").SetAsString(CurrentCode());
      } else if (names_->State() == DataSetState::Browse) {
        names_->Edit();
      }
      names_->FieldByName("CName").SetAsString(Big5FromQt(text));
    } catch (const DbError& error) {
      ShowMessageBox(error.what(), mtError, mbOK);
    }
  });

  // Editing right: a user with CanDBase or a supervisor.
  canEdit_ = Global.CanDBase || Global.Supervisor;
  // Disabled rather than hidden, since FormShow decides on visibility. ImportBtnClick tests both.
  ImportBtn->setEnabled(canEdit_);
  ShowOverdueCCCodeCBox->setChecked(Global.Settings.On("ShowOverdueCCCode"));
  FullCodeCBox->setChecked(Global.Settings.On("FullHistoryCCCode"));
  CreateSecondColumnScratchTable();
  PrepareForm(this);
  resize(900, 640);
}

// The grids are child widgets, destroyed by the base class after this form's members are gone, so
// they must let go of the datasets here. The second-column table is released before its file is
// deleted.
TSetCCCodeFrm::~TSetCCCodeFrm() {
  CCCodeDBGrid->SetDataSet(nullptr);
  CCCode2dGrid->SetDataSet(nullptr);
  secondColumn_.reset();
  try {
    if (auto db = FindDatabase(Global.WorkDataPath); db && db->TableExists("CCCode2dA"))
      db->DeleteTable("CCCode2dA");
  } catch (const DbError&) {
    // A scratch table left behind is made afresh by the next form.
  }
}

// Builds the table from its catalogue entry in the work folder. FillSecondColumn calls this again
// if the table is not there when it is needed.
void TSetCCCodeFrm::CreateSecondColumnScratchTable() {
  try {
    FindDatabase(Global.WorkDataPath)->CreateTable(*TableCatalogue().Find("CCCode2dA"));
  } catch (const DbError&) {
    // Without it the second-column panel stays empty.
  }
}

// FormShow must run once only: showing a hidden form again would otherwise reopen the rows and
// lose the position.
void TSetCCCodeFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

// Used for the first opening and again after an import, an update or a change of the overdue
// setting. The position is lost, so a caller that wants it back must note the code beforehand.
void TSetCCCodeFrm::OpenRows() {
  // The grid lets go first and gets the rows back at the end, so it does not follow the cursor
  // while the tables are closed and reopened.
  CCCodeDBGrid->SetDataSet(nullptr);
  names_->Close();
  recovery_->Close();
  try {
    // Expired rows are left out, judged by today's date, unless the setting asks for them. The
    // setting must therefore be changed before this call.
    OpenTariffRows(*rows_, !Global.Settings.On("ShowOverdueCCCode"), Today());
    // Linked by CCCode on both sides, the description follows each move in rows_ without a search
    // of its own. Recovery is linked the same way.
    names_->SetMaster(rows_.get(), "CCCode", "CCCode");
    names_->SetOpenMode(canEdit_ ? OpenMode::Shared : OpenMode::ReadOnly);
    names_->Open();
    // The recovery table is optional; without it the marks stay empty and their boxes hidden.
    if (hasRecovery_) {
      recovery_->SetMaster(rows_.get(), "CCCode", "CCCode");
      recovery_->SetOpenMode(canEdit_ ? OpenMode::Shared : OpenMode::ReadOnly);
      recovery_->Open();
    }
  } catch (const DbError& error) {
    ShowMessageBox(Utf8ToBig5("開啟 CCCode 資料時發生錯誤(SwitchFilter) !") + "\r\n" + error.what(), mtError,
                   mbOK);
  }
  // Reached after a failed opening too, so code that reads the rows later has to test Active
  // first, as CurrentCode does.
  boxes_->SetDataSet(rows_.get());
  boxes_->SetReadOnly(!canEdit_);
  CNameEdit->setReadOnly(!canEdit_);
  CCCodeDBGrid->SetDataSet(rows_.get());
}

// Settles what the form is used for. With KeyFieldName set it is a picker; without it, and with no
// CustomerFTP setting, it is maintenance; otherwise it only shows and edits, without the import
// and update buttons.
void TSetCCCodeFrm::FormShow() {
  try {
    // Must be known before OpenRows, which opens the recovery table only when this is true.
    hasRecovery_ = FindDatabase("")->TableExists("Recovery");
  } catch (const DbError&) {
    hasRecovery_ = false;
  }
  RecoveryDBEdit->setVisible(hasRecovery_);
  GoodsDBEdit->setVisible(hasRecovery_);
  OpenRows();
  const bool picker = !KeyFieldName.empty();
  const bool maintenance = !picker && Global.Settings.Text("CustomerFTP").empty();
  SelectOneBtn->setVisible(picker);
  if (picker) ExitBtn->setText(Caption("取 消(X)"));
  // PickMode 1 differs only in this caption; PickMode 2 matters later, when SelectOneBtnClick
  // fills the bookmark.
  if (PickMode == 1) SelectOneBtn->setText(Caption("確 定(O)"));
  ImportBtn->setVisible(maintenance);
  FromMorvekSBtn->setVisible(maintenance);
  // The EDI button needs the right and a customs EDI system to send with.
  CCCodeToEDISBtn->setVisible(maintenance && Global.CanEDI && Global.EDIProgramFound);
  // Needs the rows open, and comes before RowChanged so that the details are read for the row the
  // picker starts on.
  if (picker) PositionPicker();
  CCCodeDBGrid->DataChanged();
  RowChanged();
}

// Puts the cursor on the caller's value. A missing code may be added only when the caller asks for
// it and the user has the editing right.
void TSetCCCodeFrm::PositionPicker() {
  try {
    PositionTariffPicker(*rows_, KeyFieldName, KeyValue, ValidOnDate, AppendIfMissing && canEdit_);
  } catch (const DbError&) {
    ShowMessageBox(
        Utf8ToBig5(
            "資料表 [CCCode] 少了幾個第\r\n二欄稅率的欄位，請用左下角\r\n的更新按鈕，直接從本公司網\r\n"
            "站更新，或聯絡本公司服務人\r\n員幫您排除問題。"),
        mtInformation, mbOK);
    // Hiding the button also stops Alt+O, because SelectOneBtnClick does nothing while the button
    // is not visible.
    SelectOneBtn->hide();
  }
}

// Empty when the rows are closed or there are none. A first row still being inserted into an empty
// set counts, so its typed code is returned.
std::string TSetCCCodeFrm::CurrentCode() {
  if (!rows_->Active() || (rows_->IsEmpty() && rows_->State() != DataSetState::Insert)) return {};
  return rows_->FieldByName("CCCode").AsString();
}

// Brings the description, marks, notes and second column in line with the current row. Call it
// after each move or reopening, once the cursor stands where it should.
void TSetCCCodeFrm::RowChanged() {
  boxes_->Show();
  const std::string code = CurrentCode();
  std::string name;
  if (names_->Active() && !names_->IsEmpty()) name = names_->FieldByName("CName").AsString();
  if (name.empty() && !code.empty()) {
    // A description the table lost: the one kept for the code.
    try {
      Query old;
      old.SetSQL("SELECT `CName` FROM `OldCName` WHERE `CCCode` = :Code");
      old.ParamByName("Code").SetAsString(code);
      // The table is looked for before the query is opened, so a database without it is an
      // ordinary case and not an error.
      if (old.Db()->TableExists("OldCName")) {
        old.Open();
        if (!old.IsEmpty()) name = old.Fields(0).AsString();
      }
    } catch (const DbError&) {
      // No earlier description.
    }
  }
  // While the user is typing in the box its text is left alone; replacing it would throw the
  // cursor to the end and could undo the typing.
  if (!CNameEdit->hasFocus()) CNameEdit->setText(QtFromBig5(name));
  std::string recoveryMark, goodsMark;
  if (hasRecovery_ && recovery_->Active() && !recovery_->IsEmpty()) {
    recoveryMark = recovery_->FieldByName("Recovery").AsString();
    goodsMark = recovery_->FieldByName("Goods").AsString();
  }
  RecoveryDBEdit->setText(QtFromBig5(recoveryMark));
  GoodsDBEdit->setText(QtFromBig5(goodsMark));
  HintLBox->clear();
  // Notes are collected for a stored row only. During an edit or insert the list stays empty until
  // the next call after the row is posted.
  if (!code.empty() && rows_->State() == DataSetState::Browse) {
    try {
      std::string notes;
      CollectTariffControlNotes(*rows_, recoveryMark, goodsMark, kHintWidth, true, true, false, notes);
      for (const std::string& line : SplitTextLines(LocalizeWording(notes)))
        HintLBox->addItem(QtFromBig5(line));
    } catch (const DbError&) {
      // The rule tables are missing: no hints.
    }
  }
  // Filling empties and rewrites a scratch table, so it is done only while the panel can be seen.
  if (CCCode2dPanel->isVisible()) FillSecondColumn();
}

// Stores the three tables one after the other; a failure in one is shown and the next is still
// tried. Nothing is returned, so a caller that depends on success must look at the state of rows_
// afterwards.
void TSetCCCodeFrm::PostPendingEdits() {
  try {
    if (recovery_->Active() && recovery_->State() != DataSetState::Browse) recovery_->Post();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  PostTariffRow();
  try {
    if (names_->Active() && names_->State() != DataSetState::Browse) names_->Post();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
}

// True when nothing was pending or the row was stored, false when it was refused. After a refusal
// the message has been shown and the caller must not move the cursor.
bool TSetCCCodeFrm::PostTariffRow() {
  if (!rows_->Active() || rows_->State() == DataSetState::Browse) return true;
  const std::string code = rows_->FieldByName("CCCode").AsString();
  // The check comes before Post, so a malformed code does not reach the table and the row stays
  // open for correction.
  const TariffCodeCheck check = CheckTariffCodeForSave(code);
  if (!check.Ok) {
    ShowMessageBox(check.Message, mtError, mbOK);
    return false;
  }
  try {
    rows_->Post();
  } catch (const DbError& error) {
    // A duplicate key gets a message naming the code; any other database error is shown in its own
    // words.
    if (error.Kind() == DbErrorKind::KeyViolation)
      ShowMessageBox(TariffDuplicateMessage(code), mtError, mbOK);
    else
      ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
  CCCodeDBGrid->DataChanged();
  return true;
}

void TSetCCCodeFrm::DeleteTariffRow() {
  if (rows_->IsEmpty()) return;
  // Any answer but Yes, closing the box included, keeps the row.
  if (ShowMessageBox(Utf8ToBig5("確定要刪除這筆資料嗎 ?"), mtConfirmation, mbYes | mbNo) != mrYes) return;
  rows_->Delete();
}

void TSetCCCodeFrm::SelectOneBtnClick() {
  // Alt+O calls this directly, so a form that is not a picker has to be turned away here.
  if (!SelectOneBtn->isVisible()) return;
  PostPendingEdits();
  // A refused save leaves the row in edit; the picker then stays open and returns nothing.
  if (rows_->State() != DataSetState::Browse) return;
  if (rows_->IsEmpty()) return;
  // The returned value comes from the field the caller named, which need not be CCCode.
  KeyValue = rows_->FieldByName(KeyFieldName).AsString();
  SelectedStartDate = SlashDateText(rows_->FieldByName("StartDate").AsDateTime());
  // With PickMode 2 the caller gets an empty bookmark, otherwise the place of the chosen row.
  SelectedBookmark = PickMode == 2 ? Bookmark() : rows_->GetBookmark();
  // The hint list noted this code already: the editor shows its notes again
  // for the code it receives.
  TariffNotes().LastCode.clear();
  accept();
}

void TSetCCCodeFrm::ExitBtnClick() { reject(); }

// Leaving by the exit button, Esc or the close box: a picker left without
// choosing drops its pending edits; maintenance stores them.
void TSetCCCodeFrm::reject() {
  // Cancelling puts no half-typed row into the tables when the user was only looking for a code.
  if (!KeyFieldName.empty()) {
    for (DataSet* rows : std::initializer_list<DataSet*>{recovery_.get(), rows_.get(), names_.get()})
      if (rows->Active() && rows->State() != DataSetState::Browse) rows->Cancel();
  } else {
    PostPendingEdits();
  }
  QDialog::reject();
}

// False also covers closed rows, so callers need no test of their own.
bool TSetCCCodeFrm::LocateCode(const std::string& code) {
  return rows_->Active() && rows_->Locate("CCCode", {Variant(code)});
}

// Stops at the first row whose code is not smaller as text: looking for 01012900 among 01012100
// and 01013000 ends on 01013000. When no code is that large, the last row is taken. The user is
// told that the code itself was not found.
void TSetCCCodeFrm::GoNearestCode(const std::string& code) {
  for (rows_->First(); !rows_->Eof(); rows_->Next())
    if (rows_->FieldByName("CCCode").AsString() >= code) break;
  if (rows_->Eof()) rows_->Last();
  CCCodeDBGrid->DataChanged();
  ShowMessageBox(Utf8ToBig5("找不到此稅則 (") + FormatCCCCode(code) + Utf8ToBig5(")。"), mtInformation, mbOK);
}

// The search dialog over a description table; the chosen row's code is
// located, or the nearest following one.
void TSetCCCodeFrm::SearchDescriptions(const std::string& table, const std::string& keyField) {
  // The search ends in a move to another row, so edits are stored before it starts.
  PostPendingEdits();
  std::string code;
  try {
    TSearchFrm search(this);
    search.SetTableName(table);
    search.SetKeyField(keyField);
    search.Session.KeyValue = CurrentCode();
    search.PrepareSearch("", "CCCode", 0);
    search.OpenSearchQuery();
    // Leaving the dialog without a choice keeps the current row.
    if (search.exec() != QDialog::Accepted) return;
    // The code may be in either column of the result. When the second column is CCCode its value
    // is taken; otherwise the key is the code, as in the English search, whose key field is
    // CCCode.
    code = search.Session.SecondColumnName == "CCCode" ? search.Session.SecondValue : search.Session.KeyValue;
  } catch (const DbError&) {
    // A description table missing or unreadable: nothing was chosen.
    return;
  }
  if (!LocateCode(code)) GoNearestCode(code);
  CCCodeDBGrid->DataChanged();
  RowChanged();
}

// Keyed by the description, so the code is expected in the second column of the result; the
// English search below is keyed by the code itself.
void TSetCCCodeFrm::CSearchBtnClick() { SearchDescriptions("CCCName", "CName"); }

void TSetCCCodeFrm::ESearchBtnClick() { SearchDescriptions("CCEName", "CCCode"); }

void TSetCCCodeFrm::ImportBtnClick() {
  // Alt+T arrives here without the button, so both its visibility and the editing right are tested
  // again.
  if (!ImportBtn->isVisible() || !ImportBtn->isEnabled()) return;
  PostPendingEdits();
  OpenDialogRequest request;
  request.Title = Utf8ToBig5("轉入稅則稅率檔");
  // The order of these filters decides which importer runs: the index of the chosen one goes to
  // ImportTariffFile as kind, where 1 is the tariff text, 2 the second column, 3 the Chinese
  // names, 4 the English names and 5 the media file.
  request.Filter = Utf8ToBig5(
      "關稅總局網際網路稅則文字檔 (*.TXT)|*.TXT|關稅總局網際網路稅則第二欄 (*.TXT)|*.TXT|"
      "關稅總局網際網路稅則中文名稱檔(*.TXT)|*.TXT|關稅總局網際網路稅則英文名稱檔(*.TXT)|*.TXT|"
      "關稅總局網際網路稅則媒體檔 (*.TXT)|*.TXT");
  // The shared folder first, then the folder of the file read last.
  request.InitialFolder = importFolder_.empty() ? Global.BaseDatabasePath : importFolder_;
  request.FileMustExist = true;
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  if (answer.Path.empty()) return;
  // Remembered before reading, so the next dialog opens in this folder even if the file could not
  // be read.
  importFolder_ = FolderOfPath(answer.Path);
  std::vector<std::string> lines;
  if (!LoadTextLines(answer.Path, lines)) {
    ShowMessageBox(Utf8ToBig5("檔案 [") + answer.Path + Utf8ToBig5("] 無法讀取 !"), mtError, mbOK);
    return;
  }
  ImportTariffFile(answer.FilterIndex, lines);
}

// Closes the rows, runs the importer for the kind and opens everything again whatever the result.
// Pending edits must be stored beforehand, as ImportBtnClick does, since the tables are closed
// here without posting.
void TSetCCCodeFrm::ImportTariffFile(int kind, const std::vector<std::string>& lines) {
  // The form lets go of the rows while the tables are rebuilt.
  CCCodeDBGrid->SetDataSet(nullptr);
  rows_->Close();
  names_->Close();
  recovery_->Close();
  auto db = FindDatabase("");
  TariffImportReport report;
  switch (kind) {
    case 1: report = ImportTariffTextFile(db, lines, Today()); break;
    case 2: report = ImportSecondColumnFile(db, lines, Today()); break;
    case 3: report = ImportChineseNameFile(db, lines); break;
    case 4: report = ImportEnglishNameFile(db, lines); break;
    case 5: report = ImportTariffMediaFile(db, lines, Today()); break;
    default: report.Error = Utf8ToBig5("不明的檔案種類 !"); break;
  }
  // Ends the progress display before any message box appears.
  CurrentUiPort().ProgressDone();
  OpenRows();
  CCCodeDBGrid->DataChanged();
  RowChanged();
  // One of three outcomes is reported: the error, a summary, or the importer's notes, each in its
  // own box.
  if (!report.Done)
    ShowMessageBox(report.Error, mtError, mbOK);
  else if (report.Summary)
    ShowMessageBox(TariffImportReportText(report), mtInformation, mbOK);
  else
    for (const std::string& note : report.Notes) ShowMessageBox(note, mtInformation, mbOK);
}

void TSetCCCodeFrm::FromMorvekSBtnClick() {
  // Stored before the update runs, because the rows are reopened afterwards and edits still
  // pending would have no row to return to.
  PostPendingEdits();
  {
    // The inner block destroys the update form before the tables are opened again.
    TUpgradeFromMorvekFrm form(this);
    form.UpdateType = kTariffTablesUpdate;
    form.exec();
  }
  OpenRows();
  rows_->Last();
  CCCodeDBGrid->DataChanged();
  RowChanged();
}

void TSetCCCodeFrm::CCCodeToEDISBtnClick() {
  // The customs EDI system reads the tariff tables of this database: the
  // rows become its own once they are stored.
  PostPendingEdits();
  CCCodeDBGrid->DataChanged();
}

// The list holds the notes broken into lines, so all of them are handed over, turned back into
// Big5, for HintNoteAt to find the note belonging to the clicked one. An empty answer shows
// nothing.
void TSetCCCodeFrm::HintLBoxDblClick(int line) {
  std::vector<std::string> lines;
  for (int i = 0; i < HintLBox->count(); ++i) lines.push_back(Big5FromQt(HintLBox->item(i)->text()));
  const std::string note = HintNoteAt(lines, line);
  if (!note.empty()) ShowMessageBox(note, mtInformation, mbOK);
}

// Rebuilds the scratch table for the current code, one row for each country, and shows it in the
// grid.
void TSetCCCodeFrm::FillSecondColumn() {
  // Second-column rates are kept by the first eight characters of the code: 01012100106 is looked
  // up as 01012100. An empty code stays empty and finds no rates.
  const std::string code = CurrentCode().substr(0, 8);
  CCCode2dLabel->setText(QtFromBig5(code));
  // Grid first, then table: the grid must not point at a table that is gone, and the old table
  // must be closed before it is emptied.
  CCCode2dGrid->SetDataSet(nullptr);
  secondColumn_.reset();
  try {
    auto work = FindDatabase(Global.WorkDataPath);
    if (!work->TableExists("CCCode2dA")) CreateSecondColumnScratchTable();
    work->EmptyTable("CCCode2dA");
    auto table = std::make_unique<Table>("CCCode2dA", Global.WorkDataPath);
    table->Open();
    Query rates;
    rates.SetSQL("SELECT * FROM `CCCode2d` WHERE `CCCode` = :Code");
    rates.ParamByName("Code").SetAsString(code);
    if (rates.Db()->TableExists("CCCode2d")) {
      rates.Open();
      for (; !rates.Eof(); rates.Next()) {
        // One rate row may name several countries. A row naming three becomes three rows here,
        // with the same dates and rates, so that the list can be searched by country.
        for (const std::string& country : SplitLowCountry(rates.FieldByName("LowCountry").AsString())) {
          try {
            table->Append();
            table->FieldByName("Country").SetAsString(country);
            table->FieldByName("StartDate").SetValue(rates.FieldByName("StartDate").Value());
            table->FieldByName("EndDate").SetValue(rates.FieldByName("EndDate").Value());
            // Only the mark "F" gets a remark; for any other mode the column stays blank.
            table->FieldByName("Mode").SetAsString(rates.FieldByName("Mode").AsString() == "F"
                                                       ? LocalizeWording(Utf8ToBig5("機動"))
                                                       : std::string());
            table->FieldByName("ByPrice").SetValue(rates.FieldByName("PriceDutyRate").Value());
            table->FieldByName("ByQTY").SetValue(rates.FieldByName("QtyDutyRate").Value());
            table->Post();
          } catch (const DbError&) {
            // A country row that cannot be stored is dropped and the next one is tried, so one bad
            // entry does not empty the whole list.
            table->Cancel();
          }
        }
      }
    }
    table->First();
    // The open data file's seller country, when there is one.
    const std::string seller = Trim(ReadEntryFieldIn(Global.WorkDataPath, kSellerCountryField));
    // Puts the cursor on the seller's country, so its rate is the one in view; if it is not in the
    // list, no message is given.
    if (!seller.empty()) table->Locate("Country", {Variant(seller)});
    // The table becomes a member only once it is complete. After an error above, the grid stays
    // without a dataset and does not show a half-filled list.
    secondColumn_ = std::move(table);
    CCCode2dGrid->SetDataSet(secondColumn_.get());
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
}

void TSetCCCodeFrm::CCCode2dASBtnClick() {
  RatePanel->hide();
  // Shown before it is filled; from now on RowChanged refills it at each move, because it tests
  // whether the panel is visible.
  CCCode2dPanel->show();
  FillSecondColumn();
}

void TSetCCCodeFrm::CloseBtnClick() {
  // The grid lets go before the table is destroyed. With the panel hidden, RowChanged stops
  // refilling it.
  CCCode2dGrid->SetDataSet(nullptr);
  secondColumn_.reset();
  CCCode2dPanel->hide();
  RatePanel->show();
}

void TSetCCCodeFrm::ShowOverdueCCCodeCBoxClick() {
  const bool show = ShowOverdueCCCodeCBox->isChecked();
  // Nothing is written or reopened when the box already agrees with the setting.
  if (show == Global.Settings.On("ShowOverdueCCCode")) return;
  // Set before OpenRows, which reads this switch to decide whether expired rows are left out.
  Global.Settings.Switches["ShowOverdueCCCode"] = show;
  WriteSystemINIBool("System", "ShowOverdueCCCode", show);
  // Noted before the rows are reopened, to return to the same code. When expired rows have just
  // been hidden, the code may no longer be among them and the search then finds nothing.
  const std::string code = CurrentCode();
  PostPendingEdits();
  OpenRows();
  if (!code.empty()) LocateCode(code);
  CCCodeDBGrid->DataChanged();
  RowChanged();
}

// Changes the setting only; the rows on screen stay as they are.
void TSetCCCodeFrm::FullCodeCBoxClick() {
  const bool full = FullCodeCBox->isChecked();
  if (full == Global.Settings.On("FullHistoryCCCode")) return;
  Global.Settings.Switches["FullHistoryCCCode"] = full;
  WriteSystemINIBool("System", "FullHistoryCCCode", full);
}

// Only the display changes: the stored codes keep their form, and the grid's ShownText adds the
// dots according to this switch.
void TSetCCCodeFrm::DisplayCCCodeSymbolBitBtnClick() {
  const bool symbols = !Global.Settings.On("DisplayCCCodeSymbol");
  Global.Settings.Switches["DisplayCCCodeSymbol"] = symbols;
  WriteSystemINIBool("System", "DisplayCCCodeSymbol", symbols);
  if (rows_->Active()) rows_->First();
  CCCodeDBGrid->DataChanged();
  RowChanged();
}

// Collects typed digits into a code and passes each one to typed_ together with the rows. Any
// other key ends the run, so the next digit starts a new code.
void TSetCCCodeFrm::CCCodeDBGridKey(int key) {
  if (key < Qt::Key_0 || key > Qt::Key_9) {
    typed_.Reset();
    return;
  }
  if (!rows_->Active()) return;
  // A pending edit has to be stored before the digit search may move the cursor; a refused code
  // keeps its row and the digit is ignored.
  if (rows_->State() != DataSetState::Browse && !PostTariffRow()) return;
  try {
    // Qt numbers the digit keys in sequence, so the distance from Key_0 gives the character: Key_7
    // becomes '7'.
    typed_.AddDigit(static_cast<char>('0' + (key - Qt::Key_0)), *rows_);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  CCCodeDBGrid->DataChanged();
  RowChanged();
}

// Tells eventFilter whether the grid may go to another row; false means the save was refused and
// its message has been shown.
bool TSetCCCodeFrm::LeaveRowByGrid() {
  if (!rows_->Active() || rows_->State() == DataSetState::Browse) return true;
  // A new row nothing was typed into is dropped by the grid itself.
  if (rows_->State() == DataSetState::Insert && !rows_->Modified()) return true;
  return PostTariffRow();
}

namespace {

// The grid keys that take the cursor to another row.
bool LeavesRow(const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return true;
    // Without Ctrl these two keys move within the row, so no save is needed.
    case Qt::Key_Home:
    case Qt::Key_End: return (key.modifiers() & Qt::ControlModifier) != 0;
    default: return false;
  }
}

}  // namespace

// Returning true swallows the event, which is how a refused save keeps the grid from moving. When
// the save succeeds the event goes on and the grid makes the move itself.
bool TSetCCCodeFrm::eventFilter(QObject* object, QEvent* event) {
  // The grid stores a pending edit itself when it leaves the row, without the
  // code rule: a click on another row, a wheel step or a moving key posts it
  // here first, and a refused code keeps the row current in edit.
  const bool gridArea =
      object == CCCodeDBGrid->viewport() || object == CCCodeDBGrid->verticalHeader()->viewport();
  if (gridArea && event->type() == QEvent::MouseButtonPress) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    // Both lookups give -1 where there is no row, so a click on empty space passes the test below
    // untouched.
    const int row = object == CCCodeDBGrid->viewport() ? CCCodeDBGrid->indexAt(at).row()
                                                       : CCCodeDBGrid->verticalHeader()->logicalIndexAt(at);
    // A click on the current row does not save, so the user can go on editing it.
    if (row >= 0 && row != CCCodeDBGrid->GridModel()->CurrentRow() && !LeaveRowByGrid()) return true;
  }
  // A wheel step counts as leaving the row without asking where it would lead.
  if (gridArea && event->type() == QEvent::Wheel && !LeaveRowByGrid()) return true;
  if (object == CCCodeDBGrid && event->type() == QEvent::KeyPress &&
      LeavesRow(*static_cast<QKeyEvent*>(event)) && !LeaveRowByGrid())
    return true;
  if (object == CCCodeDBGrid && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Digits of the number pad carry the keypad modifier and must count too, while digits with
    // Ctrl, Alt or Shift are left to the grid.
    if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
      if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9) {
        CCCodeDBGridKey(key->key());
        return true;
      }
      // Any other plain key ends the typed code, as does coming back to the grid below.
      typed_.Reset();
    }
  }
  if (object == CCCodeDBGrid && event->type() == QEvent::FocusIn) typed_.Reset();
  return QDialog::eventFilter(object, event);
}

void TSetCCCodeFrm::keyPressEvent(QKeyEvent* event) {
  // The shortcuts call the same handlers as the buttons, so those handlers do their own tests for
  // hidden or disabled buttons.
  if (event->modifiers() == Qt::AltModifier) {
    switch (event->key()) {
      case Qt::Key_Left: CCCodeDBGrid->setFocus(); return;
      case Qt::Key_Right: boxes_->Box("CCCode")->setFocus(); return;
      case Qt::Key_C: CSearchBtnClick(); return;
      case Qt::Key_E: ESearchBtnClick(); return;
      case Qt::Key_O: SelectOneBtnClick(); return;
      case Qt::Key_X: ExitBtnClick(); return;
      // Without the editing right the key is still used up here and does not reach the dialog.
      case Qt::Key_T:
        if (canEdit_) ImportBtnClick();
        return;
      default: break;
    }
  }
  if (event->key() == Qt::Key_F1) {
    ShowHelpPage(kTariffHelpTopic);
    return;
  }
  QDialog::keyPressEvent(event);
}

// The dialog's own closeEvent calls reject, so the close box follows the same rule for pending
// edits as the exit button.
void TSetCCCodeFrm::closeEvent(QCloseEvent* event) { QDialog::closeEvent(event); }

}  // namespace vyr
