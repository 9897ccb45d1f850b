// TFilterManagerFrm ("篩選文件管理報表"): the condition of a registry report
// as twelve rows of field, operators and values; it narrows the query handed
// to it and keeps a user-defined report's filter with the report.
#pragma once

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

#include "filemgr/reports/ReportChooser.h"
#include "filemgr/reports/ReportFilter.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vyr {

class Query;

class TFilterManagerFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TFilterManagerFrm(QWidget* owner = nullptr);

  // Set before the fill step.
  int ReportKind = 0;
  std::string ReportCaption;
  Query* FilterQuery = nullptr;
  // The rebuilt query selects from the report data (FileXRep).
  bool OnReportData = false;
  // Read afterwards: the user-defined report had no saved filter.
  bool NoSavedFilter = false;

  // Lists the fields and shows the query's conditions (or the report's
  // saved filter, which it also puts into the query).
  void FillFilterRows();
  // Checks the values and rebuilds the query; with save the report keeps
  // the filter and the form stays open, without it the form closes with OK.
  // False when a value does not read (its edit has the focus).
  bool AcceptFilter(bool save);
  void ExitBtnClick();

  QPushButton* PrintButton() const { return PrintBtn; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct RowControls {
    QComboBox *Field = nullptr, *OpA = nullptr, *OpB = nullptr, *Join = nullptr;
    QLineEdit *ValueA = nullptr, *ValueB = nullptr;
  };
  void BuildControls();
  void ShowFilter(const ReportFilter& filter);
  ReportFilter RowsShown() const;
  char KindOfRow(int row) const;
  void FieldChosen(int row);
  void ValueLeft(int row, bool second);
  std::string Table() const;

  std::vector<ReportFilterField> fields_;
  std::optional<QuerySnapshot> before_;
  RowControls rows_[kReportFilterRowCount];
  QLabel* ReportNameLabel = nullptr;
  QCheckBox *OKDateCBox = nullptr, *SaveQueryCBox = nullptr;
  QPushButton *PrintBtn = nullptr, *ExitBtn = nullptr, *SaveBtn = nullptr;
};

}  // namespace vyr
