/*
 * Copies rows from a spreadsheet, a table file or a table of a database alias into a table of the
 * main database, along field pairs the user picks. Each choice of source or target fills the field
 * lists; pairs are built from those and kept as text in list items, from which OKBtnClick makes
 * the transfer options. spreadsheet_ decides the path: when set, the lines held in lines_ are
 * transferred, otherwise a reader is opened on the source. The run handles events from its
 * progress callback, with running_ and abort_ guarding it.
 */
#include "dbadmin/ui/DBaseTransferAdvanceFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/db/DatabaseMode.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/files/PathParts.h"
#include "common/files/XmlViewTexts.h"
#include "common/forms/ui/FormKeyPreview.h"
#include "common/forms/ui/InputBoxes.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "dbadmin/transfer/TransferPairs.h"
#include "dbadmin/transfer/TransferRun.h"
#include "dbadmin/transfer/TransferSettings.h"
#include "design/ui/SelectTableFrm.h"
#include "formats/spreadsheet/SheetToCsv.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/legacy/LegacyTable.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"
#include "shell/users/ui/FormTexts.h"

namespace vyr {

using forms::B5;
using forms::Q;
using namespace vyr::literals;

namespace {

// Carries over name, kind and size only; the other members of FieldDef keep their defaults. This
// gives database tables the same field form that a legacy source returns from Fields(), so
// FieldEntries can serve both.
std::vector<FieldDef> SchemaFields(const TableSchema& schema) {
  std::vector<FieldDef> fields;
  for (const ColumnSchema& column : schema.Columns) {
    FieldDef field;
    field.Name = column.Name;
    field.Kind = column.Kind;
    field.Size = column.Size;
    fields.push_back(field);
  }
  return fields;
}

constexpr int kTransferHelpPage = 1111;

// The kinds of source database, by the driver of the alias.
enum class SourceKind { MySQL, Paradox, Oracle, Access, Others };

// An alias whose driver cannot be read counts as local tables.
SourceKind ClassifyAlias(const std::string& alias) {
  // The driver name is put in upper case and searched for a part of it, so "Microsoft Access
  // Driver" counts as Access. A name that matches nothing becomes Others, and the constructor
  // leaves such aliases out of the list.
  bool found = false;
  const std::string driver = Big5UpperCase(AliasDriverName(alias, found));
  if (!found) return SourceKind::Paradox;
  if (driver.find("PARADOX") != std::string::npos || driver.find("STANDARD") != std::string::npos)
    return SourceKind::Paradox;
  // The shared server of this program stands where a MySQL server stood.
  if (driver.find("MYSQL") != std::string::npos || driver.find("MARIADB") != std::string::npos)
    return SourceKind::MySQL;
  if (driver.find("ACCESS") != std::string::npos) return SourceKind::Access;
  if (driver.find("ORACLE") != std::string::npos) return SourceKind::Oracle;
  return SourceKind::Others;
}

// The table a target text names: its file-name part, so that a target kept
// as the path of a table file ("C:\VYR\DB\Customer.DB") names that table
// of the database.
std::string TargetTableName(const std::string& text) {
  std::size_t start = 0;
  // The scan moves by whole Big5 characters because the second byte of one can equal a backslash,
  // as in 功 (A5 5C); a bytewise scan would cut the name there. The step is at least 1, so the loop
  // always advances. In "C:\VYR\DB\Customer.DB" the last separator is at 9, start becomes 10 and
  // "Customer.DB" is returned, extension included. A text that ends in a separator gives an empty
  // name.
  for (std::size_t pos = 0; pos < text.size(); pos += std::max<std::size_t>(1, Big5CharSize(text, pos)))
    if (text[pos] == '/' || text[pos] == '\\') start = pos + 1;
  return text.substr(start);
}

// Judged by the extension alone, in any letter case; the file is not opened.
bool IsSpreadsheetFile(const std::string& path) {
  const std::string ext = Big5UpperCase(ExtractFileExt(path));
  return ext == ".CSV" || ext == ".XLS" || ext == ".XLSX";
}

QListWidget* NamedList(QWidget* parent, const char* name) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  return list;
}

}  // namespace

TDBaseTransferAdvanceFrm::TDBaseTransferAdvanceFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("DBaseTransferAdvanceFrm");
  setWindowTitle(Caption("進階資料庫轉換"));
  auto* layout = new QGridLayout(this);
  AliasCBox = new QComboBox(this);
  AliasCBox->setObjectName("AliasCBox");
  // The blank entry at index 0 stands for no alias, which means that the source is a file. Code
  // that switches to a file source selects index 0 and depends on this entry being first.
  AliasCBox->addItem(QString());
  // Aliases of the drivers a source can be read from, in name order.
  std::vector<std::string> aliases;
  for (const std::string& alias : DatabaseAliasNames())
    if (ClassifyAlias(alias) != SourceKind::Others) aliases.push_back(alias);
  std::sort(aliases.begin(), aliases.end(),
            [](const std::string& a, const std::string& b) { return Big5UpperCase(a) < Big5UpperCase(b); });
  for (const std::string& alias : aliases) AliasCBox->addItem(Q(alias));
  // activated fires for a choice made by the user, not for setCurrentIndex in code. That lets
  // other methods reset the alias without emptying the source, and it is why LoadSettingsFile has
  // to call AliasCBoxClick itself.
  connect(AliasCBox, &QComboBox::activated, this, [this] { AliasCBoxClick(); });
  SrcCBox = new QComboBox(this);
  SrcCBox->setObjectName("SrcCBox");
  SrcCBox->setEditable(true);
  // Typed file names stay out of the drop-down, which is meant for the tables of the chosen alias.
  SrcCBox->setInsertPolicy(QComboBox::NoInsert);
  connect(SrcCBox, &QComboBox::activated, this, [this] { SrcCBoxClick(); });
  // The text the box held when it took the focus tells on leaving whether
  // another spreadsheet was typed.
  SrcCBox->lineEdit()->installEventFilter(this);
  // editingFinished comes on Enter as well as on leaving the box, so SrcCBoxExit must cope with
  // being called for an unchanged text.
  connect(SrcCBox->lineEdit(), &QLineEdit::editingFinished, this, [this] { SrcCBoxExit(); });
  QPushButton* srcButton = CaptionButton(this, "SrcSBtn", "DB", false);
  srcButton->setToolTip(Caption("選擇 DB/DBF 來源資料庫的檔名"));
  connect(srcButton, &QPushButton::clicked, this, [this] { SrcSBtnClick(); });
  QPushButton* excelButton = CaptionButton(this, "OpenExcelSBtn", "XLS", false);
  excelButton->setToolTip(Caption("開啟 Excel 檔"));
  connect(excelButton, &QPushButton::clicked, this, [this] {
    OpenDialogRequest request;
    request.Title = "開啟 Excel 檔"_b5;
    request.Filter =
        LocalizeWording("Excel 檔 (*.xlsx, *.xls)|*.xlsx;*.xls|CSV 檔 [*.CSV]|*.csv|所有的檔案 [*.*]|*.*"_b5);
    request.InitialFolder = Global.DatabasePath;
    request.FileMustExist = true;
    const std::string file = ShowOpenDialog(request).Path;
    if (!file.empty()) LoadSpreadsheetSource(file);
  });
  ObjEdit = new QLineEdit(this);
  ObjEdit->setObjectName("ObjEdit");
  connect(ObjEdit, &QLineEdit::editingFinished, this, [this] {
    // A spreadsheet source keeps the target's fields until the target is
    // picked with the button.
    if (!spreadsheet_) SetTarget(B5(ObjEdit->text()));
  });
  QPushButton* objButton = CaptionButton(this, "ObjSBtn", "...", false);
  objButton->setToolTip(Caption("選擇目的資料庫的檔名"));
  connect(objButton, &QPushButton::clicked, this, [this] { ObjSBtnClick(); });
  layout->addWidget(new QLabel(Caption("來源"), this), 0, 0);
  layout->addWidget(AliasCBox, 0, 1);
  layout->addWidget(SrcCBox, 0, 2, 1, 2);
  layout->addWidget(srcButton, 0, 4);
  layout->addWidget(excelButton, 0, 5);
  layout->addWidget(new QLabel(Caption("目的"), this), 1, 0);
  layout->addWidget(ObjEdit, 1, 1, 1, 3);
  layout->addWidget(objButton, 1, 4);

  KeyPanel = new QWidget(this);
  auto* keys = new QGridLayout(KeyPanel);
  KeySrcLBox = NamedList(KeyPanel, "KeySrcLBox");
  KeyObjLBox = NamedList(KeyPanel, "KeyObjLBox");
  KeyOKLBox = NamedList(KeyPanel, "KeyOKLBox");
  keys->addWidget(KeySrcLBox, 0, 0, 3, 1);
  keys->addWidget(KeyObjLBox, 0, 1, 3, 1);
  keys->addWidget(new QLabel(Caption("已選取的轉換鍵值"), KeyPanel), 0, 3);
  keys->addWidget(KeyOKLBox, 1, 3, 2, 1);
  QPushButton* keyAdd = CaptionButton(KeyPanel, "KeyOneSelectSBtn", ">", false);
  QPushButton* keyRemove = CaptionButton(KeyPanel, "KeyOneCancelSBtn", "<", false);
  QPushButton* keyClear = CaptionButton(KeyPanel, "KeyAllCancelSBtn", "<<", false);
  connect(keyAdd, &QPushButton::clicked, this, [this] { AddPair(KeySrcLBox, KeyObjLBox, KeyOKLBox); });
  // Deleting a list item also takes it out of its list. With no current item this deletes a null
  // pointer, which does nothing.
  connect(keyRemove, &QPushButton::clicked, this, [this] { delete KeyOKLBox->currentItem(); });
  connect(keyClear, &QPushButton::clicked, this, [this] { KeyOKLBox->clear(); });
  keys->addWidget(keyAdd, 0, 2);
  keys->addWidget(keyRemove, 1, 2);
  keys->addWidget(keyClear, 2, 2);
  AddNewCBtn = new QCheckBox(Caption("目的檔找不到鍵值時用新增加入"), KeyPanel);
  AddNewCBtn->setObjectName("AddNewCBtn");
  keys->addWidget(AddNewCBtn, 3, 0, 1, 4);
  layout->addWidget(KeyPanel, 2, 0, 1, 6);

  SrcLBox = NamedList(this, "SrcLBox");
  ObjLBox = NamedList(this, "ObjLBox");
  OKLBox = NamedList(this, "OKLBox");
  layout->addWidget(SrcLBox, 3, 0, 4, 2);
  layout->addWidget(ObjLBox, 3, 2, 4, 1);
  layout->addWidget(new QLabel(Caption("已選取的轉換欄位"), this), 3, 4, 1, 2);
  layout->addWidget(OKLBox, 4, 4, 3, 2);
  QPushButton* add = CaptionButton(this, "OneSelectSBtn", ">", false);
  QPushButton* all = CaptionButton(this, "SelectAllSBtn", ">>", false);
  all->setToolTip(Caption("自動選擇欄位名稱及型態相同者"));
  QPushButton* remove = CaptionButton(this, "OneCancelSBtn", "<", false);
  QPushButton* clear = CaptionButton(this, "AllCancelSBtn", "<<", false);
  connect(add, &QPushButton::clicked, this, [this] { AddPair(SrcLBox, ObjLBox, OKLBox); });
  connect(all, &QPushButton::clicked, this, [this] { SelectAllSBtnClick(); });
  connect(remove, &QPushButton::clicked, this, [this] { delete OKLBox->currentItem(); });
  connect(clear, &QPushButton::clicked, this, [this] { OKLBox->clear(); });
  auto* pairButtons = new QVBoxLayout;
  for (QPushButton* button : {add, all, remove, clear}) pairButtons->addWidget(button);
  layout->addLayout(pairButtons, 3, 3, 4, 1);
  OKLBox->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(OKLBox, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The mark inside a pair's text tells how its value is carried over: "--" unconditionally,
    // "+-" appended to what the target field holds, "==" only where the target field is empty.
    // Each action names the two other marks and turns either into its own, so it works whichever
    // mark the pair has now.
    QMenu menu(this);
    menu.addAction(Caption("資料接在目的欄位原字串後面"), this,
                   [this] { SetPairMark("--", "+-", "==", "+-"); });
    if (UsageKeyCBox->isChecked())
      menu.addAction(Caption("目的欄位無值時才轉入"), this, [this] { SetPairMark("--", "==", "+-", "=="); });
    menu.addAction(Caption("資料無條件轉入目的欄位"), this, [this] { SetPairMark("==", "--", "+-", "--"); });
    menu.exec(OKLBox->mapToGlobal(at));
  });

  UsageKeyCBox = new QCheckBox(Caption("使用鍵值轉換特定欄位"), this);
  UsageKeyCBox->setObjectName("UsageKeyCBox");
  // clicked is not sent when code changes the box, so LoadSettingsFile calls ArrangePanels after
  // setting it.
  connect(UsageKeyCBox, &QCheckBox::clicked, this, [this] { ArrangePanels(); });
  EmptyCBox = new QCheckBox(Caption("轉換前將目的資料庫先清空"), this);
  EmptyCBox->setObjectName("EmptyCBox");
  NotCopyNullCBox = new QCheckBox(Caption("空白資料不轉入"), this);
  NotCopyNullCBox->setObjectName("NotCopyNullCBox");
  NotCopyNullCBox->setToolTip(Caption("字串轉入 Memo 時，如果資料是空白則不轉入"));
  layout->addWidget(UsageKeyCBox, 7, 0, 1, 2);
  layout->addWidget(EmptyCBox, 7, 2, 1, 2);
  layout->addWidget(NotCopyNullCBox, 7, 4, 1, 2);
  QPushButton* save = CaptionButton(this, "SaveSettingSBtn", "儲存設定", false);
  QPushButton* open = CaptionButton(this, "OpenSettingSBtn", "開啟已儲存的設定", false);
  // Captured by value below, because this local is gone by the time a button is clicked.
  const std::string filter = "轉 DBase 設定檔 [*.TXT]|*.TXT|所有檔案 [*.*]|*.*"_b5;
  connect(save, &QPushButton::clicked, this, [this, filter] {
    // Tested before the dialog opens, so the user is not asked for a file name in vain;
    // SaveSettingsFile makes its own check of the whole setup.
    if (SrcLBox->count() == 0 || ObjLBox->count() == 0 || OKLBox->count() == 0) {
      ShowMessageBox("設定不完整，無法儲存 !"_b5, mtWarning, mbOK);
      return;
    }
    SaveDialogRequest request;
    request.Title = "儲存設定"_b5;
    request.Filter = filter;
    request.InitialFolder = UserFilesFolder();
    const std::string file = ShowSaveDialog(request);
    if (!file.empty()) SaveSettingsFile(file);
  });
  connect(open, &QPushButton::clicked, this, [this, filter] {
    OpenDialogRequest request;
    request.Title = "開啟已儲存的設定"_b5;
    request.Filter = filter;
    request.InitialFolder = UserFilesFolder();
    request.DefaultExtension = ".TXT";
    request.FileMustExist = true;
    const std::string file = ShowOpenDialog(request).Path;
    if (!file.empty()) LoadSettingsFile(file);
  });
  DoingLabel = new QLabel("(1/N)", this);
  DoingLabel->setObjectName("DoingLabel");
  DoingLabel->hide();
  OKBtn = CaptionButton(this, "OKBtn", "轉 入(&O)", false);
  CancelBtn = CaptionButton(this, "CancelBtn", "離 開(&X)", false);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  layout->addWidget(save, 8, 0);
  layout->addWidget(open, 8, 1);
  layout->addWidget(DoingLabel, 8, 2);
  layout->addWidget(OKBtn, 8, 4);
  layout->addWidget(CancelBtn, 8, 5);
  PrepareForm(this);
  ArrangePanels();
  // The form's keys come first, whichever control has the focus: Enter
  // starts the run also from a list or a check box.
  PreviewFormKeys(this, [this](QKeyEvent* key) { return FormKey(key); });
}

// Matching by key and emptying the target first exclude each other, so only one of the two
// controls is visible. Hiding EmptyCBox does not uncheck it, which is why OKBtnClick tests
// UsageKeyCBox again before using it.
void TDBaseTransferAdvanceFrm::ArrangePanels() {
  KeyPanel->setVisible(UsageKeyCBox->isChecked());
  EmptyCBox->setVisible(!UsageKeyCBox->isChecked());
}

std::vector<std::string> TDBaseTransferAdvanceFrm::Items(QListWidget* list) const {
  std::vector<std::string> items;
  for (int i = 0; i < list->count(); ++i) items.push_back(B5(list->item(i)->text()));
  return items;
}

void TDBaseTransferAdvanceFrm::SetItems(QListWidget* list, const std::vector<std::string>& items) {
  list->clear();
  for (const std::string& item : items) list->addItem(Q(item));
}

// Fills the source box with the tables of the chosen alias. The pairs stay for now; they are
// emptied when a table is picked and ListSourceFields runs.
void TDBaseTransferAdvanceFrm::AliasCBoxClick() {
  const std::string alias = Trim(B5(AliasCBox->currentText()));
  // Choosing the blank entry while a spreadsheet is loaded changes nothing, since a spreadsheet
  // source has no alias anyway.
  if (alias.empty() && spreadsheet_) return;
  SrcLBox->clear();
  KeySrcLBox->clear();
  SrcCBox->clear();
  spreadsheet_ = false;
  if (alias.empty()) return;
  try {
    for (const std::string& table : ListTables(*FindDatabase(alias))) SrcCBox->addItem(Q(table));
  } catch (const std::exception& error) {
    ShowMessageBox(Utf8ToBig5(error.what()), mtError, mbOK);
  }
  // Adding items to an empty combo selects the first one. Index -1 with an empty text leaves no
  // table chosen, so the box does not name a table whose fields were never listed.
  SrcCBox->setCurrentIndex(-1);
  SrcCBox->setCurrentText(QString());
}

// With an alias the text is a table name and its fields are listed at once. Without one it is a
// file name and needs the checks of SrcCBoxExit.
void TDBaseTransferAdvanceFrm::SrcCBoxClick() {
  if (Trim(B5(AliasCBox->currentText())).empty()) {
    SrcCBoxExit();
    return;
  }
  ListSourceFields(B5(SrcCBox->currentText()));
}

// Handles a typed file name and leaves alias tables to SrcCBoxClick. A spreadsheet picked under
// the all-files filter may have another extension, such as list.txt; as long as its text is the
// one the box held on entry, it must not be reopened as a table file, hence the second comparison
// with srcEnterText_ further down.
void TDBaseTransferAdvanceFrm::SrcCBoxExit() {
  if (!Trim(B5(AliasCBox->currentText())).empty()) return;
  const std::string text = B5(SrcCBox->currentText());
  if (text.empty()) {
    // An emptied box clears the source fields of a table, but the lines of a loaded spreadsheet
    // remain in use.
    if (!spreadsheet_) {
      SrcLBox->clear();
      KeySrcLBox->clear();
    }
    return;
  }
  if (IsSpreadsheetFile(text)) {
    // Another workbook or CSV typed over the one loaded is loaded in its
    // place; leaving the box unchanged keeps the lines read.
    if (text != srcEnterText_ || !spreadsheet_) LoadSpreadsheetSource(text);
    return;
  }
  // A table file typed over a spreadsheet ends the spreadsheet source.
  if (spreadsheet_ && text == srcEnterText_) return;
  ListSourceFields(text);
}

void TDBaseTransferAdvanceFrm::SrcSBtnClick() {
  const std::string present = B5(SrcCBox->currentText());
  OpenDialogRequest request;
  request.Title = "選擇 DB/DBF 來源資料庫的檔名"_b5;
  request.Filter = LocalizeWording(
      "資料庫檔案 [*.DBF;*.DB]|*.DBF;*.DB|DBase 檔案 [*.DBF]|*.DBF|Paradox 檔案 [*.DB]|*.DB|所有的檔案 [*.*]|*.*"_b5);
  // The dialog opens in the folder of the present source, or in the database folder when the box
  // is empty or holds a plain table name without a folder.
  request.InitialFolder =
      present.empty() || FolderOfPath(present).empty() ? Global.DatabasePath : FolderOfPath(present);
  if (!present.empty()) request.FileName = NameOfPath(present);
  request.FileMustExist = true;
  const std::string file = ShowOpenDialog(request).Path;
  if (file.empty()) return;
  // The alias must be blank before ListSourceFields runs, because that method reads it to tell a
  // table of a database from a file.
  AliasCBox->setCurrentIndex(0);
  SrcCBox->clear();
  ListSourceFields(file);
}

// Makes text the source and lists its fields for both the field and the key lists. The pairs name
// fields of the former source, so both pair lists are emptied, also when the new source cannot be
// opened. spreadsheet_ is turned off first, and from then on a run no longer uses lines_.
void TDBaseTransferAdvanceFrm::ListSourceFields(const std::string& text) {
  const std::string alias = Trim(B5(AliasCBox->currentText()));
  spreadsheet_ = false;
  OKLBox->clear();
  KeyOKLBox->clear();
  SrcLBox->clear();
  std::vector<std::string> entries;
  if (!text.empty()) {
    try {
      if (!alias.empty()) {
        // The alias goes in front of the table name in brackets: alias Sales and table Orders give
        // "[Sales]Orders".
        entries = FieldEntries(SchemaFields(ReadTableSchema("[" + alias + "]" + text, "")));
      } else {
        std::string error;
        if (auto source = OpenLegacySource(text, error)) entries = FieldEntries(source->Fields());
      }
    } catch (const std::exception&) {
      // A source that cannot be opened lists no field.
    }
  }
  // Set from the parameter because a caller may have emptied the box just before, as SrcSBtnClick
  // does.
  SrcCBox->setCurrentText(Q(text));
  SetItems(SrcLBox, entries);
  SetItems(KeySrcLBox, entries);
}

// Takes the same way as a pick by the user, so the alias must already be set: with one, text is
// listed as its table, without one it is handled as a file name.
void TDBaseTransferAdvanceFrm::SetSource(const std::string& text) {
  SrcCBox->setCurrentText(Q(text));
  SrcCBoxClick();
}

void TDBaseTransferAdvanceFrm::ObjSBtnClick() {
  std::vector<std::string> names;
  try {
    // The choices come from the main database, the same one that SetTarget reads fields from and
    // OKBtnClick writes to.
    names = ListTables(*FindDatabase(MainDatabaseName()));
  } catch (const std::exception& error) {
    ShowMessageBox(Utf8ToBig5(error.what()), mtError, mbOK);
    return;
  }
  TSelectTableFrm picker(this);
  picker.SetLines(names);
  if (picker.exec() == QDialog::Accepted && !picker.Result.empty()) SetTarget(picker.Result);
}

// Makes table the target and lists its fields. Both pair lists are emptied on each call, even for
// the same name, so pairs that are to be kept must be set afterwards. The edit keeps the full
// text, while the fields are looked up under the name from TargetTableName.
void TDBaseTransferAdvanceFrm::SetTarget(const std::string& table) {
  ObjEdit->setText(Q(table));
  OKLBox->clear();
  KeyOKLBox->clear();
  std::vector<std::string> entries;
  try {
    if (!TargetTableName(table).empty())
      entries = FieldEntries(
          SchemaFields(ReadTableSchema(*FindDatabase(MainDatabaseName()), TargetTableName(table))));
  } catch (const std::exception&) {
    // A table that is not there lists no field.
  }
  SetItems(ObjLBox, entries);
  SetItems(KeyObjLBox, entries);
}

void TDBaseTransferAdvanceFrm::LoadSpreadsheetSource(const std::string& path) {
  // A missing file empties the source lists and the pairs but leaves the target's field lists, so
  // only the source has to be chosen again.
  if (!LocalFileExists(path)) {
    ShowMessageBox(path + "\r\n" + "檔案不存在 !"_b5, mtWarning, mbOK);
    for (QListWidget* list : {KeySrcLBox, SrcLBox, KeyOKLBox, OKLBox}) list->clear();
    return;
  }
  // A CSV is read where it lies; anything else is first converted to a temporary CSV. The process
  // id in that name keeps two running copies of the program from writing to the same file.
  std::string csv = path;
  const bool converted = Big5UpperCase(ExtractFileExt(path)) != ".CSV";
  if (converted) {
    csv = FromFsPath(std::filesystem::temp_directory_path()) + "/CSVTempDBaseTXA" + std::to_string(getpid()) +
          ".csv";
    std::string message;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = ConvertSheetToCSV(path, "", csv, true, message);
    QApplication::restoreOverrideCursor();
    if (!ok) {
      ShowMessageBox(message.empty() ? "["_b5 + path + "] 無法讀取 !"_b5 : message, mtInformation, mbOK);
      // A failed conversion returns before anything is changed, so the former source and its pairs
      // remain.
      return;
    }
  }
  std::vector<std::string> lines;
  if (LoadLinesKeepLoneLF(csv, lines) && !lines.empty()) {
    // Only a CSV chosen by the user goes through CSVLinesToBig5; the lines of a converted workbook
    // are used as they come.
    if (!converted) CSVLinesToBig5(lines);
    const std::vector<std::string> columns = SpreadsheetColumns(lines.front());
    SetItems(SrcLBox, columns);
    SetItems(KeySrcLBox, columns);
    // Unlike ListSourceFields this does not empty the pairs but passes them through
    // KeepPairsOfColumns with the new headings, so loading another workbook need not cost the user
    // the whole mapping.
    std::vector<std::string> pairs = Items(OKLBox), keyPairs = Items(KeyOKLBox);
    KeepPairsOfColumns(columns, pairs);
    KeepPairsOfColumns(columns, keyPairs);
    SetItems(OKLBox, pairs);
    SetItems(KeyOKLBox, keyPairs);
    spreadsheet_ = true;
    // The first line held the headings and is taken out, so lines_ has data rows only: a file of
    // four lines leaves three.
    lines.erase(lines.begin());
    lines_ = std::move(lines);
  }
  AliasCBox->setCurrentIndex(0);
  SrcCBox->setCurrentText(Q(path));
  // The lines are in memory by now, so the temporary file can go. converted guards this: for a CSV
  // source csv is the user's own file.
  if (converted) std::filesystem::remove(ToFsPath(csv));
}

// Built anew for each pairing, so it carries the present spreadsheet_ and database mode. The
// callback holds this form as the parent of its input box and must not outlive it.
PairContext TDBaseTransferAdvanceFrm::PairingContext() {
  PairContext context;
  context.Spreadsheet = spreadsheet_;
  context.LocalMode = Global.DatabaseMode != 1;
  // Asked for every date field paired with a text field, also by the
  // automatic pairing; a cancelled box gives the default pattern.
  context.AskDatePattern = [this] {
    QString text = QStringLiteral("yyyy/mm/dd");
    if (!AskInputText(this, Caption("請輸入目的欄位的日期格式"),
                      Caption("日期格式 (ee-民國 yyyy-西元 mm-月 dd-日)　　"), text))
      return std::string("yyyy/mm/dd");
    return B5(text);
  };
  return context;
}

// Serves the key lists and the field lists alike. AddFieldPair works on a copy of the present
// pairs and, when it answers Added, has put the new one at the end; only that one goes into the
// widget, so the other items and the selection stay untouched.
void TDBaseTransferAdvanceFrm::AddPair(QListWidget* sources, QListWidget* targets, QListWidget* pairs) {
  if (sources->currentItem() == nullptr || targets->currentItem() == nullptr) return;
  std::vector<std::string> items = Items(pairs);
  if (AddFieldPair(B5(sources->currentItem()->text()), B5(targets->currentItem()->text()), PairingContext(),
                   items) == PairResult::Added)
    pairs->addItem(Q(items.back()));
}

// The pairs already chosen are handed in with the two field lists, so the automatic pairing adds
// to them instead of starting over. The list is then rebuilt from the result.
void TDBaseTransferAdvanceFrm::SelectAllSBtnClick() {
  std::vector<std::string> items = Items(OKLBox);
  PairEqualNames(Items(SrcLBox), Items(ObjLBox), PairingContext(), items);
  SetItems(OKLBox, items);
  if (SrcLBox->count() > 0) SrcLBox->setCurrentRow(0);
  if (ObjLBox->count() > 0) ObjLBox->setCurrentRow(0);
}

void TDBaseTransferAdvanceFrm::SetPairMark(const char* from1, const char* to1, const char* from2,
                                           const char* to2) {
  QListWidgetItem* item = OKLBox->currentItem();
  if (item == nullptr) {
    ShowMessageBox("需先選擇欄位 !"_b5, mtInformation, mbOK);
    return;
  }
  std::string pair = B5(item->text());
  // The vyr:: prefix is needed because the member of the same name hides the free function. The
  // two changes run one after the other, so from2 must differ from to1, or the second would undo
  // the first; the menu's calls keep to this.
  vyr::SetPairMark(pair, from1, to1);
  vyr::SetPairMark(pair, from2, to2);
  item->setText(Q(pair));
}

void TDBaseTransferAdvanceFrm::OKBtnClick() {
  // The progress callback handles events during a run, so Enter or Alt+O can arrive here again
  // although OKBtn is hidden.
  if (running_) return;
  if (OKLBox->count() == 0) {
    ShowMessageBox("必須先選取要轉換的欄位。"_b5, mtWarning, mbOK);
    return;
  }
  if (UsageKeyCBox->isChecked() && KeyOKLBox->count() == 0) {
    ShowMessageBox("必須先選取要轉換的鍵值。"_b5, mtWarning, mbOK);
    return;
  }
  TableTransferOptions options;
  options.FieldPairs = Items(OKLBox);
  if (UsageKeyCBox->isChecked()) options.KeyPairs = Items(KeyOKLBox);
  options.AddNew = AddNewCBtn->isChecked();
  // EmptyCBox may still be checked while hidden by the key option; emptying the target would leave
  // no rows to match by key, so it counts only without keys.
  options.EmptyFirst = !UsageKeyCBox->isChecked() && EmptyCBox->isChecked();
  options.NotCopyNull = NotCopyNullCBox->isChecked();
  // Called by the transfer as it proceeds. Handling events here repaints the label and lets the
  // stop button set abort_; returning false then asks the transfer to end.
  options.Progress = [this](long long row, long long total) {
    DoingLabel->setText(QString("(%1/%2)").arg(row).arg(total));
    QApplication::processEvents();
    return !abort_;
  };
  running_ = true;
  abort_ = false;
  OKBtn->hide();
  DoingLabel->show();
  CancelBtn->setText(Caption("中 止(&X)"));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string target = TargetTableName(B5(ObjEdit->text()));
  TableTransferResult result;
  // Spreadsheet rows come from memory, so changes made to the file since it was loaded are not
  // seen. A table is opened only now: a blank alias means a file, otherwise a table of that alias.
  if (spreadsheet_) {
    result = TransferCSVLines(lines_, target, MainDatabaseName(), options);
  } else {
    std::string error;
    const std::string alias = B5(AliasCBox->currentText());
    const std::string source = B5(SrcCBox->currentText());
    std::unique_ptr<TransferSource> reader =
        alias.empty() ? OpenLegacySource(source, error) : OpenDatabaseSource(source, alias, error);
    if (reader) {
      result = TransferTableRows(*reader, target, MainDatabaseName(), options);
    } else {
      // No reader means that the source could not be opened. The result is filled in by hand so
      // that ReportTransfer can treat this like the other endings.
      result.Kind = TableTransferResult::End::SourceFailed;
      result.FirstError = error;
    }
  }
  QApplication::restoreOverrideCursor();
  // For these two endings the label gets the final count in both places, for example (250/250), as
  // the last progress call need not have shown it.
  if (result.Kind == TableTransferResult::End::Done || result.Kind == TableTransferResult::End::Refused)
    DoingLabel->setText(QString("(%1/%1)").arg(result.Rows));
  CancelBtn->setText(Caption("離 開(&X)"));
  // Cleared before the report, so from here on the cancel button closes the window again instead
  // of asking for a stop.
  running_ = false;
  ReportTransfer(result);
  OKBtn->show();
  DoingLabel->hide();
}

// During a run this only sets the flag; the window stays open and the transfer learns of it at its
// next progress call. Closing is possible once running_ is false.
void TDBaseTransferAdvanceFrm::CancelBtnClick() {
  if (running_) {
    abort_ = true;
    return;
  }
  reject();
}

// Stores the field lists along with the pairs and switches. An incomplete setup is refused before
// the file is touched, and false is returned after the user has been told why.
bool TDBaseTransferAdvanceFrm::SaveSettingsFile(const std::string& path) {
  TransferSetup setup;
  setup.AliasName = B5(AliasCBox->currentText());
  setup.SourceDBase = B5(SrcCBox->currentText());
  setup.ObjectDBase = B5(ObjEdit->text());
  setup.SourceIsCSV = spreadsheet_;
  setup.AddByKey = UsageKeyCBox->isChecked();
  setup.EmptyDBase = EmptyCBox->isChecked();
  setup.AddNewKey = AddNewCBtn->isChecked();
  setup.SourceKeys = Items(KeySrcLBox);
  setup.ObjectKeys = Items(KeyObjLBox);
  setup.KeyMap = Items(KeyOKLBox);
  setup.SourceFields = Items(SrcLBox);
  setup.ObjectFields = Items(ObjLBox);
  setup.FieldMap = Items(OKLBox);
  if (!TransferSetupComplete(setup)) {
    ShowMessageBox("設定不完整，無法儲存 !"_b5, mtWarning, mbOK);
    return false;
  }
  const AtomicWriteResult written = WriteFileAtomically(path, TransferSettingsText(setup));
  if (!written.Ok) ShowMessageBox(written.Error, mtError, mbOK);
  return written.Ok;
}

// Restores a saved setup in an order that matters: the switches, then the alias, then the source
// that depends on it, then the target, and the pairs at the end. A file that cannot be read
// returns false before the form is changed.
bool TDBaseTransferAdvanceFrm::LoadSettingsFile(const std::string& path) {
  std::string text;
  if (!ReadWholeFile(path, text)) return false;
  const TransferSetup setup = ReadTransferSettings(text);
  // The form starts afresh: no source, no target, no switch, no list.
  lines_.clear();
  spreadsheet_ = false;
  // The tables of an alias chosen before are no longer offered.
  AliasCBox->setCurrentIndex(0);
  SrcCBox->clear();
  ObjEdit->clear();
  for (QListWidget* list : {KeySrcLBox, KeyObjLBox, KeyOKLBox, SrcLBox, ObjLBox, OKLBox}) list->clear();
  UsageKeyCBox->setChecked(setup.AddByKey);
  EmptyCBox->setChecked(setup.EmptyDBase);
  AddNewCBtn->setChecked(setup.AddNewKey);
  ArrangePanels();
  if (!setup.AliasName.empty()) {
    // An alias no longer there leaves none chosen.
    const int alias = AliasCBox->findText(Q(setup.AliasName));
    AliasCBox->setCurrentIndex(alias < 0 ? 0 : alias);
    // Called by hand because selecting the alias in code sends no activated signal; it fills the
    // source box with the tables of that alias.
    AliasCBoxClick();
  }
  if (setup.SourceIsCSV) {
    // The spreadsheet is read again from its path, since the setup holds only its name and not its
    // rows. If it is missing the user is told, and the target and pairs are still restored below.
    if (!setup.SourceDBase.empty()) LoadSpreadsheetSource(setup.SourceDBase);
  } else {
    SetSource(setup.SourceDBase);
  }
  SetTarget(setup.ObjectDBase);
  // The pairs come last: every listing of fields empties them.
  SetItems(KeyOKLBox, setup.KeyMap);
  SetItems(OKLBox, setup.FieldMap);
  return true;
}

// Remembers the source text when the box takes the focus; SrcCBoxExit compares with it to tell a
// new name from an unchanged one.
bool TDBaseTransferAdvanceFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == SrcCBox->lineEdit() && event->type() == QEvent::FocusIn)
    srcEnterText_ = B5(SrcCBox->currentText());
  return QDialog::eventFilter(watched, event);
}

bool TDBaseTransferAdvanceFrm::FormKey(QKeyEvent* event) {
  // Enter on the number pad carries the keypad modifier; taking it off lets that key pass as Enter
  // without modifiers.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const int key = event->key();
  if (((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) ||
      (key == Qt::Key_O && modifiers == Qt::AltModifier)) {
    OKBtnClick();
    return true;
  }
  if ((key == Qt::Key_Escape && modifiers == Qt::NoModifier) ||
      (key == Qt::Key_X && modifiers == Qt::AltModifier)) {
    // Escape shares the button's path, so during a run it asks for a stop instead of closing the
    // window.
    CancelBtnClick();
    return true;
  }
  if (key == Qt::Key_F1 && modifiers == Qt::NoModifier) {
    ShowHelpPage(kTransferHelpPage);
    return true;
  }
  return false;
}

}  // namespace vyr
