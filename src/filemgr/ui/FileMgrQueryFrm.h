// TFileMgrQueryFrm, the file manager over the shared database: the registry
// listed, filtered, sorted and counted; the current row's data file opened,
// or the chosen rows handed back to the form that asked for them.
#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "filemgr/GridLayouts.h"
#include "filemgr/RegistryFilters.h"
#include "shell/workfiles/WorkFileHooks.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vyr {

class Query;
class TMKGrid;

class TFileMgrQueryFrm : public QDialog {
  Q_OBJECT

 public:
  // callMode: 0 the main window's load command, 1 a secondary data file,
  // 2 pick mode, 3 the editors (as 0).
  explicit TFileMgrQueryFrm(int callMode, QWidget* owner = nullptr);
  ~TFileMgrQueryFrm() override;

  int CallMode() const { return callMode_; }
  // After OK: the opened file's place (modes 0 and 3), or the chosen files,
  // each folder + name + ".DBD" (modes 1 and 2).
  FileManagerResult Result;
  std::vector<std::string> PickedFiles;

  // The listing from the filter controls; a listing that cannot be read is
  // tried once more with the sort column and the panel reset (the user's
  // operator restriction stays).
  void RefreshFileList();
  FileMgrFilterInput FilterInput() const;
  int RowCount() const { return rowCount_; }
  Query& FileManagerQuery() { return *query_; }
  TMKGrid* Grid() const { return FileManagerDBGrid; }

  void OKSBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void BuildControls();
  void ShowGridColumns();
  bool OpenListing(const FileMgrFilterInput& input, const std::string& sortField);

  int callMode_ = 0;
  int rowCount_ = 0;
  std::unique_ptr<Query> query_;
  FileMgrGridColumns columns_;
  std::string userLayoutPath_;

  QCheckBox *OnlyOKDateCBox = nullptr, *NotOKDateCBox = nullptr, *SendEDICBox = nullptr;
  QCheckBox *UnsendEDICBox = nullptr, *EDIReleaseCBox = nullptr, *EDIUnreleaseCBox = nullptr;
  QLineEdit *CreateDateFromEdit = nullptr, *CreateDateToEdit = nullptr;
  QLineEdit *AppDateFromEdit = nullptr, *AppDateToEdit = nullptr;
  QLineEdit *AppNoFromEdit = nullptr, *AppNoToEdit = nullptr, *ExtraFilterEdit = nullptr;
  QComboBox *CustomerCBox = nullptr, *OPNameCBox = nullptr, *IETypeCBox = nullptr, *ExtraFilterCBox = nullptr;
  std::vector<std::string> searchFields_;
  TMKGrid* FileManagerDBGrid = nullptr;
  QLabel* CountPanel = nullptr;
  QPushButton *OKSBtn = nullptr, *ExitBBtn = nullptr;
};

// The file manager for every caller: this window serves the shared database
// (mode 1), and stands in for the local mode's window until that one exists.
FileManagerResult ShowFileManagerWindow(int databaseMode, int callMode = 0);

// Installs the file manager as the main window's load command and the import
// type it filters by.
void InstallFileManagerForms();

}  // namespace vyr
