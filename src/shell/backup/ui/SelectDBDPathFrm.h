// The backup folders dialog ("設定資料檔的備份資料夾"): edits the data-file
// folder pairs of the backup in VYR.INI.
#pragma once

#include <QDialog>

#include "shell/backup/DataFolderPairList.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace vyr {

class TSelectDBDPathFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSelectDBDPathFrm(QWidget* owner = nullptr);

  // The backup form's include-subfolders switch, written back as IncludeDir.
  bool IncludeDir = true;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillList(int selected);
  void PickFolder(QLineEdit* edit);
  void AddBtnClick();
  void DeleteBtnClick();
  void OKBtnClick();

  DataFolderPairList pairs_;
  QListWidget* resultLBox_ = nullptr;
  QLineEdit* srcEdit_ = nullptr;
  QLineEdit* objEdit_ = nullptr;
  QCheckBox* includeDirCBox_ = nullptr;
  QCheckBox* excludeDirCBox_ = nullptr;
};

}  // namespace vyr
