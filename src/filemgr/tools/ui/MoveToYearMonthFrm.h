// TMoveToYearMonthFrm ("按年月分至不同資料夾"): sorts the listed data files
// of one folder into its year or year-month sub-folders.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vyr {

class DataSet;

class TMoveToYearMonthFrm : public QDialog {
 public:
  // rows: the file manager's listing as the user filtered it; rowCount its
  // number of rows, for the progress.
  TMoveToYearMonthFrm(DataSet& rows, int rowCount, QWidget* owner = nullptr);

  void OKBtnClick();
  int Moved() const { return moved_; }

 private:
  DataSet& rows_;
  int rowCount_ = 0;
  int moved_ = 0;
  bool stop_ = false;
  QLineEdit* SelectPathEdit;
  QPushButton *SelectPathSBtn, *OKBtn, *CancelBtn, *StopBtn;
  QRadioButton *ByDeclDateRBtn, *DoMoveRBtn, *ByYearRBtn, *ByYearMonthRBtn;
  QLabel* CountLabel;
};

}  // namespace vyr
