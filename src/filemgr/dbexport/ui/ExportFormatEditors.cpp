/*
 * Edits the formats that tell an export to outside databases what to write and where, with one
 * class serving either header or item formats. The options of a format live in lists in Global and
 * are copied to and from the controls, while its field rows are read from the database and posted
 * one at a time. current_ and row_ say what the controls belong to, so pending edits are posted
 * and stored before either moves. Changed codes collect in touchedCodes_, and SaveSettings writes
 * their options.
 */
#include "filemgr/dbexport/ui/ExportFormatEditors.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <tuple>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/db/DriverAliases.h"
#include "common/db/ExportDBaseSettingsWriter.h"
#include "common/db/ExportDBaseTextForms.h"
#include "common/db/ExportFormatCodes.h"
#include "common/db/TableRoutines.h"
#include "common/files/PathOptions.h"
#include "common/files/TextFiles.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/registry/Customers.h"
#include "exchange/dbexport/CustomerChoice.h"
#include "exchange/dbexport/DbExportChoices.h"
#include "exchange/dbexport/ExportKeyRules.h"
#include "filemgr/dbexport/ui/ExportFormatPrintFrm.h"
#include "filemgr/dbexport/ui/SelectCustomerFrm.h"
#include "filemgr/reports/ui/SetAuto2ExcelFrm.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/interaction/BusyCursor.h"
#include "platform/system/Clock.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

namespace {

// Entries are added in the order of codes, so a box position is also an index into that list.
// ShowRow and RowOfControls rely on this and must use the same list the box was filled from.
QComboBox* CodeList(QWidget* parent, const char* name, const std::vector<ExportCodeText>& codes) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  for (const ExportCodeText& code : codes) box->addItem(QtFromBig5(code.Text));
  return box;
}

// Blank text gives 0, and so does text that is not a whole number, since toInt returns 0 on
// failure: "12" gives 12, "1x" gives 0.
int DetailNumber(const QLineEdit* edit) {
  return Big5FromQt(edit->text()).empty() ? 0 : edit->text().trimmed().toInt();
}

std::string AllChoiceText() { return LocalizeWording("全部"_b5); }

}  // namespace

// items is fixed for the life of the dialog. The item option boxes, the radio buttons and
// DelKeyCBox are created only when it is set, so code that touches them must test items_ or the
// pointer first. Formats are not loaded here but at the first show.
TExportFormatEditor::TExportFormatEditor(bool items, QWidget* owner) : QDialog(owner), items_(items) {
  setObjectName(items ? "TSetExportBodyFrm" : "TSetExportFormatFrm");
  setWindowTitle(Caption(items ? "定義表身資料匯出至資料庫的格式" : "定義表頭尾資料匯出至資料庫的格式"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  const auto label = [this, top](const char* text, int row, int column) {
    top->addWidget(new QLabel(Caption(text), this), row, column);
  };
  const auto combo = [this](const char* name, bool editable) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    box->setEditable(editable);
    return box;
  };
  const auto tool = [this](const char* name, const char* hint) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText("...");
    button->setToolTip(Caption(hint));
    return button;
  };
  DefaultCodeCBox = combo("DefaultCodeCBox", false);
  CustomerCBox = combo("CustomerCBox", false);
  SearchBtn = tool("SearchBtn", "選取需要匯出資料的客戶名稱");
  CodeCBox = combo("CodeCBox", true);
  DatabaseTypeCBox = combo("DatabaseTypeCBox", false);
  const std::vector<std::string>& kinds = ExportTargetKindTexts();
  // The position in this box is stored as DBType, so kinds may be left off only at the end: 0 to 3
  // are offered in any case, 4 onward when ToMSSQLOn is set. Skipping one in the middle would
  // shift the meaning of those after it.
  for (std::size_t i = 0; i < kinds.size(); ++i)
    if (i < 4 || Global.Settings.On("ToMSSQLOn"))
      DatabaseTypeCBox->addItem(QtFromBig5(LocalizeWording(kinds[i])));
  JRWAutoCBox = new QCheckBox(Caption("自動匯出"), this);
  JRWAutoCBox->setObjectName("JRWAutoCBox");
  JRWClearCBox = new QCheckBox(Caption("匯出前清空"), this);
  JRWClearCBox->setObjectName("JRWClearCBox");
  ExcelSBtn = tool(items ? "OutExcelSBtn" : "SetExcelSBtn", "設定自動匯出至 Excel");
  ExcelSBtn->setText("Excel");
  ByEntrySBtn = tool("ByEntrySBtn", "設定 [項次內容不為空白，才自動匯出] 的項次號碼");
  DatabaseModeCBox = combo("DatabaseModeCBox", false);
  for (const std::string& text : ExportNamingTexts()) DatabaseModeCBox->addItem(QtFromBig5(text));
  DatabaseNameEdit = new QLineEdit(this);
  DatabaseNameEdit->setObjectName("DatabaseNameEdit");
  MySQLAliasLB = new QLabel(Caption("資料庫別名"), this);
  MySQLAliasLB->setObjectName("MySQLAliasLB");
  MySQLAliasCBox = combo("MySQLAliasCBox", true);
  LoginUserCBox = combo("LoginUserCBox", true);
  LoginUserCBox->setToolTip(Caption("使用者"));
  ExportIECBox = combo("ExportIECBox", false);
  ExportIECBox->setToolTip(Caption("匯出時機"));
  for (const char* text : {"全部", "進口", "出口"}) ExportIECBox->addItem(Caption(text));
  ExportSYSCBox = combo("ExportSYSCBox", false);
  ExportSYSCBox->setToolTip(Caption("使用軟體"));
  for (const char* text : {"All", "VYR", "PNX"}) ExportSYSCBox->addItem(text);
  SetAppWatSBtn = tool("SetAppWatSBtn", "設定需要匯出的報單類別");

  label("預設匯出代碼", 0, 0);
  top->addWidget(DefaultCodeCBox, 0, 1);
  label("需匯出的客戶", 0, 2);
  top->addWidget(CustomerCBox, 0, 3);
  top->addWidget(SearchBtn, 0, 4);
  label("編輯格式代碼", 1, 0);
  top->addWidget(CodeCBox, 1, 1);
  label("資料庫種類", 1, 2);
  top->addWidget(DatabaseTypeCBox, 1, 3);
  auto* flags = new QHBoxLayout;
  for (QWidget* widget : std::initializer_list<QWidget*>{JRWAutoCBox, JRWClearCBox, ExcelSBtn, ByEntrySBtn})
    flags->addWidget(widget);
  top->addLayout(flags, 1, 4);
  label("資料庫名稱別", 2, 0);
  top->addWidget(DatabaseModeCBox, 2, 1);
  label("資料庫名稱", 2, 2);
  top->addWidget(DatabaseNameEdit, 2, 3);
  auto* alias = new QHBoxLayout;
  alias->addWidget(MySQLAliasLB);
  alias->addWidget(MySQLAliasCBox);
  top->addLayout(alias, 2, 4);
  auto* who = new QHBoxLayout;
  for (QWidget* widget :
       std::initializer_list<QWidget*>{LoginUserCBox, ExportIECBox, ExportSYSCBox, SetAppWatSBtn})
    who->addWidget(widget);
  top->addLayout(who, 3, 1, 1, 4);
  if (items) {
    auto* options = new QHBoxLayout;
    const auto check = [this, options](QCheckBox*& box, const char* name, const char* text) {
      box = new QCheckBox(Caption(text), this);
      box->setObjectName(name);
      options->addWidget(box);
    };
    check(BMarkCBox, "BMarkCBox", "大品名");
    check(TotalCBox, "TotalCBox", "總計列");
    check(SubTotalCBox, "SubTotalCBox", "小計列");
    check(SpaceCBox, "SpaceCBox", "空白列");
    ItemBodyCBox = combo("ItemBodyCBox", false);
    for (const char* text : {"用Item", "用PAKG", "用eTrade", "用Body"}) ItemBodyCBox->addItem(Caption(text));
    options->addWidget(ItemBodyCBox);
    const auto radio = [this, options](QRadioButton*& button, const char* name, const char* text) {
      button = new QRadioButton(Caption(text), this);
      button->setObjectName(name);
      options->addWidget(button);
    };
    // Radio buttons exclude the others under the same parent, so each pair gets a parent widget of
    // its own. Under a single parent, choosing 按數量分項 would untick 一項轉成一列.
    auto* layoutGroup = new QWidget(this);
    auto* byGroup = new QWidget(this);
    auto* layoutRow = new QHBoxLayout(layoutGroup);
    auto* byRow = new QHBoxLayout(byGroup);
    layoutRow->setContentsMargins(0, 0, 0, 0);
    byRow->setContentsMargins(0, 0, 0, 0);
    radio(OneLineRBtn, "OneLineRBtn", "一列轉成一列");
    radio(OneItemRBtn, "OneItemRBtn", "一項轉成一列");
    layoutRow->addWidget(OneLineRBtn);
    layoutRow->addWidget(OneItemRBtn);
    radio(ByItemNoRBtn, "ByItemNoRBtn", "按項次分項");
    radio(ByQTYRBtn, "ByQTYRBtn", "按數量分項");
    byRow->addWidget(ByItemNoRBtn);
    byRow->addWidget(ByQTYRBtn);
    options->addWidget(layoutGroup);
    options->addWidget(byGroup);
    OneLineRBtn->setChecked(true);
    ByItemNoRBtn->setChecked(true);
    top->addLayout(options, 4, 0, 1, 5);
    connect(OneItemRBtn, &QRadioButton::toggled, this, [this](bool on) { OneItemRBtnClick(on); });
  }
  layout->addLayout(top);

  auto* middle = new QHBoxLayout;
  FormatDBGrid = new QTableWidget(this);
  FormatDBGrid->setObjectName("FormatDBGrid");
  FormatDBGrid->setColumnCount(5);
  FormatDBGrid->setHorizontalHeaderLabels(
      {Caption("序號"), Caption("目的欄位名稱"), Caption("型態"), Caption("長度"), "Key"});
  FormatDBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FormatDBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FormatDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  middle->addWidget(FormatDBGrid, 1);
  auto* detail = new QGridLayout;
  const auto edit = [this](const char* name) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    return box;
  };
  SEQEdit = edit("SEQEdit");
  DataTypeCBox = CodeList(this, "DataTypeCBox", ExportDataTypeCodes(items));
  DataFromCBox = combo("DataFromCBox", true);
  for (const std::string& name : ExportSystemDataNames(items)) DataFromCBox->addItem(QtFromBig5(name));
  // Filling an empty box selects its first entry; -1 leaves the source blank until a row is shown.
  DataFromCBox->setCurrentIndex(-1);
  ConditionCBox = CodeList(this, "ConditionCBox", ExportConditionCodes());
  LineEdit = edit("LineEdit");
  StartPosEdit = edit("StartPosEdit");
  DataLenEdit = edit("DataLenEdit");
  ShowNameEdit = edit("ShowNameEdit");
  FieldNameEdit = edit("FieldNameEdit");
  FieldTypeCBox = CodeList(this, "FieldTypeCBox", ExportFieldTypeCodes(items));
  FieldLengthEdit = edit("FieldLengthEdit");
  KeyCBox = new QCheckBox(Caption("是否為鍵值"), this);
  KeyCBox->setObjectName("KeyCBox");
  NoteEdit = edit("NoteEdit");
  LineLabel = new QLabel(Caption("擷取行數"), this);
  LineLabel->setObjectName("LineLabel");
  int r = 0;
  const auto detailRow = [&](QWidget* caption, QWidget* field) {
    detail->addWidget(caption, r, 0);
    detail->addWidget(field, r++, 1);
  };
  const auto text = [this](const char* caption) { return new QLabel(Caption(caption), this); };
  detailRow(text("序號"), SEQEdit);
  detailRow(text("資料型態"), DataTypeCBox);
  detailRow(text("資料來源"), DataFromCBox);
  detailRow(text("擷取條件"), ConditionCBox);
  detailRow(LineLabel, LineEdit);
  StartPosLabel = text("擷取位置");
  StartPosLabel->setObjectName("StartPosLabel");
  detailRow(StartPosLabel, StartPosEdit);
  DataLenLabel = text("長度");
  DataLenLabel->setObjectName("DataLenLabel");
  detailRow(DataLenLabel, DataLenEdit);
  detailRow(text("編輯名稱"), ShowNameEdit);
  detailRow(text("目的欄位 名稱"), FieldNameEdit);
  detailRow(text("資料型態"), FieldTypeCBox);
  detailRow(text("資料長度"), FieldLengthEdit);
  detail->addWidget(KeyCBox, r++, 1);
  if (items) {
    DelKeyCBox = new QCheckBox(Caption("清空依據"), this);
    DelKeyCBox->setObjectName("DelKeyCBox");
    detail->addWidget(DelKeyCBox, r++, 1);
  }
  detailRow(text("備註"), NoteEdit);
  auto* navigator = new QHBoxLayout;
  const auto rowButton = [this, navigator](const char* name, const char* caption) {
    auto* button = CaptionButton(this, name, caption, false);
    button->setToolTip(Caption(caption));
    navigator->addWidget(button);
    return button;
  };
  // The moves go through the grid, so a changed row is posted first as when
  // another row is clicked.
  const auto moveButton = [this, &rowButton](const char* name, const char* caption, auto target) {
    // Targets may lie outside the grid and are clamped. With 5 rows, 上一筆 on row 0 asks for -1 and
    // gets 0, and 至尾筆 asks for the largest int and gets 4.
    connect(rowButton(name, caption), &QPushButton::clicked, this, [this, target] {
      const int count = FormatDBGrid->rowCount();
      if (count > 0)
        FormatDBGrid->setCurrentCell(std::clamp(target(FormatDBGrid->currentRow()), 0, count - 1), 0);
    });
  };
  moveButton("FirstRowBtn", "第一筆", [](int) { return 0; });
  moveButton("PriorRowBtn", "上一筆", [](int row) { return row - 1; });
  moveButton("NextRowBtn", "下一筆", [](int row) { return row + 1; });
  moveButton("LastRowBtn", "至尾筆", [](int) { return std::numeric_limits<int>::max(); });
  QPushButton* insert = rowButton("InsertRowBtn", "增加");
  QPushButton* remove = rowButton("DeleteRowBtn", "刪除");
  QPushButton* post = rowButton("PostRowBtn", "存檔");
  QPushButton* cancel = rowButton("CancelRowBtn", "取消");
  detail->addLayout(navigator, r++, 0, 1, 2);
  middle->addLayout(detail);
  layout->addLayout(middle, 1);

  auto* buttons = new QHBoxLayout;
  const auto formatButton = [this, buttons](const char* name, const char* caption) {
    auto* button = CaptionButton(this, name, caption, false);
    buttons->addWidget(button);
    return button;
  };
  QPushButton* deleteFormat = formatButton("DeleteBtn", "刪除格式");
  QPushButton* exportFormat = formatButton("ExportBtn", "匯出格式");
  QPushButton* importFormat = formatButton("ImportBtn", "匯入格式");
  QPushButton* duplicate = formatButton("DupFormatBtn", "複製格式");
  QPushButton* print = formatButton("PrintBtn", "列 印(&P)");
  QPushButton* exit = formatButton("ExitBtn", "離 開(&X)");
  layout->addLayout(buttons);
  resize(1000, 640);
  PrepareForm(this);

  // activated fires when the user picks an entry, not when code sets the index. With
  // currentIndexChanged, FillCodeLists and ShowFormatControls would set off the storing and
  // reloading of CodeCBoxClick in the middle of their own work.
  connect(CodeCBox, qOverload<int>(&QComboBox::activated), this,
          [this](int position) { CodeCBoxClick(position); });
  connect(CodeCBox->lineEdit(), &QLineEdit::editingFinished, this, [this] { CodeCBoxExit(); });
  connect(DatabaseTypeCBox, qOverload<int>(&QComboBox::activated), this, [this] { DatabaseTypeCBoxClick(); });
  connect(DatabaseNameEdit, &QLineEdit::editingFinished, this, [this] { DatabaseNameEditExit(); });
  connect(SearchBtn, &QToolButton::clicked, this, [this] { SearchBtnClick(); });
  connect(ExcelSBtn, &QToolButton::clicked, this, [this] { ExcelSBtnClick(); });
  connect(ByEntrySBtn, &QToolButton::clicked, this, [this] { ByEntrySBtnClick(); });
  connect(SetAppWatSBtn, &QToolButton::clicked, this, [this] { SetAppWatSBtnClick(); });
  // This signal also follows text set by code, so the labels change with each row shown as well as
  // with typing.
  connect(DataFromCBox, &QComboBox::currentTextChanged, this,
          [this](const QString& value) { SetLineCaption(Big5FromQt(value) == "報單的總頁數"_b5); });
  // A move between columns of one row is no change of row, and a row of -1 means the grid has lost
  // its current cell; neither may start a selection.
  connect(FormatDBGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
    if (row != previous && row >= 0) SelectRow(row);
  });
  connect(insert, &QPushButton::clicked, this, [this] { InsertRow(); });
  connect(remove, &QPushButton::clicked, this, [this] { DeleteRow(); });
  connect(post, &QPushButton::clicked, this, [this] { PostRow(); });
  // Nothing is posted: the rows are read again, which overwrites the controls. row_ still names
  // the row that was current before an insertion began, so that row comes back.
  connect(cancel, &QPushButton::clicked, this, [this] {
    inserting_ = false;
    ReloadRows(row_);
  });
  connect(deleteFormat, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
  connect(exportFormat, &QPushButton::clicked, this, [this] { ExportBtnClick(); });
  connect(importFormat, &QPushButton::clicked, this, [this] { ImportBtnClick(); });
  connect(duplicate, &QPushButton::clicked, this, [this] { DupFormatBtnClick(); });
  connect(print, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
  connect(exit, &QPushButton::clicked, this, [this] { ExitBtnClick(); });

  // value is both the text proposed and the answer. On cancel it is left alone and false is
  // returned, so callers pass a copy of the stored setting and write it back on true.
  AskText = [this](const std::string& caption, const std::string& prompt, std::string& value) {
    bool ok = false;
    const QString typed = QInputDialog::getText(this, QtFromBig5(caption), QtFromBig5(prompt),
                                                QLineEdit::Normal, QtFromBig5(value), &ok);
    if (ok) value = Big5FromQt(typed);
    return ok;
  };

  // The operators of VYRPSW; a failing query leaves "全部" alone.
  LoginUserCBox->addItem(QtFromBig5(AllChoiceText()));
  try {
    Query users("");
    users.SetSQL("Select `OPName` From `VYRPSW`");
    users.Open();
    for (; !users.Eof(); users.Next())
      LoginUserCBox->addItem(QtFromBig5(users.FieldByName("OPName").AsString()));
  } catch (const DbError&) {
  }
}

int TExportFormatEditor::FormatCount() const {
  return items_ ? Global.ExportDBaseBodyCount : Global.ExportDBaseEntryCount;
}

// index is not checked and must lie in 0 to FormatCount() - 1. The reference points into the
// shared list in Global, so do not hold it across AddFormat, which grows that list.
TExportDBaseEntry& TExportFormatEditor::FormatAt(int index) {
  return items_ ? static_cast<TExportDBaseEntry&>(Global.ExportDBaseBodies[static_cast<std::size_t>(index)])
                : Global.ExportDBaseEntries[static_cast<std::size_t>(index)];
}

// Null when no format is chosen or the list has become shorter than current_; the callers then
// leave without doing anything.
TExportDBaseEntry* TExportFormatEditor::CurrentFormat() {
  return current_ >= 0 && current_ < FormatCount() ? &FormatAt(current_) : nullptr;
}

// A dialog gets a show event each time it becomes visible again. Loading is limited to the first
// one, as a reload would replace options edited in memory.
void TExportFormatEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

// The order matters: the formats must be loaded before the code lists are filled, the chosen code
// gives ShowFormatControls its current_, and ReloadRows reads the rows of that format.
// DeleteBtnClick runs this again after a format is gone.
void TExportFormatEditor::FormShow() {
  if (items_) {
    LoadExportDBaseBodies();
  } else {
    LoadExportDBaseEntries();
  }
  FillCodeLists();
  LoadCustomerChoices();
  ShowFormatControls();
  ReloadRows(0);
}

void TExportFormatEditor::FillCodeLists() {
  const std::string defaultCode = Global.Settings.Text(items_ ? "JRBDefault" : "JRWDefault");
  CodeCBox->clear();
  DefaultCodeCBox->clear();
  DefaultCodeCBox->addItem(Caption("匯出時再選"));
  int found = -1;
  for (int i = 0; i < FormatCount(); ++i) {
    CodeCBox->addItem(QtFromBig5(FormatAt(i).Code));
    DefaultCodeCBox->addItem(QtFromBig5(FormatAt(i).Code));
    if (FormatAt(i).Code == defaultCode) found = i;
  }
  // A default naming no format chooses none in the header editor and the
  // first format in the item editor.
  int chosen = defaultCode.empty() ? 0 : found;
  if (chosen < 0 && items_) chosen = 0;
  if (FormatCount() == 0) chosen = -1;
  CodeCBox->setCurrentIndex(chosen);
  // Position 0 is 匯出時再選, so formats sit one place lower here than in CodeCBox: the third format
  // has found 2 and position 3. A default that is empty or names no format shows position 0.
  DefaultCodeCBox->setCurrentIndex(found >= 0 ? found + 1 : 0);
}

// The width of the Customer column limits the codes that StoreFormatControls keeps. When the table
// cannot be described, or gives no positive size, customerWidth_ keeps the value it had.
void TExportFormatEditor::LoadCustomerChoices() {
  try {
    const TableInfo& info = FindDatabase(MainDatabaseName())->Describe("FileMgr");
    const int column = info.FieldIndex("Customer");
    if (column >= 0 && info.Fields[static_cast<std::size_t>(column)].Size > 0)
      customerWidth_ = info.Fields[static_cast<std::size_t>(column)].Size;
  } catch (const DbError&) {
  }
  customerLines_.clear();
  LoadCustomerList(customerLines_, Global.OPName, {}, customerWidth_);
  if (!customerLines_.empty()) customerLines_.erase(customerLines_.begin());  // "全部"
}

// Kinds 2 and 4 are reached through a driver alias, MySQL and SQL Server in turn. For the other
// kinds the alias box is hidden and emptied, so no alias of an earlier format lingers in it.
void TExportFormatEditor::ShowAliasChoice() {
  const int kind = DatabaseTypeCBox->currentIndex();
  const bool shown = kind == 2 || kind == 4;
  MySQLAliasLB->setVisible(shown);
  MySQLAliasCBox->setVisible(shown);
  if (!shown) {
    MySQLAliasCBox->setCurrentIndex(-1);
    MySQLAliasCBox->setEditText({});
  }
  DatabaseNameEdit->setFixedWidth(shown ? 200 : (items_ ? 415 : 422));
  if (!shown) return;
  // Clearing the box also clears its edit text, so the text is kept aside and put back. It may be
  // an alias that the driver list does not contain.
  const std::string current = Big5FromQt(MySQLAliasCBox->currentText());
  std::vector<std::string> aliases;
  ListAliasesOfDriver(aliases, kind == 2 ? "MYSQL" : "SQL SERVER");
  MySQLAliasCBox->clear();
  for (const std::string& name : aliases) MySQLAliasCBox->addItem(QtFromBig5(name));
  MySQLAliasCBox->setEditText(QtFromBig5(current));
}

void TExportFormatEditor::ShowFormatControls() {
  const int position = CodeCBox->currentIndex();
  // With no code selected the header editor drops its current format, while the item editor stays
  // on the one it had.
  if (position >= 0 || !items_) current_ = position;
  TExportDBaseEntry* format = CurrentFormat();
  if (!format) {
    ShowAliasChoice();
    return;
  }
  DatabaseTypeCBox->setCurrentIndex(format->DBType);
  DatabaseModeCBox->setCurrentIndex(format->DBMode);
  ShowAliasChoice();
  if (format->DBType == 2 || format->DBType == 4) {
    MySQLAliasCBox->setEditText(QtFromBig5(format->DBAlias));
    DatabaseNameEdit->setText(QtFromBig5(format->DBName));
  } else {
    // File targets show a form of the name that differs from the stored one; StoreFormatControls
    // turns it back with StoredFileTargetName.
    DatabaseNameEdit->setText(QtFromBig5(ShownFileTargetName(format->DBName)));
  }
  JRWAutoCBox->setChecked(format->DBAuto);
  JRWClearCBox->setChecked(format->DBClear);
  CustomerCBox->clear();
  // An empty customer list means every customer and is shown as a single entry saying so.
  // StoreFormatControls recognises that entry and stores an empty list again.
  if (format->DBCust.empty()) CustomerCBox->addItem(QtFromBig5(CustomerChoice::AllCallerItem()));
  for (const std::string& code : format->DBCust) CustomerCBox->addItem(QtFromBig5(code));
  CustomerCBox->setCurrentIndex(0);
  if (items_) {
    const auto& body = static_cast<const TExportDBaseBody&>(*format);
    BMarkCBox->setChecked(body.DBBMark);
    TotalCBox->setChecked(body.DBTotal);
    SubTotalCBox->setChecked(body.DBSTotal);
    SpaceCBox->setChecked(body.DBSpace);
    // The first flag set wins, in the order DBPAKG, DBeTrade, DBBody; with none set the choice is
    // 用Item. Storing writes at most one flag, so position 2 gives DBeTrade alone.
    ItemBodyCBox->setCurrentIndex(body.DBPAKG ? 1 : body.DBeTrade ? 2 : body.DBBody ? 3 : 0);
    (body.DBData != 0 ? OneItemRBtn : OneLineRBtn)->setChecked(true);
    (body.DBByWhat != 0 ? ByQTYRBtn : ByItemNoRBtn)->setChecked(true);
    // Called directly because toggled is not sent when the button already has this state. Going
    // from one one-item format to another would otherwise leave the total boxes as the lines above
    // ticked them.
    OneItemRBtnClick(body.DBData != 0);
  }
  const int ie = ExportIECBox->findText(QtFromBig5(format->ExportIE));
  if (ie >= 0) ExportIECBox->setCurrentIndex(ie);
  const int sys = ExportSYSCBox->findText(QtFromBig5(format->ExportSYS));
  if (sys >= 0) ExportSYSCBox->setCurrentIndex(sys);
  LoginUserCBox->setEditText(QtFromBig5(format->LoginUser));
}

// Copies the controls into the format at current_, in memory only, and notes its code for
// SaveSettings. It must run while the controls still show that format, before current_ or the
// controls change.
void TExportFormatEditor::StoreFormatControls() {
  TExportDBaseEntry* format = CurrentFormat();
  if (!format) return;
  format->DBType = std::max(DatabaseTypeCBox->currentIndex(), 0);
  format->DBMode = std::max(DatabaseModeCBox->currentIndex(), 0);
  const std::string name = Big5FromQt(DatabaseNameEdit->text());
  // The newly stored DBType decides here. Alias targets take the name as typed; for file targets
  // the previous DBName is handed over too, and is read before the assignment replaces it.
  format->DBName =
      format->DBType == 2 || format->DBType == 4 ? name : StoredFileTargetName(name, format->DBName);
  format->LoginUser = Big5FromQt(LoginUserCBox->currentText());
  format->ExportIE = Big5FromQt(ExportIECBox->currentText());
  format->ExportSYS = Big5FromQt(ExportSYSCBox->currentText());
  format->DBAlias =
      format->DBType == 2 || format->DBType == 4 ? Big5FromQt(MySQLAliasCBox->currentText()) : "";
  format->DBAuto = JRWAutoCBox->isChecked();
  format->DBClear = JRWClearCBox->isChecked();
  if (items_) {
    auto& body = static_cast<TExportDBaseBody&>(*format);
    body.DBBMark = BMarkCBox->isChecked();
    body.DBTotal = TotalCBox->isChecked();
    body.DBSTotal = SubTotalCBox->isChecked();
    body.DBSpace = SpaceCBox->isChecked();
    const int source = ItemBodyCBox->currentIndex();
    body.DBPAKG = source == 1;
    body.DBeTrade = source == 2;
    body.DBBody = source == 3;
    body.DBData = OneItemRBtn->isChecked() ? 1 : 0;
    body.DBByWhat = ByQTYRBtn->isChecked() ? 1 : 0;
  }
  format->DBCust.clear();
  // An empty box, or one that starts with the all-customers entry, leaves DBCust empty. Otherwise
  // each entry is cut to customerWidth_ bytes and trimmed, so that it fits the Customer column.
  if (CustomerCBox->count() > 0 &&
      !Big5FromQt(CustomerCBox->itemText(0)).starts_with(CustomerChoice::AllCallerItem()))
    for (int i = 0; i < CustomerCBox->count(); ++i)
      format->DBCust.push_back(Trim(std::string(
          Big5SafeHead(Big5FromQt(CustomerCBox->itemText(i)), static_cast<std::size_t>(customerWidth_)))));
  // A code is noted once here, however often its format is left and shown again.
  if (std::find(touchedCodes_.begin(), touchedCodes_.end(), format->Code) == touchedCodes_.end())
    touchedCodes_.push_back(format->Code);
}

// By now the box may show the new code, but current_ and the controls still belong to the old
// format. Its row and options are therefore put away first, and ShowFormatControls then moves
// current_. A refused row stops the switch.
void TExportFormatEditor::CodeCBoxClick(int position) {
  if (!PostPending()) return;
  StoreFormatControls();
  CodeCBox->setCurrentIndex(position);
  ShowFormatControls();
  ReloadRows(0);
}

// Runs when Enter is pressed or the box loses the focus. A blank code falls back to the current
// format, a known one is selected, and an unknown one becomes a new format with no field rows
// copied.
void TExportFormatEditor::CodeCBoxExit() {
  const std::string code = Trim(Big5FromQt(CodeCBox->currentText()));
  if (code.empty()) {
    CodeCBox->setCurrentIndex(current_);
    return;
  }
  int position = CodeCBox->findText(QtFromBig5(code));
  if (position < 0) {
    // Codes are stored in 8 characters; a longer one would lose its rows.
    if (code.size() > 8) {
      ShowMessageBox("格式代碼不可超過 8 個字元 !"_b5, mtWarning, mbOK);
      CodeCBox->setCurrentIndex(current_);
      return;
    }
    AddFormat(code, nullptr);
    position = FormatCount() - 1;
  }
  // Leaving the box after an ordinary pick finds the code already current, so nothing is stored or
  // reloaded a second time.
  if (position != current_) CodeCBoxClick(position);
}

// Appends a format, either a copy of copyFrom or a fresh one when that is null. current_ does not
// move; the callers select the new format through CodeCBoxClick. They also check the code's length
// and whether it exists, as nothing is checked here.
void TExportFormatEditor::AddFormat(const std::string& code, const TExportDBaseEntry* copyFrom) {
  StoreFormatControls();
  if (items_) {
    // copyFrom may point into the very list that is about to grow, so its contents are copied by
    // value first; growth can move the elements and leave the pointer dangling.
    const TExportDBaseBody copy =
        copyFrom ? static_cast<const TExportDBaseBody&>(*copyFrom) : TExportDBaseBody{};
    GrowExportDBaseBodies();
    TExportDBaseBody& added =
        Global.ExportDBaseBodies[static_cast<std::size_t>(Global.ExportDBaseBodyCount - 1)];
    // Without a source, the element keeps the values it was given when the list grew. The code is
    // set after the copy, which would otherwise bring the source's code along.
    if (copyFrom) added = copy;
    added.Code = code;
  } else {
    const TExportDBaseEntry copy = copyFrom ? *copyFrom : TExportDBaseEntry{};
    GrowExportDBaseEntries();
    TExportDBaseEntry& added =
        Global.ExportDBaseEntries[static_cast<std::size_t>(Global.ExportDBaseEntryCount - 1)];
    if (copyFrom) added = copy;
    added.Code = code;
  }
  CodeCBox->addItem(QtFromBig5(code));
  DefaultCodeCBox->addItem(QtFromBig5(code));
  // Noted at once, so a new format is written by SaveSettings even if its options are never
  // changed.
  touchedCodes_.push_back(code);
}

// ShowAliasChoice keeps the typed alias, but one made for MySQL has no meaning for SQL Server, so
// it is cleared on a change of kind. The database name then gets the extension of the new kind.
void TExportFormatEditor::DatabaseTypeCBoxClick() {
  ShowAliasChoice();
  MySQLAliasCBox->setEditText({});
  DatabaseNameEditExit();
}

// The box position is cast straight to ExportTargetKind, so the order of the entries and of that
// enumeration must agree. With no kind chosen the name is left as typed.
void TExportFormatEditor::DatabaseNameEditExit() {
  const int kind = DatabaseTypeCBox->currentIndex();
  if (kind < 0) return;
  DatabaseNameEdit->setText(QtFromBig5(
      FixDataNameExtension(Big5FromQt(DatabaseNameEdit->text()), static_cast<ExportTargetKind>(kind))));
}

// The accepted customers only replace the entries of the box. They reach the format when
// StoreFormatControls next runs.
void TExportFormatEditor::SearchBtnClick() {
  TSelectCustomerFrm form(this);
  std::vector<std::string> items;
  for (int i = 0; i < CustomerCBox->count(); ++i) items.push_back(Big5FromQt(CustomerCBox->itemText(i)));
  form.SetCustomerChoices(customerLines_, customerWidth_, items);
  if (form.exec() != QDialog::Accepted) return;
  CustomerCBox->clear();
  for (const std::string& item : form.CallerItems()) CustomerCBox->addItem(QtFromBig5(item));
  CustomerCBox->setCurrentIndex(0);
}

// Unlike the controls of the dialog itself, these settings go straight into the format in memory
// when the form is accepted, and nothing changes on cancel. The file is written later by
// SaveSettings.
void TExportFormatEditor::ExcelSBtnClick() {
  TExportDBaseEntry* format = CurrentFormat();
  if (!format) return;
  TSetAuto2ExcelFrm form(false, this);
  Auto2ExcelSettings settings;
  settings.TemplateFile = format->DBExcelTemp;
  settings.SheetName = format->DBExcelSheet;
  settings.OutputFile = format->DBExcelOutFile;
  settings.DataField = format->DBDataField;
  settings.ByField = format->DBByField;
  // The form asks the opposite question, so the flag is inverted here and inverted back after the
  // form is accepted.
  settings.NoTemplate = !format->DBExcelUseTemp;
  settings.OutHead = format->DBExcelOutHead;
  settings.OldMethod = format->DBExcelOldMethod;
  settings.DeleteAfter = format->DBExcelDelete;
  form.SetSettings(settings);
  if (form.exec() != QDialog::Accepted) return;
  settings = form.Settings();
  format->DBExcelTemp = settings.TemplateFile;
  format->DBExcelSheet = settings.SheetName;
  format->DBExcelOutFile = settings.OutputFile;
  format->DBDataField = settings.DataField;
  format->DBByField = settings.ByField;
  format->DBExcelUseTemp = !settings.NoTemplate;
  format->DBExcelOutHead = settings.OutHead;
  format->DBExcelOldMethod = settings.OldMethod;
  format->DBExcelDelete = settings.DeleteAfter;
}

// A number below 1 means the condition is off and is shown as blank. Blank input in turn gives 0,
// which clears DBByEntry.
void TExportFormatEditor::ByEntrySBtnClick() {
  TExportDBaseEntry* format = CurrentFormat();
  if (!format) return;
  std::string value = format->DBEntryNo < 1 ? std::string() : std::to_string(format->DBEntryNo);
  if (!AskText("[內容不為空白才自動匯出]的項次號碼"_b5, "項次號碼     "_b5, value)) return;
  int number = 0;
  // stoi throws on text with no leading number and on one too large for an int; both count as 0.
  // "12a" is read as 12.
  try {
    number = std::stoi(Trim(value));
  } catch (const std::exception&) {
    number = 0;
  }
  format->DBByEntry = number > 0;
  format->DBEntryNo = number;
}

void TExportFormatEditor::SetAppWatSBtnClick() {
  TExportDBaseEntry* format = CurrentFormat();
  if (!format) return;
  std::string value = format->ByAppType;
  if (AskText("需要匯出的報單類別"_b5, "報單類別(空白表示全部)       "_b5, value)) format->ByAppType = value;
}

// With one row per item there are no total, subtotal or blank lines to choose, so the boxes are
// unticked and locked. Going back unlocks them but does not bring the earlier ticks back.
void TExportFormatEditor::OneItemRBtnClick(bool oneItem) {
  if (!items_) return;
  for (QCheckBox* box : {TotalCBox, SubTotalCBox, SpaceCBox}) {
    if (oneItem) box->setChecked(false);
    box->setEnabled(!oneItem);
  }
}

// For the source 報單的總頁數 the line field holds a form number, and position and length are hidden.
// RowOfControls still reads the hidden fields, so their values are kept when the row is posted.
void TExportFormatEditor::SetLineCaption(bool pages) {
  LineLabel->setText(Caption(pages ? "表單號碼" : "擷取行數"));
  for (QWidget* widget : {static_cast<QWidget*>(StartPosLabel), static_cast<QWidget*>(StartPosEdit),
                          static_cast<QWidget*>(DataLenLabel), static_cast<QWidget*>(DataLenEdit)})
    widget->setVisible(!pages);
}

// Reads the rows of the current format again and shows the one nearest to select, ending any
// insertion and dropping unposted edits. Callers that must keep those edits post them first. If
// reading fails, a message is shown and the grid is left empty.
void TExportFormatEditor::ReloadRows(int select) {
  inserting_ = false;
  rows_.clear();
  const TExportDBaseEntry* format = CurrentFormat();
  if (format) {
    try {
      rows_ = ReadDbExportFormatRows(items_, format->Code);
    } catch (const DbError& error) {
      ShowMessageBox(error.what(), mtError, mbOK);
    }
  }
  // Resizing the grid and setting its current cell would send currentCellChanged and enter
  // SelectRow while rows_ and row_ do not yet agree.
  const QSignalBlocker block(FormatDBGrid);
  FormatDBGrid->setRowCount(static_cast<int>(rows_.size()));
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const DbExportFormatRow& row = rows_[i];
    const std::vector<std::string> cells = {row.SEQ ? std::to_string(*row.SEQ) : std::string(), row.FieldName,
                                            row.FieldType, std::to_string(row.FieldLength),
                                            row.Key ? "是"_b5 : std::string()};
    for (std::size_t c = 0; c < cells.size(); ++c)
      FormatDBGrid->setItem(static_cast<int>(i), static_cast<int>(c),
                            new QTableWidgetItem(QtFromBig5(cells[c])));
  }
  // After the last of 5 rows is deleted, select is 4 and is clamped to 3; a select of -1 gives 0.
  // An empty list gives -1, and a blank row is shown.
  row_ = rows_.empty() ? -1 : std::clamp(select, 0, static_cast<int>(rows_.size()) - 1);
  if (row_ >= 0) {
    FormatDBGrid->setCurrentCell(row_, 0);
    ShowRow(rows_[static_cast<std::size_t>(row_)]);
  } else {
    ShowRow(DbExportFormatRow{});
  }
}

void TExportFormatEditor::ShowRow(const DbExportFormatRow& row) {
  SEQEdit->setText(row.SEQ ? QString::number(*row.SEQ) : QString());
  DataTypeCBox->setCurrentIndex(ExportCodePosition(ExportDataTypeCodes(items_), row.DataType));
  // The older spelling of 經辦人 is shown as it is meant.
  const std::string from = row.DataFrom == "經辨人"_b5 ? "經辦人"_b5 : row.DataFrom;
  DataFromCBox->setEditText(QtFromBig5(from));
  ConditionCBox->setCurrentIndex(ExportCodePosition(ExportConditionCodes(), row.Condition));
  LineEdit->setText(QString::number(row.Line));
  StartPosEdit->setText(QString::number(row.StartPos));
  DataLenEdit->setText(QString::number(row.DataLen));
  ShowNameEdit->setText(QtFromBig5(row.ShowName));
  FieldNameEdit->setText(QtFromBig5(row.FieldName));
  FieldTypeCBox->setCurrentIndex(ExportCodePosition(ExportFieldTypeCodes(items_), row.FieldType));
  FieldLengthEdit->setText(QString::number(row.FieldLength));
  KeyCBox->setChecked(row.Key);
  NoteEdit->setText(QtFromBig5(row.Note));
  if (DelKeyCBox) {
    DelKeyCBox->setVisible(row.Key);
    DelKeyCBox->setChecked(row.DelKey == "T");
  }
  SetLineCaption(from == "報單的總頁數"_b5);
  // The baseline is read back from the controls, not copied from row, because showing can alter a
  // value, as with 經辦人 above. Compared with row itself, such a value would count as an edit the
  // user never made.
  shownRow_ = RowOfControls();
}

// Builds a row from the controls without checking it; the checks come with posting. It looks at
// inserting_ and row_ for the stored codes, so both must already describe the row on show.
DbExportFormatRow TExportFormatEditor::RowOfControls() const {
  DbExportFormatRow row;
  if (!SEQEdit->text().trimmed().isEmpty()) row.SEQ = SEQEdit->text().trimmed().toInt();
  // A code the lists do not know shows blank; it is kept as stored until
  // another entry is chosen.
  const DbExportFormatRow* shown = !inserting_ && row_ >= 0 && static_cast<std::size_t>(row_) < rows_.size()
                                       ? &rows_[static_cast<std::size_t>(row_)]
                                       : nullptr;
  const auto code = [](const std::vector<ExportCodeText>& codes, int position, const std::string& stored) {
    if (position < 0 || static_cast<std::size_t>(position) >= codes.size()) return stored;
    const std::string& listed = codes[static_cast<std::size_t>(position)].Code;
    // A list entry whose code is a single space stands for no code and is stored as an empty
    // string.
    return listed == " " ? std::string() : listed;
  };
  row.DataType = code(ExportDataTypeCodes(items_), DataTypeCBox->currentIndex(),
                      shown ? shown->DataType : std::string());
  row.DataFrom = Big5FromQt(DataFromCBox->currentText());
  row.Condition =
      code(ExportConditionCodes(), ConditionCBox->currentIndex(), shown ? shown->Condition : std::string());
  row.Line = DetailNumber(LineEdit);
  row.StartPos = DetailNumber(StartPosEdit);
  row.DataLen = DetailNumber(DataLenEdit);
  row.ShowName = Big5FromQt(ShowNameEdit->text());
  row.FieldName = Trim(Big5FromQt(FieldNameEdit->text()));
  row.FieldType = code(ExportFieldTypeCodes(items_), FieldTypeCBox->currentIndex(),
                       shown ? shown->FieldType : std::string());
  row.FieldLength = DetailNumber(FieldLengthEdit);
  row.Key = KeyCBox->isChecked();
  row.Note = Big5FromQt(NoteEdit->text());
  // The mark is kept only for a key field: unticking KeyCBox gives "F" even if DelKeyCBox is still
  // ticked. In the header editor DelKey keeps its default.
  if (DelKeyCBox) row.DelKey = row.Key && DelKeyCBox->isChecked() ? "T" : "F";
  return row;
}

void TExportFormatEditor::SelectRow(int index) {
  // This lets callers select a row that the grid's signal has already selected. During an
  // insertion the same index still goes on, since the controls then hold the new row and not row_.
  if (index == row_ && !inserting_) return;
  if (index < 0 || static_cast<std::size_t>(index) >= rows_.size()) return;
  // The edits of the row being left are posted first; the chosen row is found
  // again by its SEQ, since posting a new row shifts the rows after it.
  const std::optional<int> chosen = rows_[static_cast<std::size_t>(index)].SEQ;
  if (inserting_ || RowEdited()) {
    if (!PostRow()) {
      // The row was refused, so the grid goes back to the row still being edited, or to none for a
      // new row. Without the blocker this move would come back here and try to post again.
      const QSignalBlocker block(FormatDBGrid);
      FormatDBGrid->setCurrentCell(inserting_ ? -1 : row_, 0);
      return;
    }
    if (chosen) {
      // With SEQ 10, 20 and 30, a click on 20 gives index 1. If the row being left is posted as a
      // new 15, 20 now stands at index 2.
      for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].SEQ == chosen) index = static_cast<int>(i);
    }
    // A row without a SEQ cannot be looked up and keeps its old position, which may no longer
    // exist after the reload.
    if (index >= static_cast<int>(rows_.size())) return;
  }
  // Set before ShowRow, because the baseline taken there falls back on the stored codes of
  // rows_[row_].
  row_ = index;
  {
    const QSignalBlocker block(FormatDBGrid);
    FormatDBGrid->setCurrentCell(row_, 0);
  }
  ShowRow(rows_[static_cast<std::size_t>(index)]);
}

// Compares the controls with the baseline ShowRow took, field by field. A new row gives false here
// whatever was typed, so callers test inserting_ as well.
bool TExportFormatEditor::RowEdited() const {
  if (inserting_ || row_ < 0 || static_cast<std::size_t>(row_) >= rows_.size()) return false;
  const DbExportFormatRow now = RowOfControls();
  const auto fields = [](const DbExportFormatRow& row) {
    return std::tie(row.SEQ, row.DataType, row.DataFrom, row.Condition, row.Line, row.StartPos, row.DataLen,
                    row.ShowName, row.FieldName, row.FieldType, row.FieldLength, row.Key, row.Note,
                    row.DelKey);
  };
  return fields(now) != fields(shownRow_);
}

// True means that no edit is waiting and the caller may go on; false means the row was refused and
// stays in the controls. Call this before anything that reloads the rows or changes the format.
bool TExportFormatEditor::PostPending() {
  if (!inserting_ && !RowEdited()) return true;
  return PostRow();
}

// Starts a new row in the controls only; it reaches the table through PostRow. The row on show is
// posted first, as its edits would be lost in the reload below.
void TExportFormatEditor::InsertRow() {
  const TExportDBaseEntry* format = CurrentFormat();
  if (!format || !PostPending()) return;
  std::optional<int> before;
  // On the last row, or with no rows, before stays empty. Of 5 rows, row_ 3 passes the test (4 <
  // 5) and hands over its SEQ, while row_ 4 does not.
  if (row_ >= 0 && static_cast<std::size_t>(row_) + 1 < rows_.size())
    before = rows_[static_cast<std::size_t>(row_)].SEQ;
  DbExportFormatRow row;
  try {
    row.SEQ = ProposeDbExportFormatSeq(items_, format->Code, before);
  } catch (const DbError&) {
    row.SEQ.reset();
  }
  // The proposal may have renumbered the rows: show them as they are now.
  ReloadRows(row_);
  // ReloadRows clears this flag, so it is set afterwards. It must be set before ShowRow, so that
  // the new row does not take over stored codes from the row at row_.
  inserting_ = true;
  ShowRow(row);
  FieldNameEdit->setFocus();
}

// Posts the controls as a new row or over the one at row_. True is also returned when there was
// nothing to post or the row was dropped; false leaves the controls as they are, so the user can
// correct them.
bool TExportFormatEditor::PostRow() {
  const TExportDBaseEntry* format = CurrentFormat();
  if (!format) return false;
  if (!inserting_ && row_ < 0) return true;
  DbExportFormatRow row = RowOfControls();
  // An existing row is identified by the SEQ it was read with, since the SEQ in the controls may
  // have been edited. A new row has none.
  const std::optional<int> original = inserting_ ? std::nullopt : rows_[static_cast<std::size_t>(row_)].SEQ;
  std::string message;
  const FormatRowPost result =
      PostDbExportFormatRow(items_, format->Code, DatabaseTypeCBox->currentIndex(), original, row, message);
  if (result == FormatRowPost::Refused || result == FormatRowPost::DuplicateSeq) {
    // The focus depends on the wording: a message containing 長度 leads to the length field, any
    // other to the field name. A change to those messages has to keep this in mind.
    ShowMessageBox(message, mtError, mbOK);
    (message.find("長度"_b5) != std::string::npos ? FieldLengthEdit : FieldNameEdit)->setFocus();
    return false;
  }
  if (result == FormatRowPost::Dropped) {
    inserting_ = false;
    ReloadRows(row_);
    return true;
  }
  inserting_ = false;
  // A new or changed SEQ can move the row, so its position is looked up after the reload.
  ReloadRows(0);
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].SEQ == row.SEQ) {
      // This sends the grid's signal and may already select the row; the call after it then
      // returns at once. Neither posts again, because the reload has just set a fresh baseline.
      FormatDBGrid->setCurrentCell(static_cast<int>(i), 0);
      SelectRow(static_cast<int>(i));
    }
  return true;
}

// A new row not yet posted has nothing in the table to delete; it is given up with 取消 instead.
void TExportFormatEditor::DeleteRow() {
  const TExportDBaseEntry* format = CurrentFormat();
  if (!format || row_ < 0 || inserting_) return;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  const DbExportFormatRow& row = rows_[static_cast<std::size_t>(row_)];
  try {
    if (row.SEQ) DeleteDbExportFormatRow(items_, format->Code, *row.SEQ);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  // The same position now holds the following row, or the new last row if the end was deleted. The
  // grid is read again after a failure too, so it shows what the table holds.
  ReloadRows(row_);
}

void TExportFormatEditor::DeleteBtnClick() {
  TExportDBaseEntry* format = CurrentFormat();
  if (!format) return;
  if (!PostPending()) return;
  // Copied, because format points into the list that FormShow loads again, and the code is needed
  // up to the end.
  const std::string code = format->Code;
  if (ShowMessageBox("要刪除 ["_b5 + code + "] 格式嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  try {
    DeleteDbExportFormatRows(items_, code);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return;
  }
  // Shown again: the formats are reloaded from the table and the settings
  // file, so what was edited of the others goes to the file first; the
  // deleted code's settings leave the file at the next write.
  SaveSettings();
  // Added after SaveSettings, which empties the list; added earlier, the code would be gone before
  // the next write.
  touchedCodes_.push_back(code);
  // The item editor keeps current_ when no code is selected, so the old index is dropped before
  // the lists are built again.
  current_ = -1;
  FormShow();
}

// The edits of the source are stored and posted first so that the copy includes them. The field
// rows are copied in the table before the format is added in memory, so a failed copy leaves no
// format without its rows.
void TExportFormatEditor::DupFormatBtnClick() {
  TExportDBaseEntry* format = CurrentFormat();
  if (!format) return;
  StoreFormatControls();
  if (!PostPending()) return;
  std::string code;
  if (!AskText("輸入新的格式代碼"_b5, "格式代碼     "_b5, code)) return;
  code = Trim(code);
  if (code.empty()) return;
  for (int i = 0; i < FormatCount(); ++i)
    if (Big5SameText(FormatAt(i).Code, code)) {
      ShowMessageBox(code + "\r\n" + "此格式代碼已存在 !"_b5, mtWarning, mbOK);
      return;
    }
  // The limit counts Big5 bytes, not characters: four Chinese characters fill the 8 bytes, and a
  // fifth makes 10 and is refused.
  if (code.size() > 8) {
    ShowMessageBox("格式代碼不可超過 8 個字元 !"_b5, mtWarning, mbOK);
    return;
  }
  const std::string from = format->Code;
  try {
    // False means the table did not take the copy because the code is in use there, even if no
    // loaded format has it.
    if (!CopyDbExportFormatRows(items_, from, code)) {
      ShowMessageBox(code + "\r\n" + "此格式代碼已存在 !"_b5, mtWarning, mbOK);
      return;
    }
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return;
  }
  const int source = current_;
  AddFormat(code, &FormatAt(source));
  // Switching this way stores the source's options once more and then shows the copy with its
  // rows.
  CodeCBoxClick(FormatCount() - 1);
}

void TExportFormatEditor::ExportBtnClick() {
  TExportDBaseEntry* format = CurrentFormat();
  if (!format) return;
  if (!PostPending()) return;
  StoreFormatControls();
  std::vector<std::string> lines;
  {
    const BusyCursor busy;
    lines = WriteFormatText(items_, format->Code, CurrentClock().Now());
  }
  SaveDialogRequest request;
  request.Title = "選擇匯出格式的文字檔名稱"_b5;
  request.InitialFolder = UserFilesFolder();
  request.FileName = format->Code + (items_ ? "(Body).TXT" : ".TXT");
  request.Filter = "文字檔[*.TXT]|*.TXT|所有檔案[*.*]|*.*"_b5;
  const SaveDialogAnswer answer = ShowTypedSaveDialog(request);
  std::string file = answer.Path;
  if (file.empty()) return;
  // Only the text-file type names the ending of a bare name.
  const std::size_t slash = file.find_last_of('/');
  // Only the part after the last slash is searched for a dot: "/a.b/list" becomes "/a.b/list.TXT",
  // while "/a.b/list.dat" stays as it is.
  if (answer.FilterIndex == 1 && file.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos)
    file += ".TXT";
  if (!SaveStringsWithPrompt(lines, file)) return;
  ShowMessageBox("匯出資料完成 !"_b5, mtInformation, mbOK);
}

// The current format is posted and stored first, because the imported one then takes over the
// controls. An empty code from ReadFormatText ends the import with the lists as they were.
void TExportFormatEditor::ImportBtnClick() {
  if (!PostPending()) return;
  StoreFormatControls();
  OpenDialogRequest request;
  request.InitialFolder = UserFilesFolder();
  request.Filter = "文字檔[*.TXT]|*.TXT|所有檔案[*.*]|*.*"_b5;
  request.FileMustExist = true;
  if (const TExportDBaseEntry* format = CurrentFormat())
    request.FileName = format->Code + (items_ ? "(Body).TXT" : ".TXT");
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  if (answer.Path.empty()) return;
  std::vector<std::string> lines;
  if (!LoadTextLines(answer.Path, lines)) {
    ShowMessageBox("匯入資料格式錯誤 !"_b5, mtError, mbOK);
    return;
  }
  const std::string code = ReadFormatText(items_, lines);
  if (code.empty()) return;
  if (std::find(touchedCodes_.begin(), touchedCodes_.end(), code) == touchedCodes_.end())
    touchedCodes_.push_back(code);
  // The import may have added a format, so the code boxes are filled again before the code is
  // looked up. ShowFormatControls then has to come before ReloadRows, which reads the rows of
  // current_.
  FillCodeLists();
  CodeCBox->setCurrentIndex(CodeCBox->findText(QtFromBig5(code)));
  ShowFormatControls();
  ReloadRows(0);
  ShowMessageBox("匯入資料完成 !"_b5, mtInformation, mbOK);
}

void TExportFormatEditor::PrintBtnClick() {
  TExportDBaseEntry* format = CurrentFormat();
  if (!format) return;
  if (!PostPending()) return;
  StoreFormatControls();
  DbExportListingHeading heading;
  heading.Code = format->Code;
  heading.Kind = Big5FromQt(DatabaseTypeCBox->currentText());
  heading.Naming = Big5FromQt(DatabaseModeCBox->currentText());
  heading.Customers = Big5FromQt(CustomerCBox->currentText());
  // The heading always carries an item format. For a header format the item options keep their
  // defaults, and the assignment below fills in just the part both kinds share.
  heading.Format = items_ ? static_cast<const TExportDBaseBody&>(*format) : TExportDBaseBody{};
  static_cast<TExportDBaseEntry&>(heading.Format) = *format;
  if (!PreviewDbExportListing(this, items_, heading)) ShowMessageBox("沒有資料！"_b5, mtInformation, mbOK);
}

// Storing the controls first also notes the current code, so the format on show is written even if
// no other was touched. Writing stops at the first error, after a message; the default code is
// saved in either case.
void TExportFormatEditor::SaveSettings() {
  StoreFormatControls();
  std::string error;
  for (const std::string& code : touchedCodes_)
    if (!SaveExportDBaseSettings(items_, code, error)) {
      ShowMessageBox(error, mtError, mbOK);
      break;
    }
  touchedCodes_.clear();
  // Position 0 is 匯出時再選 and -1 is no choice; both are saved as an empty default, which
  // FillCodeLists shows as position 0 again.
  const int chosen = DefaultCodeCBox->currentIndex();
  SaveExportDBaseDefaultCode(items_,
                             chosen <= 0 ? std::string() : Big5FromQt(DefaultCodeCBox->currentText()));
}

// The last row is posted before the key check of the item editor, so the check comes after all
// edits. A refused row or a key warning keeps the dialog open with nothing written to the
// settings.
void TExportFormatEditor::ExitBtnClick() {
  if (!PostPending()) return;
  if (items_) {
    if (const TExportDBaseEntry* format = CurrentFormat()) {
      std::string warning;
      if (!CheckDbExportKeyRows(format->Code, warning)) {
        ShowMessageBox(warning, mtWarning, mbOK);
        return;
      }
    }
  }
  SaveSettings();
  // Tells closeEvent that the work is done, should accept lead there, so the settings are not
  // saved twice.
  closed_ = true;
  accept();
}

// Closing the window by its frame saves like the exit button and does not discard; only a refused
// row holds it open.
void TExportFormatEditor::closeEvent(QCloseEvent* event) {
  if (!closed_) {
    // A row the checks refuse keeps the editor open with the row in editing.
    if (!PostPending()) {
      event->ignore();
      return;
    }
    SaveSettings();
    closed_ = true;
  }
  QDialog::closeEvent(event);
}

void TExportFormatEditor::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ShowHelpWindow(this, items_ ? 1127 : 1124);
    return;
  }
  // QDialog itself would reject the dialog on Escape. Going through close() makes closeEvent post
  // the row and save the settings first.
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

// True only after the exit button. Closing by the frame or Escape returns false although the
// settings have been saved, so false does not mean that nothing changed.
bool OpenExportFormatEditor(QWidget* owner, bool items) {
  if (items) {
    TSetExportBodyFrm form(owner);
    return form.exec() == QDialog::Accepted;
  }
  TSetExportFormatFrm form(owner);
  return form.exec() == QDialog::Accepted;
}

}  // namespace vyr
