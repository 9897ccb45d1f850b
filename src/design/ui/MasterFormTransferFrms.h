// TImportTableFrm and TExportTableFrm: copying forms, print parameters and
// blocks from another master-form file into the loaded one, and forms of the
// loaded one into another file (made new on request), which is then written.
// The other file lies in WorkSourcePath while the dialog is open.
#pragma once

#include <QDialog>
#include <QPalette>

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vyr {

class KeptMasterFormState;

// What both dialogs share: the file edit with its button, the form list and
// "全部表單", OK and Cancel, the keys and the cleaning up on closing.
class TTransferTableFrm : public QDialog {
  Q_OBJECT

 public:
  ~TTransferTableFrm() override;

  // 1 when the master-form editor opened the dialog (selects the help page).
  int FromEditor = 0;

  QLineEdit* FileEdit = nullptr;
  QPushButton* OpenSBtn = nullptr;
  QListWidget* FormNameLBox = nullptr;
  QCheckBox* AllCBox = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  virtual void OKBtnClick() = 0;
  virtual void OpenSBtnClick() = 0;

 protected:
  TTransferTableFrm(QWidget* owner, const char* objectName, const char* caption, const char* fileLabel);
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;
  virtual int HelpPage() const = 0;
  // The file the open dialog chose, or empty.
  std::string ChooseMasterFormFile();
  void ShowForms(const std::vector<std::string>& lines, const std::vector<int>& keys);
  // The keys of the selected lines, or of every line with AllCBox.
  std::vector<int> TakenKeys() const;
  std::vector<std::string> TakenTexts() const;

  std::unique_ptr<KeptMasterFormState> kept_;
};

class TImportTableFrm : public TTransferTableFrm {
  Q_OBJECT

 public:
  explicit TImportTableFrm(QWidget* owner = nullptr);

  QCheckBox* SetPrintOnlyCBtn = nullptr;
  QCheckBox* OverWriteCBox = nullptr;
  QPushButton* ImportBtn = nullptr;
  bool BlocksMode() const { return blocksMode_; }

  // Lists the file's forms or blocks by the mode; with showErrors its
  // messages are shown, else a wrong name does nothing. False when not listed.
  bool LoadSource(const std::string& file, bool showErrors);
  void ImportTableEditExit();
  void ImportBtnClick();
  void OKBtnClick() override;
  void OpenSBtnClick() override;

 protected:
  int HelpPage() const override { return FromEditor == 1 ? 1144 : 1151; }

 private:
  void SetDimmed(bool dimmed);
  QPalette undimmed_;
  std::string lastListed_;
  bool blocksMode_ = false;
};

class TExportTableFrm : public TTransferTableFrm {
  Q_OBJECT

 public:
  explicit TExportTableFrm(QWidget* owner = nullptr);

  // Reads the named file as the target, or makes a new one after asking.
  bool PrepareTarget(const std::string& file);
  void OKBtnClick() override;
  void OpenSBtnClick() override;

 protected:
  int HelpPage() const override { return FromEditor == 1 ? 1145 : 1152; }

 private:
  std::string target_;
};

}  // namespace vyr
