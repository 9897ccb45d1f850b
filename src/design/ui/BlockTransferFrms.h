// TImportBlockFrm and TExportBlockFrm: chosen blocks of another master-form
// file copied into the loaded master form, or from it into another file,
// which the export then writes. The other file is held in WorkSourcePath
// while a dialog is open.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace vyr {

// What the two dialogs share: the file edit, its open button, the block
// list (each entry keeps its block name as item data) and the all box.
class TBlockTransferFrm : public QDialog {
  Q_OBJECT

 public:
  // The title over the file edit.
  QLabel* TitleLabel = nullptr;
  QLineEdit* FileEdit = nullptr;
  QToolButton* OpenSBtn = nullptr;
  QListWidget* BlockNameLBox = nullptr;
  QCheckBox* AllCBox = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  virtual void OKBtnClick() = 0;
  // The names of the entries chosen, or of every entry with AllCBox.
  std::vector<std::string> ChosenNames() const;

 protected:
  TBlockTransferFrm(QWidget* owner, const char* editName, const char* fileLabel, const char* okText,
                    const char* cancelText);
  void ListBlocks(const std::string& folder);
  virtual void OpenFile(const std::string& name) = 0;
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;
  int helpNo_ = 0;
};

class TImportBlockFrm : public TBlockTransferFrm {
  Q_OBJECT

 public:
  explicit TImportBlockFrm(QWidget* owner = nullptr);
  void OKBtnClick() override;

 protected:
  void OpenFile(const std::string& name) override;

 private:
  std::string lastSource_;
};

class TExportBlockFrm : public TBlockTransferFrm {
  Q_OBJECT

 public:
  explicit TExportBlockFrm(QWidget* owner = nullptr);
  void OKBtnClick() override;

 protected:
  void OpenFile(const std::string& name) override;

 private:
  // The target of the last OpenTargetMasterForm that succeeded.
  std::string target_;
  bool OpenTarget(const std::string& name);
};

}  // namespace vyr
