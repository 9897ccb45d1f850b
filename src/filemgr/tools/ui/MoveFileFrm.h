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
#include "filemgr/ui/FileManagerBodyFrm.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vyr {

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

class TMoveFileFrm : public TFileManagerBodyFrm {
  Q_OBJECT

 public:
  // Lists the registry through the file-list filters; the row of the open
  // data file starts chosen.
  explicit TMoveFileFrm(QWidget* owner = nullptr);

  void OKSBtnClick() override;
  // Files moved by the last OK.
  int Moved() const { return moved_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int moved_ = 0;
  bool prepared_ = false;
  QLineEdit* ObjDirEdit;
  QLabel* FileBakLabel;
  QPushButton* FilePathSBtn;
};

class TViewMoveFileFrm : public TFileManagerBodyFrm {
  Q_OBJECT

 public:
  explicit TViewMoveFileFrm(QWidget* owner = nullptr);
  ~TViewMoveFileFrm() override;

  // Reads the registry of the folder typed (Enter or leaving the edit).
  void SrcDirEditExit();
  // 補登: registers the folder's files its registry lacks and fills them.
  void RereadBtnClick();
  // 填補檔案管理資訊 over every row of the registry read.
  void RereadFileMgrMenuItemClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Fills the rows of sql (the registry read) from their data files with
  // only the given choice of the loader open.
  void FillRowsFromFiles(const std::string& sql, const char* choice);
  // Lists the registry of folder (none: nothing listed).
  void ReadFolder(const std::string& folder);

  std::string folder_;
  bool queryFileWas_ = false;
  bool prepared_ = false;
  QLineEdit* SrcDirEdit;
  QPushButton *FilePathSBtn, *RereadBtn;
};

}  // namespace vyr
