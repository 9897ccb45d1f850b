// TPrintFileMgrFrm ("列印文件管理報表"): the choice of a registry report over
// the rows the file manager lists or has selected, its filter, the export of
// its lines to a text file or of its query to a workbook, and the doors to
// the user-report settings and the report data.
#pragma once

#include <QDialog>

#include <optional>
#include <string>

#include "filemgr/reports/CustomReportData.h"
#include "filemgr/reports/ReportChooser.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace vyr {

class Query;

class TPrintFileMgrFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TPrintFileMgrFrm(QWidget* owner = nullptr);

  // Set by the caller before the window shows; the caller owns the query.
  Query* ReportQuery = nullptr;
  std::string SortColumn = "Customer";

  // The kind of the checked report button (0 when none is checked).
  int ChosenKind() const;
  void ReportRBtnClick();
  void PrintBtnClick();
  // Prints a report of the kind (0: the checked kind, -1: the workbook export).
  void PrintChosenReport(int kind);
  void FilterBtnClick();
  void FilterSBtnClick();
  void SetExcelSBtnClick();
  void EditSBtnClick();
  void DeleteSBtnClick();
  void FileRepMasterSBtnClick();
  void ExportCBoxClick();
  void ProposeExportFile();
  // The name printed last while the program runs.
  static std::string& LastUserReport();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void FirstActivation();
  void FillReportList(const std::string& select, bool strict);
  ReportProgress WaitPanel();
  std::string ReportName() const;
  bool Overwrite();
  // Reads the custom report data into query with the wait panel.
  PreparedReportData PrepareReportData(Query& query);
  void RunExcelExport();
  void ReadDateEdit(QLineEdit* edit, bool month);

  std::optional<QuerySnapshot> handed_;
  bool stop_ = false;
  std::string sortField_;
  bool sortAscending_ = true;
  ReportExcelSettings excel_;

  QRadioButton *ReportRBtn[9] = {}, *Report98RBtn = nullptr, *CustomerRBtn = nullptr;
  QWidget *CreateDatePanel = nullptr, *AppDatePanel = nullptr, *AppNoPanel = nullptr;
  QRadioButton *ICreateDateRBtn = nullptr, *DCreateDateRBtn = nullptr, *IAppDateRBtn = nullptr,
               *DAppDateRBtn = nullptr, *IAppNoRBtn = nullptr, *DAppNoRBtn = nullptr;
  QCheckBox *B4CountryCBox = nullptr, *DefaultSelectAllCBox = nullptr, *ExportCBox = nullptr,
            *RereadDataCBox = nullptr;
  QWidget *Filter2Panel = nullptr, *Filter3Panel = nullptr, *Filter4Panel = nullptr, *CustomerPanel = nullptr;
  QLineEdit *Filter2Edit = nullptr, *Filter3Edit = nullptr, *Filter4Edit = nullptr, *FileNameEdit = nullptr;
  QComboBox *MonthCBox = nullptr, *CustomerReportCBox = nullptr;
  QToolButton *CreateDateSBtn = nullptr, *OKDateSBtn = nullptr, *DataPathSBtn = nullptr, *EditSBtn = nullptr,
              *FileRepMasterSBtn = nullptr, *DeleteSBtn = nullptr, *FilterSBtn = nullptr,
              *SetExcelSBtn = nullptr;
  QPushButton *PrintBtn = nullptr, *FilterBtn = nullptr, *ExitBtn = nullptr, *StopBtn = nullptr;
  QWidget* StopPanel = nullptr;
  QLabel* ReadingLabel = nullptr;
};

// Opens the chooser modally over rows (the caller's query) with the file
// manager's sort column.
void OpenRegistryReports(QWidget* owner, Query& rows, const std::string& sortColumn);

}  // namespace vyr
