// 資料庫及資料檔還原作業: restores the database from the weekday folder or
// another folder, the master forms and libraries into the loaded master
// form's folder, and data files from one folder into another; the work log
// is shown at the end.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace vyr {

class TRestoreFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TRestoreFrm(QWidget* owner = nullptr);

  void ExecSBtnClick();
  void ExitSBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormShow();
  void LoadRestoreSettings();
  void SaveRestoreSettings();
  void PickFolder(QLineEdit* edit, const char* title);

  std::string systemFolder_;
  std::string dayFolder_;

  QCheckBox* DefaultCBox = nullptr;
  QCheckBox* DBasePathCBox = nullptr;
  QLineEdit* DBasePathEdit = nullptr;
  QCheckBox* TablePathCBox = nullptr;
  QLineEdit* TablePathEdit = nullptr;
  QCheckBox* DBDPathCBox = nullptr;
  QLineEdit* DBDSrcPathEdit = nullptr;
  QLineEdit* DBDObjPathEdit = nullptr;
  QWidget* Buttons = nullptr;
  QLabel* DoingLabel = nullptr;
  QProgressBar* StepPBar = nullptr;
};

}  // namespace vyr
