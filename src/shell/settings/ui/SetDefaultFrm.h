// The default folders and names dialog ("設定預設資料夾及檔案名稱"): the master
// form and data file to work on, the import and export defaults, the name
// format of new data files and the folder of temporary work files.
#pragma once

#include <QDialog>

#include <map>
#include <string>

#include "shell/settings/DefaultFolders.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vyr {

class TSetDefaultFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSetDefaultFrm(QWidget* owner = nullptr);
  ~TSetDefaultFrm() override;

  DefaultFolderValues CollectValues() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void FormShow();
  void ShowValues(const DefaultFolderValues& values);
  void OKBtnClick();
  void CancelBtnClick();
  void FillTransferBox();
  void PickFile(QLineEdit* edit, const char* filter);
  void PickFolder(QLineEdit* edit, const char* filter);

  DefaultsFile file_;
  bool opened_ = false;
  std::map<std::string, QLineEdit*> edits_;
  QRadioButton* sameDir_ = nullptr;
  QRadioButton* fileMgr_ = nullptr;
  QCheckBox* specifyDir_ = nullptr;
  QLabel* ieType_ = nullptr;
  QComboBox* transfer_ = nullptr;
};

}  // namespace vyr
