/*
 * Collects the choices for exporting one table to Excel workbooks and starts the export. Each show
 * loads the saved settings into the widgets and derives the table and output names from their
 * patterns; the click handlers then keep the enabled and visible widgets in step with the
 * switches. OK reads the widgets back into one TableToExcelChoices, checks it, saves it, prepares
 * the data in a staging folder and hands the request to the export window. Text is Big5 in the
 * choices and Unicode in the widgets, so it is converted at each crossing.
 */
#include "dbadmin/ui/DBTable2ExcelFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "design/ui/SelectTableFrm.h"
#include "filemgr/reports/ui/DBToExcelForm.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// Edits are read through this helper, so the blanks around an entry never reach the choices or the
// pattern comparison.
std::string ExcelEditText(const QLineEdit* edit) { return Trim(Big5FromQt(edit->text())); }

QLineEdit* ExcelFormEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  return edit;
}

QToolButton* ExcelPickButton(QWidget* parent, const char* name, const char* hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(QStringLiteral("..."));
  button->setToolTip(Caption(hint));
  return button;
}

QCheckBox* ExcelFormBox(QWidget* parent, const char* name, const char* caption) {
  auto* box = new QCheckBox(Caption(caption), parent);
  box->setObjectName(name);
  return box;
}

constexpr int kExcelFormWidth = 640;

// Dialog filters alternate a description and its pattern, parted by bars. The second constant
// begins with a bar so that it can be appended directly, which gives three pairs in all. Both are
// UTF-8 here and are converted to Big5 where they are used.
const char* const kTableFilter = "Paradox 資料庫 [*.DB]|*.DB|DBase 資料庫 [*.DBF]|*.DBF";
const char* const kAllFiles = "|所有檔案 [*.*]|*.*";

// The process id keeps two running programs apart: process 4711 gets a folder named
// vyr-db2excel-4711. Within one process the name is the same at each call, so an export has to
// clear the folder before the next one starts. The folder is only named here, not created.
std::string StagingFolder() {
  std::error_code ignored;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ignored);
  return AddPathBackslash(FromFsPath(base / ("vyr-db2excel-" + std::to_string(::getpid()))));
}

}  // namespace

// Builds the widgets without any values; showEvent fills them. The object names matter beyond
// styling, because OKBtnClick finds the control to focus by its object name. Renaming one here
// without changing the name given by the check would lose the focus move.
TDBTable2ExcelFrm::TDBTable2ExcelFrm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DBTable2ExcelFrm"));
  setWindowTitle(Caption("資料庫匯出至 Excel"));
  // Folders and workbook paths are long; a narrow form cuts them off.
  setMinimumWidth(kExcelFormWidth);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  DatabaseRBtn = new QRadioButton(Caption("Paradox 資料庫"), this);
  DatabaseRBtn->setObjectName(QStringLiteral("DatabaseRBtn"));
  AliasRBtn = new QRadioButton(Caption("VYR 的 MySQL資料庫"), this);
  AliasRBtn->setObjectName(QStringLiteral("AliasRBtn"));
  DatabaseEdit = ExcelFormEdit(this, "DatabaseEdit");
  DBaseDirSBtn = ExcelPickButton(this, "DBaseDirSBtn", "選擇要匯入的資料表名稱");
  grid->addWidget(DatabaseRBtn, 0, 0);
  grid->addWidget(DatabaseEdit, 0, 1, 1, 2);
  grid->addWidget(DBaseDirSBtn, 0, 3);
  grid->addWidget(AliasRBtn, 1, 0, 1, 3);
  TableNameEdit = ExcelFormEdit(this, "TableNameEdit");
  SelectTableNameSBtn = ExcelPickButton(this, "SelectTableNameSBtn", "選擇資料表名稱");
  grid->addWidget(new QLabel(Caption("資料表名稱"), this), 2, 0);
  grid->addWidget(TableNameEdit, 2, 1, 1, 2);
  grid->addWidget(SelectTableNameSBtn, 2, 3);
  DBaseSpecEdit = ExcelFormEdit(this, "DBaseSpecEdit");
  grid->addWidget(new QLabel(Caption("資料表檔名格式"), this), 3, 0);
  grid->addWidget(DBaseSpecEdit, 3, 1, 1, 2);
  UnuseTempXLSCBox = ExcelFormBox(this, "UnuseTempXLSCBox", "不用樣本檔");
  ExcelOutHeadCBox = ExcelFormBox(this, "ExcelOutHeadCBox", "匯出欄位名稱");
  grid->addWidget(UnuseTempXLSCBox, 4, 0);
  grid->addWidget(ExcelOutHeadCBox, 4, 1);
  ExcelLabel1 = new QLabel(Caption("Excel 樣本檔名稱"), this);
  ExcelLabel1->setObjectName(QStringLiteral("ExcelLabel1"));
  ExcelTempEdit = ExcelFormEdit(this, "ExcelTempEdit");
  SelectExcelTempSBtn = ExcelPickButton(this, "SelectExcelTempSBtn", "選擇Excel 樣本檔");
  grid->addWidget(ExcelLabel1, 5, 0);
  grid->addWidget(ExcelTempEdit, 5, 1, 1, 2);
  grid->addWidget(SelectExcelTempSBtn, 5, 3);
  ExcelLabel2 = new QLabel(Caption("Excel 工作表名稱"), this);
  ExcelLabel2->setObjectName(QStringLiteral("ExcelLabel2"));
  SheetEdit = ExcelFormEdit(this, "SheetEdit");
  grid->addWidget(ExcelLabel2, 6, 0);
  grid->addWidget(SheetEdit, 6, 1, 1, 2);
  // Created without text: ByFieldCBoxClick sets its caption, which depends on whether the output
  // is a file or a folder.
  ExcelNameLabel = new QLabel(this);
  ExcelNameLabel->setObjectName(QStringLiteral("ExcelNameLabel"));
  FileSpecEdit = ExcelFormEdit(this, "FileSpecEdit");
  ExcelEndLabel = new QLabel(QStringLiteral(")"), this);
  ExcelEndLabel->setObjectName(QStringLiteral("ExcelEndLabel"));
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(ExcelNameLabel);
  nameRow->addWidget(FileSpecEdit);
  nameRow->addWidget(ExcelEndLabel);
  grid->addLayout(nameRow, 7, 0, 1, 4);
  OutExcelEdit = ExcelFormEdit(this, "OutExcelEdit");
  SelectExcelOutSBtn = ExcelPickButton(this, "SelectExcelOutSBtn", "選擇Excel 匯出檔名稱");
  grid->addWidget(OutExcelEdit, 8, 0, 1, 3);
  grid->addWidget(SelectExcelOutSBtn, 8, 3);
  ByFieldCBox = ExcelFormBox(this, "ByFieldCBox", "用資料欄內資料為 Excel 檔名");
  grid->addWidget(ByFieldCBox, 9, 0, 1, 2);
  DataFieldEdit = ExcelFormEdit(this, "DataFieldEdit");
  grid->addWidget(new QLabel(Caption("資料欄名稱"), this), 10, 0);
  grid->addWidget(DataFieldEdit, 10, 1, 1, 2);
  ExcelOldMethodCBox = ExcelFormBox(this, "ExcelOldMethodCBox", "使用舊版方式匯出");
  grid->addWidget(ExcelOldMethodCBox, 11, 0, 1, 2);
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  OKBtn = new QPushButton(Caption("確 定 (&O)"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  CancelBtn = new QPushButton(Caption("取 消 (&X)"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);

  // These are connected to clicked, which setChecked does not emit. Code that sets a button or box
  // itself must therefore call the matching handler as well, as showEvent and DBaseDirSBtnClick
  // do.
  connect(DatabaseRBtn, &QRadioButton::clicked, this, &TDBTable2ExcelFrm::DatabaseRBtnClick);
  connect(AliasRBtn, &QRadioButton::clicked, this, &TDBTable2ExcelFrm::AliasRBtnClick);
  connect(ByFieldCBox, &QCheckBox::clicked, this, &TDBTable2ExcelFrm::ByFieldCBoxClick);
  connect(UnuseTempXLSCBox, &QCheckBox::clicked, this, &TDBTable2ExcelFrm::UnuseTempXLSCBoxClick);
  connect(DBaseDirSBtn, &QToolButton::clicked, this, &TDBTable2ExcelFrm::DBaseDirSBtnClick);
  connect(SelectTableNameSBtn, &QToolButton::clicked, this, &TDBTable2ExcelFrm::SelectTableNameSBtnClick);
  connect(SelectExcelTempSBtn, &QToolButton::clicked, this, &TDBTable2ExcelFrm::SelectExcelTempSBtnClick);
  connect(SelectExcelOutSBtn, &QToolButton::clicked, this, &TDBTable2ExcelFrm::SelectExcelOutSBtnClick);
  connect(OKBtn, &QPushButton::clicked, this, &TDBTable2ExcelFrm::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // Only the two pattern edits are watched; eventFilter relies on their focus events to notice a
  // changed pattern.
  DBaseSpecEdit->installEventFilter(this);
  FileSpecEdit->installEventFilter(this);
  PrepareForm(this);
}

void TDBTable2ExcelFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Mode 1 is the only one in which the database choice is enabled. In the other modes the form
  // starts from a table in a folder, with the program's own database path as the default folder.
  const bool shared = Global.DatabaseMode == 1;
  TableToExcelChoices choices;
  choices.FolderTable = !shared;
  if (!shared) choices.DatabaseFolder = Global.DatabasePath;
  AliasRBtn->setEnabled(shared);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The defaults are set before this call, so that the loader receives them in the choices it
  // works on.
  LoadTableToExcelSettings(choices, shared);
  ShowChoices(choices);
  std::string folder, name;
  // Runs after ShowChoices, so a name made from the pattern replaces the table name just shown.
  // When the pattern yields nothing, the shown name stays; when it yields no folder, the folder
  // edit stays.
  if (ApplyExcelNamePattern(choices.TablePattern, folder, name)) {
    if (!folder.empty()) DatabaseEdit->setText(QtFromBig5(folder));
    TableNameEdit->setText(QtFromBig5(name));
  }
  if (!choices.ByField && ApplyExcelNamePattern(choices.OutputPattern, folder, name))
    OutExcelEdit->setText(QtFromBig5(folder + name));
  // ShowChoices set the boxes and radio buttons without a click, so the handlers are run by hand
  // to bring captions, visibility and enabled states into line.
  ByFieldCBoxClick();
  UnuseTempXLSCBoxClick();
  (DatabaseRBtn->isChecked() ? DatabaseRBtnClick() : AliasRBtnClick());
  QApplication::restoreOverrideCursor();
}

// A pattern edited by the user is applied when the focus leaves it.
bool TDBTable2ExcelFrm::eventFilter(QObject* watched, QEvent* event) {
  // The text at focus-in is remembered and compared at focus-out, so merely tabbing through a
  // pattern does not overwrite a name typed or picked by hand. Both sides are trimmed, so adding a
  // blank at the end counts as no change. The event always goes on to the base class, because the
  // edit still needs it for its own focus handling.
  if (event->type() == QEvent::FocusIn) {
    if (watched == DBaseSpecEdit) enteredTablePattern_ = ExcelEditText(DBaseSpecEdit);
    if (watched == FileSpecEdit) enteredOutputPattern_ = ExcelEditText(FileSpecEdit);
  } else if (event->type() == QEvent::FocusOut) {
    if (watched == DBaseSpecEdit && ExcelEditText(DBaseSpecEdit) != enteredTablePattern_) ApplyTablePattern();
    if (watched == FileSpecEdit && ExcelEditText(FileSpecEdit) != enteredOutputPattern_) ApplyOutputPattern();
  }
  return QDialog::eventFilter(watched, event);
}

void TDBTable2ExcelFrm::ApplyTablePattern() {
  std::string folder, name;
  if (!ApplyExcelNamePattern(ExcelEditText(DBaseSpecEdit), folder, name)) return;
  // A pattern without a folder part changes the table name only and leaves the folder as entered.
  if (!folder.empty()) DatabaseEdit->setText(QtFromBig5(folder));
  TableNameEdit->setText(QtFromBig5(name));
}

// Folder and name are joined as they come, with no separator added here. If the pattern cannot be
// applied, the output edit keeps its text.
void TDBTable2ExcelFrm::ApplyOutputPattern() {
  std::string folder, name;
  if (ApplyExcelNamePattern(ExcelEditText(FileSpecEdit), folder, name))
    OutExcelEdit->setText(QtFromBig5(folder + name));
}

// A snapshot of all widgets, including disabled ones: the folder is filled in even when the
// database is chosen, and the template and sheet names even when no template is used. Readers must
// go by FolderTable and UseTemplate to know which entries count. UseTemplate is the reverse of its
// check box.
TableToExcelChoices TDBTable2ExcelFrm::Choices() const {
  TableToExcelChoices choices;
  choices.FolderTable = DatabaseRBtn->isChecked();
  choices.DatabaseFolder = ExcelEditText(DatabaseEdit);
  choices.TableName = ExcelEditText(TableNameEdit);
  choices.TablePattern = ExcelEditText(DBaseSpecEdit);
  choices.TemplateFile = ExcelEditText(ExcelTempEdit);
  choices.SheetName = ExcelEditText(SheetEdit);
  choices.OutputPattern = ExcelEditText(FileSpecEdit);
  choices.OutputFile = ExcelEditText(OutExcelEdit);
  choices.DataField = ExcelEditText(DataFieldEdit);
  choices.ByField = ByFieldCBox->isChecked();
  choices.UseTemplate = !UnuseTempXLSCBox->isChecked();
  choices.WriteFieldNames = ExcelOutHeadCBox->isChecked();
  choices.OldMethod = ExcelOldMethodCBox->isChecked();
  return choices;
}

// The counterpart of Choices, with one exception: an empty folder does not clear the folder edit.
// The radio buttons exclude each other, so checking one is enough. It does not update the
// dependent widgets; the caller runs the click handlers afterwards.
void TDBTable2ExcelFrm::ShowChoices(const TableToExcelChoices& choices) {
  (choices.FolderTable ? DatabaseRBtn : AliasRBtn)->setChecked(true);
  if (!choices.DatabaseFolder.empty()) DatabaseEdit->setText(QtFromBig5(choices.DatabaseFolder));
  TableNameEdit->setText(QtFromBig5(choices.TableName));
  DBaseSpecEdit->setText(QtFromBig5(choices.TablePattern));
  ExcelTempEdit->setText(QtFromBig5(choices.TemplateFile));
  SheetEdit->setText(QtFromBig5(choices.SheetName));
  FileSpecEdit->setText(QtFromBig5(choices.OutputPattern));
  OutExcelEdit->setText(QtFromBig5(choices.OutputFile));
  DataFieldEdit->setText(QtFromBig5(choices.DataField));
  ByFieldCBox->setChecked(choices.ByField);
  UnuseTempXLSCBox->setChecked(!choices.UseTemplate);
  ExcelOutHeadCBox->setChecked(choices.WriteFieldNames);
  ExcelOldMethodCBox->setChecked(choices.OldMethod);
}

void TDBTable2ExcelFrm::DatabaseRBtnClick() {
  DatabaseEdit->setEnabled(true);
  DBaseDirSBtn->setEnabled(true);
}

// Disables the folder widgets but keeps the folder text, so that switching back restores it. The
// table name stays editable under both choices.
void TDBTable2ExcelFrm::AliasRBtnClick() {
  DatabaseEdit->setEnabled(false);
  DBaseDirSBtn->setEnabled(false);
}

// The output edit has two meanings: a folder when the workbooks are named by a data field,
// otherwise one file. The file caption opens a bracket that ExcelEndLabel closes after the pattern
// edit, so the pattern and the closing bracket are shown and hidden together.
void TDBTable2ExcelFrm::ByFieldCBoxClick() {
  const bool byField = ByFieldCBox->isChecked();
  ExcelNameLabel->setText(Caption(byField ? "Excel 匯出資料夾" : "Excel 匯出檔名稱 (檔名格式"));
  SelectExcelOutSBtn->setToolTip(Caption(byField ? "選擇 Excel 匯出資料夾" : "選擇 Excel 匯出檔名稱"));
  FileSpecEdit->setVisible(!byField);
  ExcelEndLabel->setVisible(!byField);
}

void TDBTable2ExcelFrm::UnuseTempXLSCBoxClick() {
  const bool useTemplate = !UnuseTempXLSCBox->isChecked();
  // The element type is spelled out because the list mixes edits, a button and labels, from which
  // no common pointer type could be deduced.
  for (QWidget* widget : std::initializer_list<QWidget*>{ExcelTempEdit, SheetEdit, SelectExcelTempSBtn,
                                                         ExcelLabel1, ExcelLabel2})
    widget->setEnabled(useTemplate);
  // The field name heading can be chosen only without a template. Disabling the box does not
  // uncheck it, so Choices still reports its state.
  ExcelOutHeadCBox->setEnabled(!useTemplate);
}

// Chooses a folder by way of a file dialog. The folder of the answer is always taken, the name
// only when that file exists: picking an existing A.DB sets both edits, while a name that is not
// there sets just the folder.
void TDBTable2ExcelFrm::DBaseDirSBtnClick() {
  OpenDialogRequest request;
  request.Title = LocalizeWording("選擇資料庫資料夾"_b5);
  request.Filter = LocalizeWording(Utf8ToBig5(std::string(kTableFilter) + kAllFiles));
  request.DefaultExtension = ".DB";
  request.InitialFolder = ExcelEditText(DatabaseEdit);
  request.FileName = ExcelEditText(TableNameEdit);
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  if (answer.Path.empty()) return;
  // Checking the button emits no click, so its handler is called to enable the folder widgets.
  DatabaseRBtn->setChecked(true);
  DatabaseRBtnClick();
  DatabaseEdit->setText(QtFromBig5(FolderOfPath(answer.Path)));
  if (LocalFileExists(answer.Path)) TableNameEdit->setText(QtFromBig5(NameOfPath(answer.Path)));
}

// Works in two ways: with a folder table the file dialog sets both folder and name, otherwise the
// name is picked from the database's own table list and the folder is left alone.
void TDBTable2ExcelFrm::SelectTableNameSBtnClick() {
  if (DatabaseRBtn->isChecked()) {
    OpenDialogRequest request;
    request.Title = LocalizeWording("選擇資料表名稱"_b5);
    request.Filter = LocalizeWording(Utf8ToBig5(std::string(kTableFilter) + kAllFiles));
    request.DefaultExtension = ".DB";
    request.FileMustExist = true;
    request.InitialFolder = ExcelEditText(DatabaseEdit);
    request.FileName = ExcelEditText(TableNameEdit);
    const OpenDialogAnswer answer = ShowOpenDialog(request);
    if (answer.Path.empty()) return;
    DatabaseEdit->setText(QtFromBig5(FolderOfPath(answer.Path)));
    TableNameEdit->setText(QtFromBig5(NameOfPath(answer.Path)));
    return;
  }
  // The list is fetched before the picker is built, so a database error ends here with a message
  // instead of an empty picker. Cancelling, or accepting without a result, keeps the present name.
  std::vector<std::string> tables;
  try {
    tables = FindDatabase("")->TableNames();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtWarning, mbOK);
    return;
  }
  TSelectTableFrm picker(this);
  picker.SetLines(tables);
  if (picker.exec() == QDialog::Accepted && !picker.Result.empty())
    TableNameEdit->setText(QtFromBig5(picker.Result));
}

void TDBTable2ExcelFrm::SelectExcelTempSBtnClick() {
  OpenDialogRequest request;
  request.Filter = LocalizeWording("Excel 檔 [*.XLS]|*.XLS|所有檔案 [*.*]|*.*"_b5);
  request.DefaultExtension = ".XLS";
  request.InitialFolder = FolderOfPath(ExcelEditText(ExcelTempEdit));
  request.FileName = NameOfPath(ExcelEditText(ExcelTempEdit));
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  if (!answer.Path.empty()) ExcelTempEdit->setText(QtFromBig5(answer.Path));
}

void TDBTable2ExcelFrm::SelectExcelOutSBtnClick() {
  const std::string output = ExcelEditText(OutExcelEdit);
  if (ByFieldCBox->isChecked()) {
    OpenDialogRequest request;
    request.Title = LocalizeWording("選擇匯出 Excel 資料夾"_b5);
    // The title serves as the file name offered, because only a folder is wanted; of the answer,
    // just the folder part is kept.
    request.FileName = request.Title;
    request.Filter = LocalizeWording("MS Excel [*.XLS]|*.XLS|所有檔案 [*.*]|*.*"_b5);
    request.DefaultExtension = ".XLS";
    request.InitialFolder = output;
    const OpenDialogAnswer answer = ShowOpenDialog(request);
    if (!answer.Path.empty()) OutExcelEdit->setText(QtFromBig5(FolderOfPath(answer.Path)));
    return;
  }
  SaveDialogRequest request;
  request.Title = LocalizeWording("選擇 Excel 匯出檔名稱"_b5);
  request.Filter = LocalizeWording("Excel 檔 [*.XLS]|*.XLS|所有檔案 [*.*]|*.*"_b5);
  // In file mode the present entry is split into folder and name to preset the dialog, and a
  // cancelled dialog leaves it unchanged.
  request.InitialFolder = FolderOfPath(output);
  request.FileName = NameOfPath(output);
  const std::string chosen = ShowSaveDialog(request);
  if (!chosen.empty()) OutExcelEdit->setText(QtFromBig5(chosen));
}

// Steps in order: check, save, prepare, export, clean up. A failed check or preparation leaves the
// form open for correction; otherwise the form is accepted once the export window returns.
void TDBTable2ExcelFrm::OKBtnClick() {
  const TableToExcelChoices choices = Choices();
  const TableToExcelProblem problem = CheckTableToExcel(choices);
  if (!problem.Message.empty()) {
    ShowMessageBox(problem.Message, mtWarning, mbOK);
    // The control is looked up by object name. When none matches, the user still gets the message
    // and only the focus move is left out.
    if (auto* control = findChild<QWidget*>(QString::fromLatin1(problem.Control.c_str())))
      control->setFocus();
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Saved before the export is prepared, so the entries are kept even if the preparation fails.
  SaveTableToExcelSettings(choices);
  QApplication::restoreOverrideCursor();
  DBToExcelExport request;
  std::string error;
  const std::string staging = StagingFolder();
  const bool prepared = PrepareTableToExcelExport(choices, staging, request, error);
  if (prepared) RunDBToExcelExport(this, request);
  // The staging folder is removed whether or not the preparation succeeded, and before the error
  // is shown. It must outlast RunDBToExcelExport, which is given the prepared request. Removal
  // errors are ignored, and a folder that was never created is not an error.
  std::error_code ignored;
  std::filesystem::remove_all(ToFsPath(staging), ignored);
  if (!prepared) {
    ShowMessageBox(error, mtWarning, mbOK);
    return;
  }
  accept();
}

}  // namespace vyr
