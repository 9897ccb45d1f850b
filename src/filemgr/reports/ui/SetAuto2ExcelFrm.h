// TSetAuto2ExcelFrm, the settings of a query's export to Excel: template and
// sheet, output workbook or folder, one workbook per value, plain sheet,
// column names, the older way. In run mode its OK exports the query at once.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "filemgr/reports/Auto2ExcelSettings.h"
#include "filemgr/reports/ReportHooks.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vyr {

class TSetAuto2ExcelFrm : public QDialog {
  Q_OBJECT

 public:
  // runMode: OK checks the entries and exports ExcelQuery (the query's
  // database, SQL text and parameters) before it closes.
  explicit TSetAuto2ExcelFrm(bool runMode, QWidget* owner = nullptr);

  void SetCaptions(const std::string& caption);
  void SetSettings(const Auto2ExcelSettings& settings);
  Auto2ExcelSettings Settings() const;
  void SetExcelQuery(const std::string& database, const std::string& sql, const std::vector<Param>& params);

  void UnuseTempXLSCBoxClick();
  void ByFieldCBoxClick();
  void FileSpecEditExit();
  void SelectExcelTempSBtnClick();
  void SelectExcelOutSBtnClick();
  void OKBtnClick();

  QCheckBox* DeleteAfterCBox = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool runMode_;
  std::string pattern_;
  std::string database_, sql_;
  std::vector<Param> params_;
  QLabel *TitleLabel1 = nullptr, *TitleLabel2 = nullptr;
  QLabel *ExcelTempLabel = nullptr, *SheetLabel = nullptr, *OutExcelLabel = nullptr;
  QLabel *FileSpecLabel1 = nullptr, *FileSpecLabel2 = nullptr;
  QLineEdit *ExcelTempEdit = nullptr, *SheetEdit = nullptr, *OutExcelEdit = nullptr;
  QLineEdit *DataFieldEdit = nullptr, *FileSpecEdit = nullptr;
  QToolButton *SelectExcelTempSBtn = nullptr, *SelectExcelOutSBtn = nullptr;
  QCheckBox *ByFieldCBox = nullptr, *UnuseTempXLSCBox = nullptr, *ExcelOutHeadCBox = nullptr;
  QCheckBox* ExcelOldMethodCBox = nullptr;
  QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;
};

// Settings mode, for the callers that keep the values themselves: the
// dialog shows settings and, on OK, hands them back; false when cancelled.
bool EditAuto2ExcelSettings(QWidget* owner, Auto2ExcelSettings& settings);

// Run mode: the dialog shows settings (the output proposed from its
// FileSpec pattern), and its OK exports the query (database, SQL text and
// parameters) through the export window; false when cancelled. settings
// gets the entries the export ran with.
bool RunAuto2ExcelExport(QWidget* owner, Auto2ExcelSettings& settings, const std::string& database,
                         const std::string& sql, const std::vector<Param>& params,
                         const std::string& caption);

// Run mode over a registry report's query with the report's own export
// settings, which come back as the export ran them; false when cancelled.
bool ExportReportQueryToExcel(QWidget* owner, ReportExcelSettings& excel, const std::string& caption,
                              Query& query);

}  // namespace vyr
