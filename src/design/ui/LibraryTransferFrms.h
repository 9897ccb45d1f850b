// TImportLibraryFrm and TExportLibraryFrm: copying chosen sub-forms from one
// sub-form library into another. The import's receiving library and the
// export's source are the current library in WorkLibraryPath; the other
// library lies in WorkSourcePath while the dialog is open. Opened from the
// library editor, the edited library is that side and its edit is hidden.
#pragma once

#include <QDialog>
#include <QPalette>

#include <string>
#include <vector>

#include "design/LibraryTransfer.h"
#include "design/SubFormCopy.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vyr {

// What both dialogs share: the two library edits with their buttons, the
// sub-form list with "全部副表單", OK, Cancel and the keys.
class TTransferLibraryFrm : public QDialog {
  Q_OBJECT

 public:
  // 1 when the library editor opened the dialog, 0 from the main menu.
  const int FromEditor;

  QLineEdit* SourceEdit = nullptr;
  QPushButton* OpenSourceBtn = nullptr;
  QLineEdit* ObjLibraryEdit = nullptr;
  QPushButton* OpenObjSBtn = nullptr;
  QCheckBox* AllCBox = nullptr;
  QListWidget* FormNameLBox = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  // The number of sub-forms copied by the last OK.
  int Copied = 0;

  virtual void OKBtnClick() = 0;

 protected:
  TTransferLibraryFrm(int fromEditor, QWidget* owner, const char* objectName, const char* caption,
                      const char* sourceEditName, const char* sourceButtonName);
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;
  virtual int HelpPage() const = 0;
  // Hides the side of the library the editor holds.
  void HideEditedSide(bool sourceSide);
  // The library the file dialog chose from the edit's folder, or empty.
  static std::string ChooseLibraryFile(const QLineEdit* edit);
  void ShowSubForms(const std::string& folder);
  // The selected lines, or every line with AllCBox.
  std::vector<ListedForm> TakenSubForms() const;
  // Copies the sub-forms from one folder into the other with the hourglass;
  // the number copied. A database error is shown and ends the copying.
  static int CopySubForms(const std::vector<ListedForm>& taken, const std::string& from,
                          const std::string& to, const SubFormClashQuestion& ask);

  // The dates of the current library, put back whenever another library
  // was read beside it and when the dialog closes.
  LibraryDates keptDates_;
  std::string sourcePath_;
  std::string receivingPath_;
  LibraryDates sourceDates_;
  LibraryDates receivingDates_;
  bool receivingChosen_ = false;

 private:
  QLabel* sourceLabel_ = nullptr;
  QLabel* receivingLabel_ = nullptr;
};

class TImportLibraryFrm : public TTransferLibraryFrm {
  Q_OBJECT

 public:
  explicit TImportLibraryFrm(int fromEditor = 0, QWidget* owner = nullptr);

  // Reads the named library as the source and lists it; with showErrors a
  // wrong name is told, else it does nothing. False when not listed.
  bool LoadSource(const std::string& file, bool showErrors);
  // Reads or, on Yes, makes the named library as the receiving one, which
  // becomes the current library. False when it was not chosen.
  bool ChooseReceiving(const std::string& file);
  void OKBtnClick() override;
  // The dates of the source library as read.
  const LibraryDates& SourceDates() const { return sourceDates_; }

 protected:
  int HelpPage() const override { return FromEditor == 1 ? 1146 : 1153; }

 private:
  void SetDimmed(bool dimmed);
  QPalette undimmed_;
};

class TExportLibraryFrm : public TTransferLibraryFrm {
  Q_OBJECT

 public:
  explicit TExportLibraryFrm(int fromEditor = 0, QWidget* owner = nullptr);

  bool LoadSource(const std::string& file, bool showErrors);
  bool ChooseReceiving(const std::string& file);
  void OKBtnClick() override;

 protected:
  int HelpPage() const override { return FromEditor == 1 ? 1147 : 1154; }
};

}  // namespace vyr
