// TMoveFileFrm ("移存檔案及清除管理資訊"), which moves chosen data files into
// a folder with their registry rows, and TViewMoveFileFrm ("瀏覽移存檔案"),
// which browses the registry kept in such a folder and registers the files
// it lacks.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/forms/ui/MKGridModel.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vyr {

class DataSet;
class Query;
class TMKGrid;

// The registry columns the tool windows list (titles as the file manager
// shows them), read-only unless editable.
std::vector<TMKGridColumn> RegistryToolColumns(bool editable);

// A folder line of the move windows: the label (none with nullptr), the
// edit starting at start, and its button, which picks a folder (through the
// file manager's folder dialog, titled title) into the edit and then runs
// picked.
QHBoxLayout* FolderPickLine(QDialog* form, const char* label, const std::string& start, const char* editName,
                            const char* buttonName, const char* title, QLineEdit*& edit, QPushButton*& button,
                            std::function<void()> picked = {});

class TMoveFileFrm : public QDialog {
 public:
  // rows: the file manager's listing, which the window shows and moves from;
  // chosen: the rows chosen there.
  TMoveFileFrm(DataSet& rows, const std::vector<std::string>& chosen, QWidget* owner = nullptr);

  void OKSBtnClick();
  // Files moved by the last OK.
  int Moved() const { return moved_; }

 private:
  void ShowCount();

  DataSet& rows_;
  int moved_ = 0;
  TMKGrid* FileManagerDBGrid;
  QLineEdit* ObjDirEdit;
  QLabel *CountPanel, *FileBakLabel;
  QPushButton *FilePathSBtn, *OKSBtn, *CancelSBtn;
};

class TViewMoveFileFrm : public QDialog {
 public:
  explicit TViewMoveFileFrm(QWidget* owner = nullptr);
  ~TViewMoveFileFrm() override;

  // Reads the registry of the folder typed (Enter or leaving the edit).
  void SrcDirEditExit();
  // 補登: registers the folder's files its registry lacks and fills them.
  void RereadBtnClick();
  // 填補檔案管理資訊 over every row of the registry read.
  void RereadFileMgrMenuItemClick();
  DataSet& Rows();

 private:
  // Fills the rows of sql (the registry read) from their data files with
  // only the given choice of the loader open.
  void FillRowsFromFiles(const std::string& sql, const char* choice);
  void OpenList();

  std::unique_ptr<Query> list_;
  std::string folder_;
  bool queryFileWas_ = false;
  TMKGrid* FileManagerDBGrid;
  QLineEdit* SrcDirEdit;
  QLabel* CountPanel;
  QPushButton *FilePathSBtn, *RereadBtn, *ExitBtn;
};

}  // namespace vyr
