// TExportOneFormDataFrm ("批次匯出資料檔 ( 表單 / VYRXML / VYRText )"): each
// listed data file exported by a FileSpec row (or every row of its group);
// TSetFileSpecFrm ("設定檔名格式") keeps those rows.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "filemgr/BatchExport.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;

namespace vyr {

class FormPickerGrids;

class TExportOneFormDataFrm : public QDialog {
  Q_OBJECT

 public:
  TExportOneFormDataFrm(const std::vector<std::string>& files, QWidget* owner = nullptr);
  ~TExportOneFormDataFrm() override;

  void OkBtnClick();
  void StopBtnClick() { stopRequested_ = true; }
  void FixDirSBtnClick();
  void SetFileSpecSBtnClick();
  void FileNameSpecCBoxClick();
  void FileTypeCBoxClick();
  // Shows or hides the form picker.
  void SelectFormSBtnClick();
  // Puts the picked form (or sub-form) into the form box and hides the picker.
  void PickForm();
  // The lines of the list: a data file's path, or the file written + " - Ok".
  std::vector<std::string> Lines() const;
  // The PDF files the last run wrote.
  const std::vector<std::string>& WrittenPdfFiles() const { return pdfFiles_; }

  QListWidget* FileListBox = nullptr;
  QComboBox* FileNameSpecCBox = nullptr;
  QComboBox* FileTypeCBox = nullptr;
  QComboBox* FormNameCBox = nullptr;
  QLineEdit* FixDirEdit = nullptr;
  QRadioButton* FixDirRBtn = nullptr;
  QRadioButton* DataDirRBtn = nullptr;
  QRadioButton* BackupDirRBtn = nullptr;
  QCheckBox* BackgroundCBox = nullptr;
  QCheckBox* MergePDFCBox = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* StopBtn = nullptr;
  QPushButton* ExitBtn = nullptr;
  QToolButton* SelectFormSBtn = nullptr;
  FormPickerGrids* TablePanel = nullptr;

 private:
  void FillCodes(const std::string& keep);
  BatchExportChoices Choices() const;
  void SaveChoicesToFileSpec();
  int FolderMode() const;

  std::vector<FileSpecRow> specs_;
  std::vector<std::string> pdfFiles_;
  bool stopRequested_ = false;
};

class TSetFileSpecFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSetFileSpecFrm(QWidget* owner = nullptr);

  void AddRow();
  void DeleteRow();
  // Stores every row; a row without a code is left out.
  void SaveRows();
  // Reads the rows again from the table: changes not stored are dropped.
  void LoadRows();
  // Makes the row current, kept within the grid.
  void GoToRow(int row);

  QTableWidget* FileSpecGrid = nullptr;

 protected:
  void done(int result) override;

 private:
  std::vector<std::string> loadedCodes_;
};

}  // namespace vyr
