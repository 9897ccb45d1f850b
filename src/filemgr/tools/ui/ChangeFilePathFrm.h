// TChangeFilePathFrm, "更改資料檔資料夾": a stored folder (and the folders below
// it) changed to a new one in the chosen tables, the case of stored folders
// and names changed, missing files copied over.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "filemgr/tools/ChangeFilePath.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vyr {

// A folder picked through a save dialog titled "選擇資料夾" (the folder of the
// name chosen; empty when cancelled). filter is localized here.
std::string ChooseFolderThroughSaveDialog(const std::string& start, const std::string& filter);

class TChangeFilePathFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TChangeFilePathFrm(QWidget* owner = nullptr);

  // Set by the caller before showing: the current row's folder.
  std::string InitialFolder;

  void OkBtnClick();
  FolderChangeOptions Options() const;
  // The tables ticked, in the order they are changed.
  std::vector<FolderChangeTable> ChosenTables() const;
  const std::vector<FolderChangeResult>& Results() const { return results_; }

  QCheckBox *ChangePathNameCBox = nullptr, *CopyCBox = nullptr, *ChangeSensitiveCBox = nullptr;
  QCheckBox *FilePathCBox = nullptr, *FileNameCBox = nullptr;
  QRadioButton *PathUpperRBox = nullptr, *PathLowerRBox = nullptr, *FileUpperRBox = nullptr,
               *FileLowerRBox = nullptr;
  QComboBox* OldPathCBox = nullptr;
  QLineEdit *NewPathEdit = nullptr, *BackupPathEdit = nullptr;
  QCheckBox *FileMgrCBox = nullptr, *X000BaseCBox = nullptr, *FileXRepCBox = nullptr, *EDIBaseCBox = nullptr,
            *BackupCBox = nullptr, *FileBakCBox = nullptr;
  QPushButton *OkBtn = nullptr, *ExitBtn = nullptr, *NewPathSBtn = nullptr, *BackupPathSBtn = nullptr;
  QLabel *CopyLabel = nullptr, *NoLabel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::vector<FolderChangeResult> results_;
};

}  // namespace vyr
