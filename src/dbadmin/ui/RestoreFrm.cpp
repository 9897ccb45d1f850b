/*
 * Collects restore choices on a form and hands them as one job to RestoreRun, which does the
 * copying. Each showing works out the system and weekday folders again and reloads the saved
 * choices. A run first has the job checked, then restores database and forms, saves the choices,
 * and restores the data files, while a per-file callback moves the progress bar. Hidden buttons
 * mark a run in progress, and the key handler shares its handlers with them.
 */
#include "dbadmin/ui/RestoreFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <filesystem>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "common/system/SettingsFiles.h"
#include "common/ui/QtFolderDialog.h"
#include "dbadmin/DatabaseRestore.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "print/dialogs/ui/ShowMemoFrm.h"
#include "shell/backup/BackupSettings.h"
#include "shell/backup/CopyBackup.h"
#include "shell/users/ui/FormTexts.h"

namespace vyr {

using forms::B5;
using forms::Q;
using namespace vyr::literals;

TRestoreFrm::TRestoreFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("RestoreFrm");
  setWindowTitle(Caption("資料庫及資料檔還原作業"));
  auto* layout = new QGridLayout(this);
  int row = 0;
  // Hands the widget back with its own type, so that creating, naming and assigning fit in one
  // expression.
  auto named = [](auto* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
  };
  // The row is captured by reference, so the button lands in whatever row is current at the call.
  // The click handler keeps the title as a bare pointer, so callers must pass string literals.
  auto pickButton = [&](QLineEdit* edit, const char* name, const char* hint, const char* title, int column) {
    auto* button = named(new QPushButton("...", this), name);
    button->setToolTip(Caption(hint));
    // Push buttons in a QDialog are auto-default, and Enter could press this one; Enter is meant
    // to reach keyPressEvent and start the restore.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, edit, title] { PickFolder(edit, title); });
    layout->addWidget(button, row, column);
  };
  // A click erases the stored section of the settings file at once and then empties the widgets,
  // so leaving the form does not bring the old choice back.
  auto clearButton = [&](const char* name, const char* section, std::function<void()> clear) {
    auto* button = named(new QPushButton("X", this), name);
    button->setToolTip(Caption("清除備份預設資料夾"));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [section, clear] {
      EraseBackupSection(SystemINIPath(), section);
      clear();
    });
    layout->addWidget(button, row, 5);
  };

  DefaultCBox = named(new QCheckBox(Caption("由預設位置還原全部的資料庫"), this), "DefaultCBox");
  layout->addWidget(DefaultCBox, row++, 0, 1, 6);
  DBasePathCBox = named(new QCheckBox(Caption("由其他位置還原全部的資料庫"), this), "DBasePathCBox");
  DBasePathEdit = named(new QLineEdit(this), "DBasePathEdit");
  layout->addWidget(DBasePathCBox, row, 0);
  layout->addWidget(DBasePathEdit, row, 1, 1, 3);
  pickButton(DBasePathEdit, "DBasePathSBtn", "選擇資料庫的還原位置", "選擇還原資料庫的資料夾", 4);
  clearButton("ClearDBasePathSBtn", kDBaseRestoreSection, [this] {
    DBasePathCBox->setChecked(false);
    DBasePathEdit->clear();
  });
  ++row;
  // Checking one of the two whole-database choices unchecks the other.
  connect(DefaultCBox, &QCheckBox::clicked, this, [this](bool on) {
    // The clicked signal, unlike toggled, is not sent by setChecked. The two handlers therefore do
    // not set each other off, and both boxes may end up unchecked.
    if (on) DBasePathCBox->setChecked(false);
  });
  connect(DBasePathCBox, &QCheckBox::clicked, this, [this](bool on) {
    if (on) DefaultCBox->setChecked(false);
  });
  TablePathCBox = named(new QCheckBox(Caption("由指定位置還原表單檔"), this), "TablePathCBox");
  TablePathEdit = named(new QLineEdit(this), "TablePathEdit");
  layout->addWidget(TablePathCBox, row, 0);
  layout->addWidget(TablePathEdit, row, 1, 1, 3);
  pickButton(TablePathEdit, "TablePathSBtn", "選擇表格檔的還原位置", "選擇還原表單檔的資料夾", 4);
  clearButton("ClearDBTPathSBtn", kDBTRestoreSection, [this] {
    TablePathCBox->setChecked(false);
    TablePathEdit->clear();
  });
  ++row;
  DBDPathCBox = named(new QCheckBox(Caption("由指定的位置還原資料檔 (*.DBD/*.DTX)"), this), "DBDPathCBox");
  layout->addWidget(DBDPathCBox, row, 0);
  layout->addWidget(new QLabel(Caption("來源位置"), this), row, 1);
  layout->addWidget(new QLabel(Caption("目的位置"), this), row, 3);
  // The two edits cleared here are created further down. This works because the handler captures
  // this and reads the members at the click, not now.
  clearButton("ClearDBDPathSBtn", kDBDRestoreSection, [this] {
    DBDPathCBox->setChecked(false);
    DBDSrcPathEdit->clear();
    DBDObjPathEdit->clear();
  });
  ++row;
  DBDSrcPathEdit = named(new QLineEdit(this), "DBDSrcPathEdit");
  DBDObjPathEdit = named(new QLineEdit(this), "DBDObjPathEdit");
  layout->addWidget(DBDSrcPathEdit, row, 1);
  pickButton(DBDSrcPathEdit, "DBDSrcPathSBtn", "選擇資料檔的還原位置", "選擇資料檔的來源資料夾", 2);
  layout->addWidget(DBDObjPathEdit, row, 3);
  pickButton(DBDObjPathEdit, "DBDObjPathSBtn", "選擇資料檔的目的位置", "選擇資料檔的目的資料夾", 4);
  ++row;

  StepPBar = named(new QProgressBar(this), "StepPBar");
  StepPBar->hide();
  layout->addWidget(StepPBar, row++, 0, 1, 6);
  DoingLabel = named(new QLabel(Caption("...系統還原中..."), this), "DoingLabel");
  DoingLabel->hide();
  layout->addWidget(DoingLabel, row, 0, 1, 3);
  Buttons = new QWidget(this);
  auto* buttonRow = new QHBoxLayout(Buttons);
  QPushButton* exec = CaptionButton(Buttons, "ExecSBtn", "執  行 (O)", false);
  QPushButton* exit = CaptionButton(Buttons, "ExitSBtn", "離  開 (X)", false);
  connect(exec, &QPushButton::clicked, this, [this] { ExecSBtnClick(); });
  connect(exit, &QPushButton::clicked, this, [this] { ExitSBtnClick(); });
  buttonRow->addWidget(exec);
  buttonRow->addWidget(exit);
  layout->addWidget(Buttons, row, 3, 1, 3);
  PrepareForm(this);
}

// Runs at each showing, not just the first: a form shown again on another day gets that day's
// folder, and unsaved changes are replaced by the stored choices.
void TRestoreFrm::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TRestoreFrm::FormShow() {
  const TDateTime today = Now();
  DefaultCBox->setText(Caption("由預設位置") + Q(DayCaptionSuffix(today)) + Caption("還原全部的資料庫"));
  systemFolder_ = AddPathBackslash(Global.BaseDatabasePath);
  // The folder name depends on the day and on the EnglishWeekName setting, so changing that
  // setting makes the default restore look in another folder.
  dayFolder_ = systemFolder_ + DayFolderName(today, BackupYes(ReadSystemINI("System", "EnglishWeekName"))) +
               kPathDelim;
  // Needs systemFolder_, set above, to build the path of VYRNet.INI.
  LoadRestoreSettings();
}

void TRestoreFrm::LoadRestoreSettings() {
  // The namespace is spelled out because this method has the same name and would hide the free
  // function; the save below does likewise.
  const RestoreSettings s = vyr::LoadRestoreSettings(SystemINIPath(), systemFolder_ + "VYRNet.INI");
  DBasePathCBox->setChecked(s.DBaseDoIt);
  DBasePathEdit->setText(Q(s.DBasePath));
  TablePathCBox->setChecked(s.DBTDoIt);
  TablePathEdit->setText(Q(s.DBTPath));
  DBDPathCBox->setChecked(s.DBDDoIt);
  DBDSrcPathEdit->setText(Q(s.DBDSrcPath));
  DBDObjPathEdit->setText(Q(s.DBDObjPath));
  // Done by hand, as the setChecked calls above do not trigger the handlers that keep the two
  // boxes apart. DefaultCBox itself is not among the stored settings.
  if (s.DBaseDoIt) DefaultCBox->setChecked(false);
}

void TRestoreFrm::SaveRestoreSettings() {
  RestoreSettings s;
  s.DBaseDoIt = DBasePathCBox->isChecked();
  s.DBasePath = B5(DBasePathEdit->text());
  s.DBTDoIt = TablePathCBox->isChecked();
  s.DBTPath = B5(TablePathEdit->text());
  s.DBDDoIt = DBDPathCBox->isChecked();
  s.DBDSrcPath = B5(DBDSrcPathEdit->text());
  s.DBDObjPath = B5(DBDObjPathEdit->text());
  vyr::SaveRestoreSettings(SystemINIPath(), s);
}

void TRestoreFrm::PickFolder(QLineEdit* edit, const char* title) {
  // The title is a UTF-8 literal and is converted to Big5 for the dialog, which also receives the
  // folder now in the edit. An empty answer leaves the edit untouched.
  const std::string folder = ChooseFolderInDialog(this, Utf8ToBig5(title), B5(edit->text().trimmed()));
  if (!folder.empty()) edit->setText(Q(folder));
}

void TRestoreFrm::ExecSBtnClick() {
  // The progress callback processes events, so Enter or Alt+O can arrive in the middle of a run;
  // the hidden buttons then stop a second one. The isVisible test lets the method work on a form
  // not shown, where the buttons are not visible either.
  if (!Buttons->isVisible() && isVisible()) return;
  // The job is a copy of the form's state, so edits made while events are processed do not alter a
  // run under way.
  RestoreJob job;
  job.Default = DefaultCBox->isChecked();
  job.DefaultCaption = B5(DefaultCBox->text());
  job.DayFolder = dayFolder_;
  job.DBase = DBasePathCBox->isChecked();
  job.DBaseCaption = B5(DBasePathCBox->text());
  job.DBasePath = B5(DBasePathEdit->text());
  job.DBT = TablePathCBox->isChecked();
  job.DBTCaption = B5(TablePathCBox->text());
  job.DBTPath = B5(TablePathEdit->text());
  // Left empty when no master form is loaded. The separator is added because a parent path
  // normally comes without one.
  if (!Global.LoadedMasterFormPath.empty())
    job.MasterFormFolder = FromFsPath(ToFsPath(Global.LoadedMasterFormPath).parent_path()) + kPathDelim;
  job.DBD = DBDPathCBox->isChecked();
  job.DBDCaption = B5(DBDPathCBox->text());
  job.DBDSrcPath = B5(DBDSrcPathEdit->text());
  job.DBDObjPath = B5(DBDObjPathEdit->text());
  job.SystemFolder = systemFolder_;
  job.Shared = Global.DatabaseMode == 1;
  RestoreRun run;
  // Checked before the form changes its look, so a refused job leaves the buttons in place for
  // another try.
  if (!run.CheckJob(job)) return;
  Buttons->hide();
  DoingLabel->show();
  StepPBar->show();
  StepPBar->setRange(0, 50);
  StepPBar->setValue(0);
  run.OnFile = [this](const std::string&) {
    // The number of files is not known here, so the bar has a fixed 50 steps and stays full from
    // the 50th file on. Processing events lets it repaint, since the restore runs on this thread.
    StepPBar->setValue(std::min(StepPBar->value() + 1, StepPBar->maximum()));
    QApplication::processEvents();
  };
  QApplication::setOverrideCursor(Qt::WaitCursor);
  run.RunDatabaseAndForms(job);
  SaveRestoreSettings();
  run.RunDataFiles(job);
  QApplication::restoreOverrideCursor();
  if (!run.Log().empty()) ShowMemoLines(LocalizeWording("完成還原的工作記錄"_b5), run.Log(), this);
  // Showing the buttons also lifts the guard at the top of this method.
  Buttons->show();
  DoingLabel->hide();
  StepPBar->hide();
}

void TRestoreFrm::ExitSBtnClick() { reject(); }

void TRestoreFrm::keyPressEvent(QKeyEvent* event) {
  const bool alt = event->modifiers() & Qt::AltModifier;
  // The captions hold a plain (O) and (X) without an ampersand, so Qt makes no shortcuts of them
  // and Alt with the letter is handled here.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || (alt && event->key() == Qt::Key_O)) {
    ExecSBtnClick();
    return;
  }
  if (event->key() == Qt::Key_Escape || (alt && event->key() == Qt::Key_X)) {
    ExitSBtnClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace vyr
