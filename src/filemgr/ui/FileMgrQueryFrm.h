// TFileMgrQueryFrm, the file manager over the shared database: the registry
// listed, filtered, sorted and counted; the current row's data file opened,
// or the chosen rows handed back to the form that asked for them.
#pragma once

#include <QColor>
#include <QDialog>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "common/registry/GridLayouts.h"
#include "common/registry/RegistryFilters.h"
#include "common/registry/RowTools.h"
#include "filemgr/RowPosting.h"
#include "session/workfiles/WorkFileHooks.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace vyr {

class DataSet;
class DeferredListingCount;
class Query;
class TMKGrid;
class TFileMgrFilterBar;
class QueryYearChooser;

class TFileMgrQueryFrm : public QDialog {
  Q_OBJECT

 public:
  // callMode: 0 the main window's load command, 1 a secondary data file,
  // 2 pick mode, 3 the editors (as 0).
  explicit TFileMgrQueryFrm(int callMode, QWidget* owner = nullptr);
  ~TFileMgrQueryFrm() override;

  int CallMode() const { return callMode_; }
  // Mode 1: the work-file slot that receives the chosen file.
  int SecondarySlot = -1;
  // After OK: the opened file's place (modes 0 and 3), or the chosen files,
  // each folder + name + ".DBD" (modes 1 and 2).
  FileManagerResult Result;
  std::vector<std::string> PickedFiles;

  // The listing from the filter controls; a listing that cannot be read is
  // tried once more with the sort column and the panel reset (the user's
  // operator restriction stays).
  void RefreshFileList();
  FileMgrFilterInput FilterInput() const;
  // The listing's exact count; a count still to come is taken now.
  int RowCount();
  // The registry reports' query: the listing narrowed to the rows chosen.
  void PrepareReportRows(Query& rows, const std::vector<std::string>& chosen);
  // The listed rows; the SQL window's query (std::bad_cast in the table window).
  DataSet& Rows() { return *list_; }
  Query& FileManagerQuery();
  TMKGrid* Grid() const { return FileManagerDBGrid; }
  int FilterPanelMode() const;
  QMenu* PopupMenu() const { return popupMenu_; }
  TFileMgrFilterBar* FilterBar() const { return filterBar_; }

  // The commands, as the buttons and the menu run them.
  void OKSBtnClick();
  void OpenCurrentFile();
  void TakeAsSecondaryFile();
  void DeleteDataFiles();
  // Removes the current row's registry information, never its data file,
  // after the question (Yes to all stops it for this window).
  void DeleteRegistryRow();
  // The current row's work plan in the memo editor.
  void EditWorkPlan();
  // The ellipsis button of a grid column (0-based data column) for the
  // current row: a status query or the work plan.
  void GridEllipsisClick(int dataColumn);
  void MultiCopyFile();
  void CopyFile(bool advanced);
  void CopyFilesToFolder();
  // Prints the chosen rows' data files (none chosen: the current row's).
  void PrintSelectedFiles();
  // The current row's data file to the trade-facilitation sender (the
  // single-window one when certificates go that way); a place picked in it
  // opens the file and closes the window for the editors to go there.
  void SendETradeOfRow();
  // The chosen rows' data files into the mail and FTP window, the batch
  // export window, or one VYRXML or VYRText file.
  void MailSelectedFiles();
  void ExportSelectedFiles();
  void ExportSelectedAsExchange(bool asXml);
  // Sums and saves the chosen rows' data files.
  void SumTotalSelectedFiles();
  void ToggleQueryFile();
  void MoveRows(bool toQueryFile, bool all);
  // 切換至其他年度查詢檔: the chooser of the yearly query tables; its 確定
  // shows the table chosen; 分隔FileBak至查詢年檔.
  void ChooseOtherQueryYear();
  void ConfirmQueryYear(const std::string& table);
  void SplitFileBak();
  // 按年月分至不同資料夾, 移存檔案 and 瀏覽移存檔案.
  void MoveToYearMonth();
  void MoveFilesToFolder();
  void ViewMovedFiles();
  // 管理資訊維護 and 批次更改經辦人員 over the listed and chosen rows.
  void EditRegistryRows();
  void ChangeOperatorOfRows();
  void SetSingleOKDate();
  void ChangeFieldData();
  // 填補檔案管理資訊 over the listed rows, or the chosen ones when two or
  // more are chosen; the list is read again after a run.
  void LoadFileMgrData();
  void SearchAndOpen();
  void StartNewFile();
  void AddExistingFiles();
  void OpenThroughDialog();
  // Selects the open data file's row (the login operator's first); a file
  // opened by an automation start is registered first when it has no row.
  void EnsureCurrentFileListed();
  void ClearAllFilters();
  // The customer search: the chosen customer becomes the combo's choice
  // and filters the list.
  void SearchCustomer();
  // The customer maintenance on the chosen customer; the combo is filled
  // again when customers changed.
  void EditCustomers();
  void ReadEDIStatus();
  // Refreshes the release state: 0 the current row, 1 the chosen rows, 2 the
  // listed rows, 3 every row of the table shown.
  void FetchEDIStatus(int mode);
  void HideCurrentColumn();
  void RestoreDefaultColumns();
  void SelectAllRows();
  // The file-list tools over this window's filter: merge, closing dates of
  // many rows, and the change of stored folders; the list is read again
  // afterwards at the same row.
  void MergeFiles();
  void AdvanceSetOKDate();
  void ChangeFilePath();
  // 設定為海運或空運 on the chosen rows, or on every listed row.
  void SetSelectedSeaAir();
  void SwitchFilterPanel();
  // Sorts by a column; the same column again with toggle reverses it.
  void SortFileList(const std::string& field, bool toggle);
  // A click on a column's title: sorts by it, and with AutoFilterByField
  // offers the column as the extra filter.
  void SortByTitle(const std::string& field);
  void ShowNumberGroup(int group);
  // The title colour of a grid column: the sort direction's colour on the
  // sort column, black on the others.
  QColor ColumnTitleColor(int section) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  // A window whose listing reads the rows through another cursor.
  TFileMgrQueryFrm(int callMode, QWidget* owner, std::unique_ptr<DataSet> rows);
  // Opens the listing (false when it cannot be read) and says that it
  // could not, in the window's own words.
  virtual bool OpenListing(const FileMgrFilterInput& input, const std::string& sortField);
  virtual void ReportListingFailure();
  // Whether the listing can be put in the field's order, and whether a
  // second click on its title reverses it.
  virtual bool ListingOrdersBy(const std::string& field) const;
  virtual bool ListingReverses() const { return true; }
  // The window over the registry table names itself without the table and
  // reports its row errors under "FileMgr".
  void UseTableWording();

 private:
  void BuildControls();
  void BuildMenu();
  void ShowGridColumns();
  // The widths of the shown columns, as the user left them, into the
  // layout (columns_); the layout's own order and hidden columns stay.
  void TakeColumnWidths();
  void AttachQueryEvents();
  // Printing is open to one chosen file, or to several when the batch-print
  // dialog is there.
  void UpdatePrintEntries();
  // Posts a pending edit (cancelled when it fails); true when the current
  // row names a file.
  bool PostAndCheckCurrentFile();
  std::vector<std::string> SelectedOrCurrent();
  // Reads the listing again and returns to the row it was on, which joins
  // the chosen rows.
  void ReopenKeepingRow();
  // Reads the listing again and goes to the row of the key, else to the
  // bookmark (a row number where the listing has no key); that row is the
  // one chosen.
  void ReopenAtRow(const FileMgrRowKey* key, const std::string& mark);
  // Goes to the open data file's row (the login operator's first); a row
  // found becomes the only chosen one.
  bool LocateOpenDataFile();
  // Chooses the row of that file, the user's own row first.
  bool LocateListedFile(const std::string& folder, const std::string& name);
  void ListCopiesKeepingFilters(const std::string& folder, const std::string& name);
  // With ten-character customer codes the first grid column is 84 wide.
  void WidenCodeColumn();
  void ApplyQueryFileMode();
  // Offers the yearly query tables over the list, whose grid and filters
  // wait until one is chosen; purpose as QueryYearChooser::Purpose.
  void ShowQueryYearChooser(int purpose);
  void ShowFileCount();
  // The count come: the grid's size and the count shown follow it.
  void TakeRowCount(int count);
  // The refresh of a filter control: with AutoGetIEDate the rows listed
  // anew read their release states.
  void FilterChangedRefresh();
  void ReloadCustomerCombo();
  // The customer combo's code; empty on 全部.
  std::string ChosenCustomer() const;
  // The listing after files were registered: the combos follow the file,
  // and the filters are cleared when its row is not listed.
  void ShowRegisteredFile(const std::string& folder, const std::string& name, const std::string& op,
                          const std::string& customer);

  int callMode_ = 0;
  // The listing's count, while deferredCount_ has none due.
  int rowCount_ = 0;
  DeferredListingCount* deferredCount_ = nullptr;
  bool shown_ = false;
  bool stopRequested_ = false;
  bool responseDocsFound_ = false;
  bool filterChanged_ = false;
  // Mode 3: the editors' work file was deleted here.
  bool workFileDeleted_ = false;
  bool confirmRowDelete_ = true;
  bool tableWording_ = false;
  // The database's own words for the last listing that could not be read.
  std::string listingError_;
  std::unique_ptr<DataSet> list_;
  FileMgrGridColumns columns_;
  std::string userLayoutPath_;
  FileMgrRowSnapshot snapshot_;

  TFileMgrFilterBar* filterBar_ = nullptr;
  // The filter bar's controls the commands use.
  QCheckBox *OnlyOKDateCBox = nullptr, *NotOKDateCBox = nullptr, *SendEDICBox = nullptr;
  QCheckBox *UnsendEDICBox = nullptr, *EDIReleaseCBox = nullptr, *EDIUnreleaseCBox = nullptr;
  QComboBox *CustomerCBox = nullptr, *OPNameCBox = nullptr, *IETypeCBox = nullptr;
  TMKGrid* FileManagerDBGrid = nullptr;
  QLabel* CountPanel = nullptr;
  QPushButton *OpenBBtn = nullptr, *Open2ndBBtn = nullptr, *NewBBtn = nullptr, *CopyBBtn = nullptr;
  QPushButton *DeleteBBtn = nullptr, *PrintBBtn = nullptr, *OkBBtn = nullptr, *SelectAllBtn = nullptr,
              *ExitBBtn = nullptr;
  QPushButton *StopBtn = nullptr, *MergeBBtn = nullptr;
  QToolButton *WinOpenSBtn = nullptr, *PrintSBtn = nullptr, *EditSBtn = nullptr, *SelectAllSBtn = nullptr,
              *EMailSBtn = nullptr;
  QWidget* FileManagerNavigator = nullptr;
  QMenu* popupMenu_ = nullptr;
  QAction *queryFileAction_ = nullptr, *moveToAction_ = nullptr, *moveAllToAction_ = nullptr;
  QAction *moveBackAction_ = nullptr, *moveAllBackAction_ = nullptr, *newFileAction_ = nullptr;
  QAction *addFilesAction_ = nullptr, *fetchEDIAction_ = nullptr, *printAction_ = nullptr;
  QAction *x601Action_ = nullptr, *otherYearAction_ = nullptr, *splitFileBakAction_ = nullptr;
  QueryYearChooser* SelectFileBakPanel = nullptr;
};

// The filter controls of a file-manager window, found by their names, kept
// for the tool lists opened next in this run; restoring skips a combo index
// the list no longer holds.
void SaveFileMgrFilters(const QWidget& form);
void RestoreFileMgrFilters(QWidget& form);

// The file manager for every caller: this window serves the shared database
// (mode 1), TFileManagerFrm the local one (mode 2).
FileManagerResult ShowFileManagerWindow(int databaseMode, int callMode = 0);

// Installs the file manager as the main window's load command and the import
// type it filters by.
void InstallFileManagerForms();

}  // namespace vyr
