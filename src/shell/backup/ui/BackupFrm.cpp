/*
 * Runs the copy backup, the export of tables to text files and the restore from one dialog, with
 * the chosen radio button deciding which. FormShow() works out the system and weekday folders and
 * then loads the stored settings into the widgets; the jobs read their input from those widgets
 * and save the settings when they finish. During a job, callbacks update the labels and the bar
 * and let Qt process events, since the work runs on the form's own thread. The restore's state is
 * kept in restore_, which the buttons, the event filter and ShowRestoreScreen() share.
 */
#include "shell/backup/ui/BackupFrm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ColorShades.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "common/system/SettingsFiles.h"
#include "common/ui/QtFolderDialog.h"
#include "platform/db/Database.h"
#include "platform/report/render/FontAliases.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Trim.h"
#include "shell/backup/BackupFileWriter.h"
#include "shell/backup/BackupLogView.h"
#include "shell/backup/BackupSettings.h"
#include "shell/backup/CopyBackup.h"
#include "shell/backup/ui/SelectDBDPathFrm.h"
#include "shell/users/ui/FormTexts.h"

namespace vyr {

using forms::B5;
using forms::Q;
using namespace vyr::literals;

namespace {
bool EnglishWeekNames() { return BackupYes(ReadSystemINI("System", "EnglishWeekName")); }
// Joins the strings as they are, so the folder must already end in a delimiter; FormShow() sees to
// that.
std::string NetINIPath(const std::string& systemFolder) { return systemFolder + "VYRNet.INI"; }
}  // namespace

// Builds the grid from top to bottom. Both helper lambdas read the current value of row, so they
// must be called before it is advanced. A folder field in column 1 or 3 has its "..." button one
// column to the right, and the clear button sits in column 5.
TBackupFrm::TBackupFrm(QWidget* owner) : QDialog(owner) {
  setWindowTitle(Caption("資料庫及資料檔備份作業"));
  auto* layout = new QGridLayout(this);
  int row = 0;
  auto folderEdit = [&](QLineEdit*& edit, const char* name, int column, bool forms = false) {
    edit = new QLineEdit(this);
    edit->setObjectName(name);
    layout->addWidget(edit, row, column);
    auto* pick = new QPushButton("...", this);
    // With auto-default on, Return on a focused button would press that button; switched off, the
    // key reaches keyPressEvent() and starts the chosen job.
    pick->setAutoDefault(false);
    QLineEdit* target = edit;
    connect(pick, &QPushButton::clicked, this, [this, target, forms] { PickFolder(target, forms); });
    layout->addWidget(pick, row, column + 1);
  };
  auto clearButton = [&](const char* section, std::function<void()> clear) {
    auto* button = new QPushButton("X", this);
    button->setToolTip(Caption("清除備份預設資料夾"));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [section, clear] {
      // The stored section goes first, then the widgets are emptied to match, so neither the file
      // nor the form keeps the old folders.
      EraseBackupSection(SystemINIPath(), section);
      clear();
    });
    layout->addWidget(button, row, 5);
  };

  backupRButton_ = new QRadioButton(Caption("備份資料庫、資料檔及表單檔"), this);
  layout->addWidget(backupRButton_, row++, 0, 1, 6);
  defaultBox_ = new QCheckBox(Caption("備份全部的資料庫至預設位置"), this);
  defaultBox_->setObjectName("DefaultBox");
  defaultBox_->setChecked(true);
  layout->addWidget(defaultBox_, row++, 0, 1, 6);

  dbasePathCBox_ = new QCheckBox(Caption("備份全部的資料庫至其他位置"), this);
  dbasePathCBox_->setObjectName("DBasePathCBox");
  layout->addWidget(dbasePathCBox_, row, 0);
  folderEdit(dbasePath1Edit_, "DBasePath1Edit", 1);
  folderEdit(dbasePath2Edit_, "DBasePath2Edit", 3);
  clearButton(kDBaseBackupSection, [this] {
    dbasePathCBox_->setChecked(false);
    dbasePath1Edit_->clear();
    dbasePath2Edit_->clear();
  });
  ++row;
  tablePathCBox_ = new QCheckBox(Caption("備份全部的表單檔至指定位置"), this);
  tablePathCBox_->setToolTip(Caption("拷貝主表單檔所在資料夾的 DBT/DBL/XLS/DTX/TXT/INI"));
  tablePathCBox_->setObjectName("TablePathCBox");
  layout->addWidget(tablePathCBox_, row, 0);
  folderEdit(tablePath1Edit_, "TablePath1Edit", 1, true);
  folderEdit(tablePath2Edit_, "TablePath2Edit", 3, true);
  clearButton(kDBTBackupSection, [this] {
    tablePathCBox_->setChecked(false);
    tablePath1Edit_->clear();
    tablePath2Edit_->clear();
  });
  ++row;
  dbdPathCBox_ = new QCheckBox(Caption("備份資料檔(DBD/DTX/圖檔)至指定的位置"), this);
  includeDirCBox_ = new QCheckBox(Caption("包含子資料夾"), this);
  dbdPathCBox_->setObjectName("DBDPathCBox");
  includeDirCBox_->setObjectName("IncludeDirCBox");
  connect(dbdPathCBox_, &QCheckBox::clicked, this, [this] { IncludeDirCBoxClick(); });
  connect(includeDirCBox_, &QCheckBox::clicked, this, [this] { IncludeDirCBoxClick(); });
  layout->addWidget(dbdPathCBox_, row, 0);
  layout->addWidget(includeDirCBox_, row, 1);
  auto* editPairs = new QPushButton("...", this);
  editPairs->setAutoDefault(false);
  connect(editPairs, &QPushButton::clicked, this, [this] { DBDPathEditSBtnClick(); });
  layout->addWidget(editPairs, row, 2);
  clearButton(kDBDBackupSection, [this] {
    dbdPathLBox_->clear();
    // setChecked() does not emit clicked, so the handler is called by hand to store the switch
    // that has just been turned off.
    if (dbdPathCBox_->isChecked()) {
      dbdPathCBox_->setChecked(false);
      IncludeDirCBoxClick();
    }
  });
  ++row;
  dbdPathLBox_ = new QListWidget(this);
  layout->addWidget(dbdPathLBox_, row++, 0, 1, 6);

  layout->addWidget(new QLabel(Caption("(MySQL資料夾)"), this), row, 0);
  folderEdit(databaseEdit_, "DatabaseEdit", 1);
  ++row;
  // The shared database is saved by the server's own dump program, so the
  // server's installation folder is not asked for.
  layout->itemAtPosition(row - 1, 0)->widget()->hide();
  databaseEdit_->hide();
  // Column 2 holds the "..." button that folderEdit() placed beside the field. The hidden field
  // still takes part in LoadSettings() and SaveSettings(), so the stored folder survives a save.
  layout->itemAtPosition(row - 1, 2)->widget()->hide();

  backupDBaseRBtn_ = new QRadioButton(Caption("備份資料庫成文字檔"), this);
  layout->addWidget(backupDBaseRBtn_, row, 0);
  allRBtn_ = new QRadioButton(Caption("全部"), this);
  selectRBtn_ = new QRadioButton(Caption("篩選"), this);
  selectEdit_ = new QLineEdit(this);
  layout->addWidget(allRBtn_, row, 1);
  layout->addWidget(selectRBtn_, row, 2);
  layout->addWidget(selectEdit_, row++, 3);
  connect(selectRBtn_, &QRadioButton::clicked, this, [this] { selectEdit_->setFocus(); });
  layout->addWidget(new QLabel(Caption("備份資料夾"), this), row, 0);
  folderEdit(jsonDirEdit_, "JSONDirEdit", 1);
  // Reading backup files back replaces whole tables, so only a supervisor is
  // offered the choice.
  restoreRBtn_ = new QRadioButton(Caption("回存"), this);
  restoreRBtn_->setObjectName("RestoreRBtn");
  restoreRBtn_->setEnabled(Global.Supervisor);
  restoreRBtn_->setVisible(Global.Supervisor);
  layout->addWidget(restoreRBtn_, row, 3);
  ++row;
  // The job choice and the table choice are separate groups on one form.
  auto* jobGroup = new QButtonGroup(this);
  jobGroup->addButton(backupRButton_);
  jobGroup->addButton(backupDBaseRBtn_);
  jobGroup->addButton(restoreRBtn_);
  auto* tableGroup = new QButtonGroup(this);
  tableGroup->addButton(allRBtn_);
  tableGroup->addButton(selectRBtn_);
  // Setting the checks in code emits no clicked signal, so SetCopyChoices() does not run here; the
  // copy boxes are enabled from the start, which fits this choice.
  backupRButton_->setChecked(true);
  allRBtn_->setChecked(true);
  connect(backupRButton_, &QRadioButton::clicked, this, [this] { SetCopyChoices(true); });
  connect(backupDBaseRBtn_, &QRadioButton::clicked, this, [this] { SetCopyChoices(false); });
  connect(restoreRBtn_, &QRadioButton::clicked, this, [this] { SetCopyChoices(false); });
  backupDBaseRBtn_->setObjectName("BackupDBaseRBtn");
  selectRBtn_->setObjectName("SelectRBtn");
  selectEdit_->setObjectName("SelectEdit");
  selectEdit_->installEventFilter(this);

  stepPBar_ = new QProgressBar(this);
  stepPBar_->setRange(0, 100);
  backupFileLabel_ = new QLabel(this);
  doingLabel_ = new QLabel(Caption("...系統備份中..."), this);
  doingLabel_->hide();
  layout->addWidget(stepPBar_, row++, 0, 1, 6);
  layout->addWidget(backupFileLabel_, row, 0, 1, 4);
  layout->addWidget(doingLabel_, row++, 4, 1, 2);
  copy2APanel_ = new QLabel(this);
  copy2APanel_->setObjectName("Copy2APanel");
  copy2APanel_->setAlignment(Qt::AlignCenter);
  copy2APanel_->setFrameShape(QFrame::Panel);
  // A child label paints no background by default; without the fill, the hint colour given to its
  // palette at the end of the constructor would not show.
  copy2APanel_->setAutoFillBackground(true);
  copy2APanel_->installEventFilter(this);
  copy2APanel_->hide();
  layout->addWidget(copy2APanel_, row++, 0, 1, 6);
  // The error memo covers the form from the top while it is shown.
  errorMsgMemo_ = new QPlainTextEdit(this);
  errorMsgMemo_->setObjectName("ErrorMsgMemo");
  errorMsgMemo_->setReadOnly(true);
  // Mouse events over the text go to the viewport of a scroll area rather than to the memo itself,
  // so the filter has to be installed there.
  errorMsgMemo_->viewport()->installEventFilter(this);
  errorMsgMemo_->hide();

  buttons_ = new QWidget(this);
  auto* buttonRow = new QHBoxLayout(buttons_);
  auto* exec = execSBtn_ = new QPushButton(Caption("執  行 (O)"), buttons_);
  auto* exit = new QPushButton(Caption("離  開 (X)"), buttons_);
  exec->setObjectName("ExecSBtn");
  exit->setObjectName("ExitSBtn");
  exec->setAutoDefault(false);
  exit->setAutoDefault(false);
  connect(exec, &QPushButton::clicked, this, [this] { ExecSBtnClick(); });
  connect(exit, &QPushButton::clicked, this, [this] { ExitSBtnClick(); });
  buttonRow->addWidget(exec);
  buttonRow->addWidget(exit);
  layout->addWidget(buttons_, row, 0, 1, 6);
  PrepareForm(this);
  QPalette hint = copy2APanel_->palette();
  hint.setColor(QPalette::Window, ReportQColor(Global.SysHintColor));
  copy2APanel_->setPalette(hint);
}

// The fields are filled before the base class handles the event, so the dialog appears with its
// settings and captions in place.
void TBackupFrm::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

// The order matters: systemFolder_ is needed for the weekday folders, for the second settings file
// read by LoadSettings() and LoadPairs(), and for the title. One reading of the clock serves both
// the box's caption and dayFolder_, so the weekday shown is the one copied to.
void TBackupFrm::FormShow() {
  const TDateTime today = Now();
  defaultBox_->setText(Caption("備份全部的資料庫至預設位置") + Q(DayCaptionSuffix(today)));
  systemFolder_ = AddPathBackslash(Global.BaseDatabasePath);
  const bool english = EnglishWeekNames();
  // A failure is only reported; the form still opens, and the other jobs can be used.
  if (!EnsureDayFolders(systemFolder_, english)) ShowMessageBox(LastWinErrorText(), mtError, mbOK);
  // With English names on a Wednesday this is the system folder followed by "Wed" and a delimiter.
  dayFolder_ = systemFolder_ + DayFolderName(today, english) + kPathDelim;
  LoadSettings();
  LoadPairs();
  setWindowTitle(Caption("資料庫及資料檔備份作業") + Q(LastBackupCaption(systemFolder_)));
}

// Two settings files are passed for reading, but SaveSettings() writes to the system one only.
void TBackupFrm::LoadSettings() {
  const BackupSettings s = LoadBackupSettings(SystemINIPath(), NetINIPath(systemFolder_));
  databaseEdit_->setText(Q(s.SrcDatabasePath));
  dbasePathCBox_->setChecked(s.DBaseDoIt);
  dbasePath1Edit_->setText(Q(s.DBasePath1));
  dbasePath2Edit_->setText(Q(s.DBasePath2));
  jsonDirEdit_->setText(Q(s.BackupJSON));
  tablePathCBox_->setChecked(s.DBTDoIt);
  tablePath1Edit_->setText(Q(s.DBTPath1));
  tablePath2Edit_->setText(Q(s.DBTPath2));
}

void TBackupFrm::LoadPairs() {
  // While this flag is set IncludeDirCBoxClick() saves nothing, so a half-loaded pair of switches
  // cannot be written over the stored ones.
  loading_ = true;
  const DataFolderPairs pairs = LoadDataFolderPairs(SystemINIPath(), NetINIPath(systemFolder_));
  includeDirCBox_->setChecked(pairs.IncludeDir);
  dbdPathCBox_->setChecked(pairs.DoIt);
  dbdPathLBox_->clear();
  for (const std::string& line : pairs.Lines) dbdPathLBox_->addItem(Q(line));
  loading_ = false;
}

// The folder pairs and their two switches are not part of this; IncludeDirCBoxClick() stores the
// switches as soon as the user changes one.
void TBackupFrm::SaveSettings() {
  BackupSettings s;
  s.SrcDatabasePath = B5(databaseEdit_->text());
  s.DBaseDoIt = dbasePathCBox_->isChecked();
  s.DBasePath1 = B5(dbasePath1Edit_->text());
  s.DBasePath2 = B5(dbasePath2Edit_->text());
  s.BackupJSON = B5(jsonDirEdit_->text());
  s.DBTDoIt = tablePathCBox_->isChecked();
  s.DBTPath1 = B5(tablePath1Edit_->text());
  s.DBTPath2 = B5(tablePath2Edit_->text());
  SaveBackupSettings(SystemINIPath(), s);
}

void TBackupFrm::IncludeDirCBoxClick() {
  if (!loading_)
    SaveDataFolderSwitches(SystemINIPath(), includeDirCBox_->isChecked(), dbdPathCBox_->isChecked());
}

void TBackupFrm::DBDPathEditSBtnClick() {
  // The form darkens behind the folder-pair dialog.
  const QPalette saved = palette();
  QPalette dark = saved;
  dark.setColor(
      QPalette::Window,
      ReportQColor(static_cast<int>(ShadeColor(static_cast<std::uint32_t>(Global.SysBackColor), 40))));
  setPalette(dark);
  TSelectDBDPathFrm dialog(this);
  dialog.IncludeDir = includeDirCBox_->isChecked();
  // The accepted pairs are read back from the settings, not taken from the dialog object; after a
  // cancel the list stays as it was.
  if (dialog.exec() == QDialog::Accepted) LoadPairs();
  setPalette(saved);
}

void TBackupFrm::PickFolder(QLineEdit* edit, bool forms) {
  // A backup goes where the user keeps files: the dialog starts in the
  // folder typed, else in the user's files folder, never the program folder.
  const std::string title = forms ? "選擇備份表單檔的資料夾"_b5 : "選擇備份資料庫的資料夾"_b5;
  const std::string folder = ChooseFolderInDialog(this, title, B5(edit->text().trimmed()));
  // An empty result means no folder was chosen, and the field keeps its text.
  if (!folder.empty()) edit->setText(Q(folder));
}

// Only enables or disables the boxes. Their checks stay, so switching to the export and back
// brings the earlier choices back, and the folder fields remain editable throughout.
void TBackupFrm::SetCopyChoices(bool on) {
  for (QWidget* box : {static_cast<QWidget*>(defaultBox_), static_cast<QWidget*>(dbasePathCBox_),
                       static_cast<QWidget*>(tablePathCBox_), static_cast<QWidget*>(dbdPathCBox_),
                       static_cast<QWidget*>(includeDirCBox_)})
    box->setEnabled(on);
}

// Qt stacks override cursors, so each call with true needs exactly one with false, or the wait
// cursor stays. The jobs therefore make their early returns before they turn busy.
void TBackupFrm::SetBusy(bool busy) {
  buttons_->setVisible(!busy);
  doingLabel_->setVisible(busy);
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void TBackupFrm::ExecSBtnClick() {
  // Tested before the job choice: while error lines wait to be saved, the button saves them and
  // starts no job. If saving fails the flag stays set, so the next press tries again.
  if (restore_.ExecSaves) {
    if (!restore_.SaveErrorLog(Global.WindowsPath))
      ShowMessageBox(Global.WindowsPath + "JsonImportDB.log", mtError, mbOK);
    ShowRestoreScreen();
    return;
  }
  if (backupRButton_->isChecked())
    RunCopyBackup();
  else if (backupDBaseRBtn_->isChecked())
    RunExport();
  else if (restoreRBtn_->isChecked() && restoreRBtn_->isEnabled())
    RunRestore();
}

// After a restore with errors the first press only hides the memo and the next one closes the
// form.
void TBackupFrm::ExitSBtnClick() {
  if (restore_.ExitClick())
    ShowRestoreScreen();
  else
    reject();
}

BackupTableFilter TBackupFrm::TableFilter() const {
  BackupTableFilter filter;
  filter.All = allRBtn_->isChecked();
  // The text is passed along even when all tables are chosen; All tells the reader of the filter
  // which of the two applies.
  filter.SelectText = B5(selectEdit_->text());
  return filter;
}

BackupProgress TBackupFrm::StepProgress() {
  BackupProgress progress;
  progress.Step = [this](int position, int maximum) {
    // The maximum comes with each step, so the bar follows the job's own scale: position 3 of 12
    // shows as 25%. The jobs put the range back to 0 to 100 when they end.
    stepPBar_->setRange(0, maximum);
    stepPBar_->setValue(position);
    QApplication::processEvents();
  };
  return progress;
}

// Lets restore_ do the work and decide the outcome; this method supplies the callbacks and draws
// the result afterwards. Without a database it returns before anything is shown as busy.
void TBackupFrm::RunRestore() {
  const std::string folder = AddPathBackslash(Trim(B5(jsonDirEdit_->text())));
  jsonDirEdit_->setText(Q(folder));
  auto db = FindDatabase("");
  if (!db) return;
  const BackupTableFilter filter = TableFilter();
  BackupProgress progress = StepProgress();
  progress.Label = [this](const std::string& text) {
    copy2APanel_->setText(Q(text));
    QApplication::processEvents();
  };
  // The panel's click is taken between two files.
  progress.StopRequested = [] {
    QApplication::processEvents();
    // The answer is not what stops the restore. Processing events lets a click on the panel reach
    // eventFilter(), which calls PanelClick(); that sets the panel to StopAsked, and the wrapper
    // made in RestoreScreen::Run() reports this to the reader.
    return false;
  };
  SetBusy(true);
  // restore_.Run() changes its state without drawing, so the panel is shown by hand here, and
  // emptied of the text of an earlier run.
  copy2APanel_->show();
  copy2APanel_->setText(QString());
  restore_.Run(*db, folder, filter, progress);
  SetBusy(false);
  stepPBar_->setRange(0, 100);
  stepPBar_->setValue(0);
  ShowRestoreScreen();
  SaveSettings();
}

// Draws the whole of restore_ and may be called after any change to it, since every widget is set
// from the current state and not from the previous one.
void TBackupFrm::ShowRestoreScreen() {
  copy2APanel_->setVisible(restore_.Panel != MessagePanelState::Hidden);
  copy2APanel_->setText(Q(restore_.PanelText));
  if (restore_.MemoShown) {
    QStringList lines;
    // An error line may hold line breaks of its own; they are brought to the single form that also
    // joins the lines.
    for (const std::string& line : restore_.ErrorLines) lines << Q(line).replace("\r\n", "\n");
    errorMsgMemo_->setPlainText(lines.join("\n"));
    // The memo is in no layout, so it is placed by hand at the form's present width: 6 pixels are
    // left free on both sides, making it 788 wide on a form of 800.
    errorMsgMemo_->setGeometry(6, 6, width() - 12, 395);
    // Without this, widgets created after the memo, such as the button row, would be drawn over
    // it.
    errorMsgMemo_->raise();
  }
  errorMsgMemo_->setVisible(restore_.MemoShown);
  execSBtn_->setText(restore_.ExecSaves ? Caption("存 檔") : Caption("執  行 (O)"));
}

// Returning true ends the handling of an event. A press on the panel hides a message or asks a
// running restore to stop, and the panel is redrawn at once because the restore may still be busy
// with a file.
bool TBackupFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == copy2APanel_ && event->type() == QEvent::MouseButtonPress) {
    restore_.PanelClick();
    copy2APanel_->setText(Q(restore_.PanelText));
    copy2APanel_->setVisible(restore_.Panel != MessagePanelState::Hidden);
    return true;
  }
  if (errorMsgMemo_ && watched == errorMsgMemo_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    restore_.MemoDoubleClick();
    errorMsgMemo_->hide();
    return true;
  }
  // The event is passed on after the choice is switched, so the click still places the cursor in
  // the field.
  if (watched == selectEdit_ && event->type() == QEvent::MouseButtonPress) selectRBtn_->setChecked(true);
  return QDialog::eventFilter(watched, event);
}

void TBackupFrm::RunCopyBackup() {
  // The cleaned paths go back into the fields first, so the job below and SaveSettings() work with
  // the same text.
  for (QLineEdit* edit : {dbasePath1Edit_, dbasePath2Edit_, tablePath1Edit_, tablePath2Edit_})
    edit->setText(Q(AddPathBackslash(Trim(B5(edit->text())))));
  CopyBackupJob job;
  job.Default = defaultBox_->isChecked();
  job.DefaultCaption = B5(defaultBox_->text());
  job.DayFolder = dayFolder_;
  job.SystemFolder = systemFolder_;
  job.DBase = dbasePathCBox_->isChecked();
  job.DBaseCaption = B5(dbasePathCBox_->text());
  job.DBasePath1 = B5(dbasePath1Edit_->text());
  job.DBasePath2 = B5(dbasePath2Edit_->text());
  job.DBT = tablePathCBox_->isChecked();
  job.DBTCaption = B5(tablePathCBox_->text());
  // parent_path() drops the file name together with the delimiter before it, so one is added
  // again: a form file "A.DBT" in "Forms" gives "Forms" plus the delimiter. With no form loaded
  // the folder stays empty.
  if (!Global.LoadedMasterFormPath.empty())
    job.MasterFormFolder = FromFsPath(ToFsPath(Global.LoadedMasterFormPath).parent_path()) + kPathDelim;
  job.DBTPath1 = B5(tablePath1Edit_->text());
  job.DBTPath2 = B5(tablePath2Edit_->text());
  job.DBD = dbdPathCBox_->isChecked();
  job.DBDCaption = B5(dbdPathCBox_->text());
  std::vector<std::string> lines;
  for (int i = 0; i < dbdPathLBox_->count(); ++i) lines.push_back(B5(dbdPathLBox_->item(i)->text()));
  // The check box decides for lines that carry neither " (Y)" nor " (N)".
  job.Pairs = ParseDataFolderPairs(lines, includeDirCBox_->isChecked());
  if (Global.DatabaseMode == 1) {
    auto db = FindDatabase("");
    // When no database is found Shared stays false, so db is not used for the parameters and the
    // run copies files.
    job.Shared = db && db->IsShared();
    if (job.Shared) job.Server = db->Params();
  }

  CopyBackupRun run;
  run.OnFile = [this](const std::string& path) {
    backupFileLabel_->setText(Q(path));
    QApplication::processEvents();
  };
  SetBusy(true);
  // The returned success is not tested here; the log is shown after good and failed runs alike.
  run.Run(job, Now(), Global.OPName, Global.ComputerName);
  SaveSettings();
  SetBusy(false);
  ShowBackupLog(run.Log());
  backupFileLabel_->clear();
}

// Each early return leaves the settings unsaved; they are stored only once an export has been run.
// The field keeps the trimmed folder, and the trailing delimiter is added just for the export
// calls.
void TBackupFrm::RunExport() {
  const std::string folder = Trim(B5(jsonDirEdit_->text()));
  jsonDirEdit_->setText(Q(folder));
  if (folder.empty()) {
    ShowMessageBox("須輸入備份資料夾 !"_b5, mtWarning, mbOK);
    return;
  }
  if (!FolderExists(folder)) {
    if (ShowMessageBox(folder + "\r\n" + "資料夾不存在 !"_b5 + "\r\n" + "要建立此資料夾嗎 ?"_b5,
                       mtConfirmation, mbYes | mbNo) != mrYes)
      return;
    if (!MakeBackupFolder(folder)) {
      ShowMessageBox(folder + "\r\n" + "無法建立此資料夾 !"_b5, mtWarning, mbOK);
      return;
    }
  }
  auto db = FindDatabase("");
  if (!db) return;
  const BackupTableFilter filter = TableFilter();
  BackupProgress progress = StepProgress();
  // This callback processes no events itself; the new text appears when the step callback next
  // does.
  progress.Label = [this](const std::string& text) { backupFileLabel_->setText(Q(text)); };
  SetBusy(true);
  if (db->IsShared())
    ExportMySQLTables(*db, AddPathBackslash(folder), filter, progress);
  else
    ExportParadoxTables(*db, AddPathBackslash(folder), filter, progress);
  SaveSettings();
  SetBusy(false);
  backupFileLabel_->clear();
  stepPBar_->setRange(0, 100);
  stepPBar_->setValue(0);
}

// Line edits pass Return on after handling it, so pressing it in a field starts the chosen job
// too. The button captions show O and X without making them Qt shortcuts, so Alt with these
// letters is handled here.
void TBackupFrm::keyPressEvent(QKeyEvent* event) {
  const bool alt = event->modifiers() & Qt::AltModifier;
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || (alt && event->key() == Qt::Key_O)) {
    ExecSBtnClick();
    return;
  }
  // Left to the base class, Escape would close the dialog at once; going through ExitSBtnClick()
  // hides the error memo first.
  if (event->key() == Qt::Key_Escape || (alt && event->key() == Qt::Key_X)) {
    ExitSBtnClick();
    return;
  }
  if (event->key() == Qt::Key_F1) {
    ShowHelpPage(1302);
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace vyr
