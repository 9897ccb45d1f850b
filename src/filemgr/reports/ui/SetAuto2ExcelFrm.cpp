/*
 * Builds the dialog for exporting a query's rows to Excel, which works in two modes set once by
 * runMode_. In settings mode OK just closes the form and the caller takes the entries back; in run
 * mode OK checks them, fills an export request from the stored query and runs it before closing.
 * The free functions at the end drive the form: they load the settings, hand over the query in run
 * mode, call exec and read the entries back only when it was accepted. Text is Big5 outside the
 * form and Qt text in the edits, so it is converted on the way in and out.
 */
#include "filemgr/reports/ui/SetAuto2ExcelFrm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "filemgr/FileMgrHooks.h"
#include "filemgr/reports/ui/DBToExcelForm.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// Settings() and the handlers read the edits through this, so blanks around an entry are dropped
// and an entry of blanks alone counts as empty.
std::string SettingsText(const QLineEdit* edit) { return Trim(Big5FromQt(edit->text())); }

// The edit belongs to its Qt parent, as do the boxes and buttons made by the next two helpers, so
// the form has nothing to delete.
QLineEdit* SettingsEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  return edit;
}

QCheckBox* SettingsBox(QWidget* parent, const char* name, const char* caption) {
  auto* box = new QCheckBox(Caption(caption), parent);
  box->setObjectName(name);
  return box;
}

QToolButton* PickButton(QWidget* parent, const char* name, const char* hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(QStringLiteral("..."));
  button->setToolTip(Caption(hint));
  return button;
}

// Workbooks are written as XLSX; templates of either kind are read.
const char* const kWorkbookFilter = "Excel 檔 [*.XLSX;*.XLS]|*.XLSX;*.XLS|所有檔案 [*.*]|*.*";

}  // namespace

// Controls are created before the signals are connected, and the two click handlers run at the end
// so that enabling, labels and visibility match the unchecked boxes from the start.
TSetAuto2ExcelFrm::TSetAuto2ExcelFrm(bool runMode, QWidget* owner) : QDialog(owner), runMode_(runMode) {
  setObjectName(QStringLiteral("SetAuto2ExcelFrm"));
  setWindowTitle(Caption("設定自動匯出至 Excel"));
  auto* layout = new QVBoxLayout(this);
  TitleLabel1 = new QLabel(Caption("設定自動匯出至 Excel"), this);
  TitleLabel1->setObjectName(QStringLiteral("TitleLabel1"));
  TitleLabel2 = new QLabel(this);
  TitleLabel2->setObjectName(QStringLiteral("TitleLabel2"));
  TitleLabel2->hide();
  layout->addWidget(TitleLabel1);
  layout->addWidget(TitleLabel2);
  auto* grid = new QGridLayout;
  ExcelTempLabel = new QLabel(Caption("Excel 樣本檔名稱"), this);
  ExcelTempEdit = SettingsEdit(this, "ExcelTempEdit");
  SelectExcelTempSBtn = PickButton(this, "SelectExcelTempSBtn", "選擇Excel 樣本檔");
  grid->addWidget(ExcelTempLabel, 0, 0);
  grid->addWidget(ExcelTempEdit, 0, 1, 1, 3);
  grid->addWidget(SelectExcelTempSBtn, 0, 4);
  SheetLabel = new QLabel(Caption("Excel 工作表名稱"), this);
  SheetEdit = SettingsEdit(this, "SheetEdit");
  grid->addWidget(SheetLabel, 1, 0);
  grid->addWidget(SheetEdit, 1, 1, 1, 3);
  OutExcelLabel = new QLabel(Caption("Excel 匯出檔名稱"), this);
  OutExcelLabel->setObjectName(QStringLiteral("OutExcelLabel"));
  OutExcelEdit = SettingsEdit(this, "OutExcelEdit");
  SelectExcelOutSBtn = PickButton(this, "SelectExcelOutSBtn", "選擇 Excel 匯出檔名稱");
  grid->addWidget(OutExcelLabel, 2, 0);
  grid->addWidget(OutExcelEdit, 2, 1, 1, 3);
  grid->addWidget(SelectExcelOutSBtn, 2, 4);
  // The two labels are the opening and closing bracket around the pattern edit, which is why the
  // three are hidden and shown together.
  FileSpecLabel1 = new QLabel(Caption("(檔名格式"), this);
  FileSpecLabel1->setObjectName(QStringLiteral("FileSpecLabel1"));
  FileSpecEdit = SettingsEdit(this, "FileSpecEdit");
  FileSpecLabel2 = new QLabel(QStringLiteral(")"), this);
  FileSpecLabel2->setObjectName(QStringLiteral("FileSpecLabel2"));
  grid->addWidget(FileSpecLabel1, 3, 0, Qt::AlignRight);
  grid->addWidget(FileSpecEdit, 3, 1, 1, 3);
  grid->addWidget(FileSpecLabel2, 3, 4);
  DataFieldEdit = SettingsEdit(this, "DataFieldEdit");
  grid->addWidget(new QLabel(Caption("資料欄名稱"), this), 4, 0);
  grid->addWidget(DataFieldEdit, 4, 1, 1, 3);
  layout->addLayout(grid);
  ByFieldCBox = SettingsBox(this, "ByFieldCBox", "用資料欄內資料為 Excel 檔名");
  UnuseTempXLSCBox = SettingsBox(this, "UnuseTempXLSCBox", "不用樣本檔");
  ExcelOutHeadCBox = SettingsBox(this, "ExcelOutHeadCBox", "匯出欄位名稱");
  ExcelOldMethodCBox = SettingsBox(this, "ExcelOldMethodCBox", "使用舊版方式匯出");
  DeleteAfterCBox = SettingsBox(this, "DeleteAfterCBox", "匯出 Excel 後刪除資料庫");
  for (QCheckBox* box :
       {ByFieldCBox, UnuseTempXLSCBox, ExcelOutHeadCBox, ExcelOldMethodCBox, DeleteAfterCBox})
    layout->addWidget(box);
  auto* buttons = new QHBoxLayout;
  OKBtn = CaptionButton(this, "OKBtn", "確 定 (&O)");
  OKBtn->setDefault(true);
  CancelBtn = CaptionButton(this, "CancelBtn", "取 消 (&X)");
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  // In settings mode the pattern row is hidden, yet its edit still holds the value, so a FileSpec
  // passed in comes back through Settings() instead of being lost.
  if (!runMode_) {
    FileSpecLabel1->hide();
    FileSpecEdit->hide();
    FileSpecLabel2->hide();
  }
  // QCheckBox sends clicked for the user's clicks and not for setChecked, so code that sets these
  // boxes must call the handlers itself, as SetSettings does.
  connect(UnuseTempXLSCBox, &QCheckBox::clicked, this, &TSetAuto2ExcelFrm::UnuseTempXLSCBoxClick);
  connect(ByFieldCBox, &QCheckBox::clicked, this, &TSetAuto2ExcelFrm::ByFieldCBoxClick);
  // editingFinished comes on Enter or when the edit loses the focus, so the output name is not
  // rebuilt at every keystroke.
  connect(FileSpecEdit, &QLineEdit::editingFinished, this, &TSetAuto2ExcelFrm::FileSpecEditExit);
  connect(SelectExcelTempSBtn, &QToolButton::clicked, this, &TSetAuto2ExcelFrm::SelectExcelTempSBtnClick);
  connect(SelectExcelOutSBtn, &QToolButton::clicked, this, &TSetAuto2ExcelFrm::SelectExcelOutSBtnClick);
  connect(OKBtn, &QPushButton::clicked, this, &TSetAuto2ExcelFrm::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  UnuseTempXLSCBoxClick();
  ByFieldCBoxClick();
  resize(560, 360);
  PrepareForm(this);
}

void TSetAuto2ExcelFrm::SetCaptions(const std::string& caption) {
  const QString text = QtFromBig5(LocalizeWording(caption));
  setWindowTitle(text);
  TitleLabel1->setText(text);
  TitleLabel2->setText(text);
}

// Must run before the form is shown, because showEvent builds the proposed output from the pattern
// loaded here.
void TSetAuto2ExcelFrm::SetSettings(const Auto2ExcelSettings& settings) {
  ExcelTempEdit->setText(QtFromBig5(settings.TemplateFile));
  SheetEdit->setText(QtFromBig5(settings.SheetName));
  FileSpecEdit->setText(QtFromBig5(settings.FileSpec));
  DataFieldEdit->setText(QtFromBig5(settings.DataField));
  OutExcelEdit->setText(QtFromBig5(settings.OutputFile));
  ByFieldCBox->setChecked(settings.ByField);
  UnuseTempXLSCBox->setChecked(settings.NoTemplate);
  ExcelOutHeadCBox->setChecked(settings.OutHead);
  ExcelOldMethodCBox->setChecked(settings.OldMethod);
  DeleteAfterCBox->setChecked(settings.DeleteAfter);
  // Remembers the loaded pattern, trimmed the same way as SettingsText does, so that leaving the
  // edit unchanged is not taken for a new pattern. With " A " loaded, pattern_ is "A" and the edit
  // also reads as "A", so FileSpecEditExit returns at once.
  pattern_ = Trim(settings.FileSpec);
  UnuseTempXLSCBoxClick();
  ByFieldCBoxClick();
}

// Reads disabled and hidden controls as well: a template name stays in the result while NoTemplate
// is set, and OutHead keeps its tick while its box is greyed. Whoever uses the settings has to
// look at NoTemplate first.
Auto2ExcelSettings TSetAuto2ExcelFrm::Settings() const {
  Auto2ExcelSettings settings;
  settings.TemplateFile = SettingsText(ExcelTempEdit);
  settings.SheetName = SettingsText(SheetEdit);
  settings.FileSpec = SettingsText(FileSpecEdit);
  settings.DataField = SettingsText(DataFieldEdit);
  settings.OutputFile = SettingsText(OutExcelEdit);
  settings.ByField = ByFieldCBox->isChecked();
  settings.NoTemplate = UnuseTempXLSCBox->isChecked();
  settings.OutHead = ExcelOutHeadCBox->isChecked();
  settings.OldMethod = ExcelOldMethodCBox->isChecked();
  settings.DeleteAfter = DeleteAfterCBox->isChecked();
  return settings;
}

// Keeps copies for OKBtnClick, so the export works from the SQL text and parameters and not from
// the caller's query object. Run mode needs this call before OK can be pressed.
void TSetAuto2ExcelFrm::SetExcelQuery(const std::string& database, const std::string& sql,
                                      const std::vector<Param>& params) {
  database_ = database;
  sql_ = sql;
  params_ = params;
}

// In run mode the pattern takes precedence over the saved output name each time the form is shown;
// the saved name stays when the pattern expands to nothing.
void TSetAuto2ExcelFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (runMode_) {
    const std::string output = ExpandAuto2ExcelPattern(SettingsText(FileSpecEdit));
    if (!output.empty()) OutExcelEdit->setText(QtFromBig5(output));
  }
  UnuseTempXLSCBoxClick();
  ByFieldCBoxClick();
}

void TSetAuto2ExcelFrm::FileSpecEditExit() {
  const std::string pattern = SettingsText(FileSpecEdit);
  if (pattern == pattern_) return;
  // Stored before expanding, so a pattern that expands to nothing is also remembered and is not
  // tried again until it changes.
  pattern_ = pattern;
  // Only a changed pattern replaces the output, so a name typed by hand stays.
  const std::string output = ExpandAuto2ExcelPattern(pattern);
  if (!output.empty()) OutExcelEdit->setText(QtFromBig5(output));
}

// Template and sheet entries apply with a template, the column name option without one, so the two
// groups are enabled in opposition. Values in a disabled group are left as they are and return
// when the box is clicked back.
void TSetAuto2ExcelFrm::UnuseTempXLSCBoxClick() {
  const bool plain = UnuseTempXLSCBox->isChecked();
  for (QWidget* widget : std::initializer_list<QWidget*>{ExcelTempEdit, SheetEdit, SelectExcelTempSBtn,
                                                         ExcelTempLabel, SheetLabel})
    widget->setEnabled(!plain);
  ExcelOutHeadCBox->setEnabled(plain);
}

// With one workbook per field value the output edit holds a folder instead of a file name, so its
// label and the button's hint change with the box. The text already in the edit is not converted.
void TSetAuto2ExcelFrm::ByFieldCBoxClick() {
  const bool byField = ByFieldCBox->isChecked();
  OutExcelLabel->setText(Caption(byField ? "Excel 匯出資料夾" : "Excel 匯出檔名稱"));
  SelectExcelOutSBtn->setToolTip(Caption(byField ? "選擇 Excel 匯出資料夾" : "選擇 Excel 匯出檔名稱"));
  // Settings mode must skip this: setVisible(true) would bring back the pattern row that the
  // constructor hid.
  if (runMode_)
    for (QWidget* widget : std::initializer_list<QWidget*>{FileSpecEdit, FileSpecLabel1, FileSpecLabel2})
      widget->setVisible(!byField);
}

void TSetAuto2ExcelFrm::SelectExcelTempSBtnClick() {
  const std::string current = SettingsText(ExcelTempEdit);
  OpenDialogRequest request;
  // The filter constant is UTF-8 while the request takes Big5 text, hence the conversion.
  request.Filter = Utf8ToBig5(kWorkbookFilter);
  request.InitialFolder = FolderOfPath(current);
  request.FileName = NameOfPath(current);
  request.DefaultExtension = ".XLSX";
  request.FileMustExist = true;
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  // An empty path means nothing was chosen, and the current entry stays.
  if (!answer.Path.empty()) ExcelTempEdit->setText(QtFromBig5(answer.Path));
}

// Follows ByFieldCBox: ticked, it asks for a folder, otherwise for a workbook name. Both start
// from the current entry and leave it alone when the answer is empty.
void TSetAuto2ExcelFrm::SelectExcelOutSBtnClick() {
  const std::string current = SettingsText(OutExcelEdit);
  if (ByFieldCBox->isChecked()) {
    // The folder dialog is an installed hook and may be absent; then folder is empty and the
    // button changes nothing.
    const auto& choose = InstalledFileMgrHooks().ChooseFolder;
    const std::string folder =
        choose ? choose(LocalizeWording("選擇匯出 Excel 資料夾"_b5), FolderOfPath(current)) : std::string();
    if (!folder.empty()) OutExcelEdit->setText(QtFromBig5(AddPathBackslash(folder)));
    return;
  }
  SaveDialogRequest request;
  request.Title = LocalizeWording("選擇 Excel 匯出檔名稱"_b5);
  request.Filter = Utf8ToBig5(kWorkbookFilter);
  request.InitialFolder = FolderOfPath(current);
  request.FileName = NameOfPath(current);
  // The chosen workbook may already exist, so the save dialog is told to ask before it accepts
  // that name.
  request.PromptOverwrite = true;
  const std::string chosen = ShowSaveDialog(request);
  if (!chosen.empty()) OutExcelEdit->setText(QtFromBig5(chosen));
}

void TSetAuto2ExcelFrm::OKBtnClick() {
  // Settings mode accepts unchecked entries, incomplete ones included; the check belongs to the
  // run.
  if (!runMode_) {
    accept();
    return;
  }
  const Auto2ExcelSettings settings = Settings();
  // An empty text means the settings can be exported. Otherwise the text is the reason to show,
  // and the form stays open with the entries for correction.
  if (const std::string refusal = CheckAuto2ExcelSettings(settings); !refusal.empty()) {
    ShowMessageBox(LocalizeWording(refusal), mtWarning, mbOK, 0);
    return;
  }
  DBToExcelExport request;
  FillAuto2ExcelRequest(settings, database_, sql_, params_, request);
  // The export lets events run between rows: no second OK meanwhile.
  OKBtn->setEnabled(false);
  CancelBtn->setEnabled(false);
  RunDBToExcelExport(this, request);
  OKBtn->setEnabled(true);
  CancelBtn->setEnabled(true);
  // Accepting is what makes RunAuto2ExcelExport hand the entries back to its caller.
  accept();
}

// The caller's settings are written only after OK; a cancelled form leaves them as they were.
bool EditAuto2ExcelSettings(QWidget* owner, Auto2ExcelSettings& settings) {
  TSetAuto2ExcelFrm form(false, owner);
  form.SetSettings(settings);
  if (form.exec() != QDialog::Accepted) return false;
  settings = form.Settings();
  return true;
}

bool RunAuto2ExcelExport(QWidget* owner, Auto2ExcelSettings& settings, const std::string& database,
                         const std::string& sql, const std::vector<Param>& params,
                         const std::string& caption) {
  TSetAuto2ExcelFrm form(true, owner);
  if (!caption.empty()) form.SetCaptions(caption);
  // Settings and query both have to be in place before exec, since showing the form reads the
  // pattern and OK reads the query.
  form.SetSettings(settings);
  form.SetExcelQuery(database, sql, params);
  // The box is hidden but not cleared, so DeleteAfter passes through the run with the value it
  // came with.
  form.DeleteAfterCBox->hide();
  if (form.exec() != QDialog::Accepted) return false;
  settings = form.Settings();
  return true;
}

// Translates between the report's names and the form's: OutputPattern is FileSpec and FieldNames
// is OutHead. DeleteAfter has no counterpart in the report, so it keeps the default of
// Auto2ExcelSettings. A field added to one side must be copied in both directions, or the user's
// change to it is lost after the run.
bool ExportReportQueryToExcel(QWidget* owner, ReportExcelSettings& excel, const std::string& caption,
                              Query& query) {
  Auto2ExcelSettings settings;
  settings.TemplateFile = excel.TemplateFile;
  settings.SheetName = excel.SheetName;
  settings.FileSpec = excel.OutputPattern;
  settings.DataField = excel.DataField;
  settings.OutputFile = excel.OutputFile;
  settings.ByField = excel.ByField;
  settings.NoTemplate = excel.NoTemplate;
  settings.OutHead = excel.FieldNames;
  settings.OldMethod = excel.OldMethod;
  if (!RunAuto2ExcelExport(owner, settings, query.DatabaseName(), query.SQL(), query.Params(), caption))
    return false;
  // Reached only after OK, so a cancelled export leaves the report's settings untouched.
  excel.TemplateFile = settings.TemplateFile;
  excel.SheetName = settings.SheetName;
  excel.OutputPattern = settings.FileSpec;
  excel.DataField = settings.DataField;
  excel.OutputFile = settings.OutputFile;
  excel.ByField = settings.ByField;
  excel.NoTemplate = settings.NoTemplate;
  excel.FieldNames = settings.OutHead;
  excel.OldMethod = settings.OldMethod;
  return true;
}

}  // namespace vyr
