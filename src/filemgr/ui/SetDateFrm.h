// TSetDateFrm, the default date ranges of the file manager's declaration-date
// or order-date filter, and TGetEDIDataFrm, the choice of rows whose customs
// release state is read.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace vyr {

class TSetDateFrm : public QDialog {
  Q_OBJECT

 public:
  // kind "App" (declaration date) or "Gen" (order date).
  explicit TSetDateFrm(const std::string& kind, QWidget* owner = nullptr);

  void OKBtnClick();

 private:
  std::string kind_;
  QCheckBox *DoShowDateCBox = nullptr, *DoPressDateCBox = nullptr;
  QRadioButton *SDateDefaultTodayRBox = nullptr, *SDateDefaultRangeRBox = nullptr;
  QRadioButton *PDateDefaultTodayRBox = nullptr, *PdateDefaultRangeRBox = nullptr;
  QLineEdit *SBEdit = nullptr, *SAEdit = nullptr, *PBEdit = nullptr, *PAEdit = nullptr;
};

class TGetEDIDataFrm : public QDialog {
  Q_OBJECT

 public:
  // rowsSelected: the grid has chosen rows, so the second choice is offered.
  explicit TGetEDIDataFrm(bool rowsSelected, QWidget* owner = nullptr);
  // The chosen mode: 0 the current row, 1 the chosen rows, 2 the listed rows,
  // 3 every registry row.
  int Mode() const;

 private:
  QRadioButton* modes_[4] = {};
};

}  // namespace vyr
