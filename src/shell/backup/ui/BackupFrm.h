// The backup form ("資料庫及資料檔備份作業"): the copy backup to the weekday
// folder and the chosen folders, the export of the tables as backup files,
// or, for supervisors, the restore of such files.
#pragma once

#include <QDialog>

#include <string>

#include "shell/backup/RestoreScreen.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QProgressBar;
class QRadioButton;
class QWidget;

namespace vyr {

class TBackupFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TBackupFrm(QWidget* owner = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void LoadSettings();
  void LoadPairs();
  void SaveSettings();
  void IncludeDirCBoxClick();
  void DBDPathEditSBtnClick();
  void PickFolder(QLineEdit* edit, bool forms);
  void SetCopyChoices(bool on);
  void SetBusy(bool busy);
  void ExecSBtnClick();
  void RunCopyBackup();
  void RunExport();
  void RunRestore();
  // The table choice of an export or restore, and progress on the bar.
  BackupTableFilter TableFilter() const;
  BackupProgress StepProgress();
  void ExitSBtnClick();
  // Draws the message panel, the error memo and the buttons of a restore.
  void ShowRestoreScreen();

  std::string systemFolder_;
  std::string dayFolder_;
  bool loading_ = false;
  RestoreScreen restore_;

  QRadioButton* backupRButton_ = nullptr;
  QRadioButton* backupDBaseRBtn_ = nullptr;
  QRadioButton* restoreRBtn_ = nullptr;
  QCheckBox* defaultBox_ = nullptr;
  QCheckBox* dbasePathCBox_ = nullptr;
  QLineEdit* dbasePath1Edit_ = nullptr;
  QLineEdit* dbasePath2Edit_ = nullptr;
  QCheckBox* tablePathCBox_ = nullptr;
  QLineEdit* tablePath1Edit_ = nullptr;
  QLineEdit* tablePath2Edit_ = nullptr;
  QCheckBox* dbdPathCBox_ = nullptr;
  QCheckBox* includeDirCBox_ = nullptr;
  QListWidget* dbdPathLBox_ = nullptr;
  QLineEdit* databaseEdit_ = nullptr;
  QRadioButton* allRBtn_ = nullptr;
  QRadioButton* selectRBtn_ = nullptr;
  QLineEdit* selectEdit_ = nullptr;
  QLineEdit* jsonDirEdit_ = nullptr;
  QWidget* buttons_ = nullptr;
  QLabel* doingLabel_ = nullptr;
  QLabel* backupFileLabel_ = nullptr;
  QProgressBar* stepPBar_ = nullptr;
  QLabel* copy2APanel_ = nullptr;
  QPlainTextEdit* errorMsgMemo_ = nullptr;
  QPushButton* execSBtn_ = nullptr;
};

}  // namespace vyr
