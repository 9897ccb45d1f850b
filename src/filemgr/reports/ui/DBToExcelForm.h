// TDBToExcelForm, the small window that shows a query or table being written
// to workbooks, with its Stop button.
#pragma once

#include <QDialog>

#include "filemgr/reports/DBToExcelExport.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vyr {

class TDBToExcelForm : public QDialog, public DBToExcelView {
  Q_OBJECT

 public:
  explicit TDBToExcelForm(QWidget* owner = nullptr);

  // The request the caller fills before ExportToExcel, and its result.
  DBToExcelExport Export;

  // Runs the request with this window showing its steps.
  void ExportToExcel();
  void BreakSBtnClick();

  void ShowTitle(const std::string& text) override;
  void ShowWorkbookName(const std::string& name) override;
  void StartProgress(int maximum) override;
  void StepProgress() override;
  void HideWindow() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* MsgTitleLabel = nullptr;
  QLabel* XLSNameLabel = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QPushButton* BreakSBtn = nullptr;
};

// The caller's protocol in one call: the window shown over owner while the
// request runs, then hidden; true when the (last) workbook was written.
// request is copied in and its result (Succeeded, OutputFile) copied back.
bool RunDBToExcelExport(QWidget* owner, DBToExcelExport& request);

}  // namespace vyr
