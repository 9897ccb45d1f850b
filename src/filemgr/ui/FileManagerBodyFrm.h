// TFileManagerBodyFrm, the base of the file-list tool windows (closing
// dates, merge): the registry listed read-only through the file manager's
// own bound filter and filter groups, counted, coloured as in the file
// manager, with rows to choose. Children add their controls to ExtraPanel and
// their work to OKSBtnClick. The filter values are remembered between the
// windows; the grid's layout is the user's "FileMgrA.FLE".
#pragma once

#include <QDialog>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/registry/GridLayouts.h"
#include "common/registry/RegistryFilters.h"
#include "common/registry/RowTools.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vyr {

class DbError;
class Query;
class TMKGrid;
class TFileMgrFilterBar;
class TFileMgrQueryFrm;

class TFileManagerBodyFrm : public QDialog {
  Q_OBJECT

 public:
  // A window starts from the filter values left in the last file list, or
  // afresh: the first filter group and the default date ranges of the settings.
  enum class StartFilters { Kept, Default };
  explicit TFileManagerBodyFrm(QWidget* owner = nullptr, StartFilters start = StartFilters::Kept);
  ~TFileManagerBodyFrm() override;

  // The filter of the file manager that opens the window, so the same rows
  // are listed.
  void CopyExtraFilterFrom(const TFileMgrQueryFrm& form);
  FileMgrFilterInput FilterInput() const;
  TFileMgrFilterBar* FilterBar() const { return filterBar_; }

  // Lists and counts the rows (nothing before the window is shown).
  void OpenFileMgrQuery();
  // The database (or folder) whose registry the list reads; the main
  // database unless set. None: nothing is listed.
  void SetListDatabase(const std::optional<std::string>& database);
  int RowCount() const { return rowCount_; }
  void ShowRowCount(int count, bool store);
  Query& Rows() { return *list_; }
  TMKGrid* Grid() const { return FileManagerDBGrid; }
  // The keys of the chosen rows in list order; none chosen: empty.
  std::vector<FileMgrRowKey> SelectedKeys();
  // The keys of every listed row.
  std::vector<FileMgrRowKey> ListedKeys();
  // Chooses the row of the open data file alone.
  void SelectOpenDataFile();
  // Shows the next filter group (creation date, send date, release date, file
  // name and invoice, box and officer, free search), passing over those the
  // registry lacks.
  void SwitchFilterPanel();
  int FilterPanelMode() const;
  // A click on a column's title: sorts by it (the same column again
  // reverses the order), and with AutoFilterByField offers the column as
  // the extra filter. The chosen rows are let go.
  void SortByTitle(const std::string& field);
  // The registry of database lacks some optional columns: they leave the
  // list and the grid, and the grid's layout is not written back.
  void HideMissingFileMgrColumns(const std::string& database);
  // The ellipsis of a number column: the clearance-status query of the row,
  // whose answer goes into the registry; the list is read again on the row.
  void FileManagerDBGridEditButtonClick(int dataColumn);
  // The grid's pop-up: the current column hidden; the designed columns back.
  void HideFieldMenuItemClick();
  void RestoreDefaultShowSEQClick();

  virtual void OKSBtnClick() {}

  // The help page F1 opens; each tool window sets its own.
  int HelpTopic = 0;

 protected:
  void showEvent(QShowEvent* event) override;
  // Called after each listing.
  virtual void FileManagerQueryAfterOpen() {}

  QVBoxLayout* ExtraPanel = nullptr;
  QPushButton *OKSBtn = nullptr, *CancelSBtn = nullptr, *SelectAllBtn = nullptr;
  QLabel* CountPanel = nullptr;
  QCheckBox *OnlyOKDateCBox = nullptr, *NotOKDateCBox = nullptr, *SendEDICBox = nullptr,
            *UnsendEDICBox = nullptr, *EDIReleaseCBox = nullptr, *EDIUnreleaseCBox = nullptr;
  QLineEdit *FileFromEdit = nullptr, *FileToEdit = nullptr, *AppDateFromEdit = nullptr,
            *AppDateToEdit = nullptr;
  QComboBox *CustomerCBox = nullptr, *OPNameCBox = nullptr, *IETypeCBox = nullptr;
  TMKGrid* FileManagerDBGrid = nullptr;

 private:
  void ShowGridColumns();
  void SortFileList(const std::string& field, bool toggle);

  TFileMgrFilterBar* filterBar_ = nullptr;
  bool shown_ = false;
  bool columnsShown_ = false;  // the layout's columns, once the list has its fields
  bool saveLayout_ = true;
  // The database or folder whose failing registry was last reported.
  std::optional<std::string> reportedDatabase_;
  void ReportCountFailure(const std::string& table, const DbError& error);
  int rowCount_ = 0;
  std::optional<std::string> listDatabase_;
  std::unique_ptr<Query> list_;
  std::vector<FileMgrGridColumn> columns_;
  std::string layoutPath_;
};

}  // namespace vyr
