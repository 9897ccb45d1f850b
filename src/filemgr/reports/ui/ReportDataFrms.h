// TPFileMgrDeleteFrm ("刪除過期的報表資料"), the deletion of report-data rows
// by one column and a value or a range, and TEditReportDataFrm
// ("編輯自定報表資料"), the report data in an editable grid with its filter,
// hidden columns and stored column layout.
#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/FieldDefs.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vyr {

class Query;
class TMKGrid;

class TPFileMgrDeleteFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TPFileMgrDeleteFrm(QWidget* owner = nullptr);
  void ExecuteBtnClick();

 private:
  struct ListField {
    std::string Name;
    FieldKind Kind;
  };
  std::vector<ListField> fields_;
  QListWidget* FieldListBox = nullptr;
  QCheckBox* EditCBox = nullptr;
  QLineEdit *StartEdit = nullptr, *ToEdit = nullptr;
  QLabel* ToLB = nullptr;
  QPushButton *ExecuteBtn = nullptr, *ExitBtn = nullptr;
};

class TEditReportDataFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TEditReportDataFrm(QWidget* owner = nullptr);
  ~TEditReportDataFrm() override;

  int ReportKind = 0;
  std::string ReportCaption;
  std::string DataSortField;
  bool DataSortAscending = true;

  void FilterBtnClick();
  void HideFieldMenuItemClick();
  void ShowAllMenuItemClick();
  void SaveBtnClick();
  void RefreshBtnClick();
  Query& Rows() { return *query_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void OpenWith(Query& filtered);
  void ShowCount();
  void DefaultColumns();
  // Posts a pending row; false, after the database's message, when refused.
  bool PostPending();

  std::unique_ptr<Query> query_;
  bool shown_ = false;
  TMKGrid* FileXRepDBGrid = nullptr;
  QLabel* CountPanel = nullptr;
};

}  // namespace vyr
