// TChangeOPNameFrm ("批次更改經辦人員"): a new operator for many registry
// rows over one of six ranges, optionally written into the data files too.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vyr {

class DataSet;

class TChangeOPNameFrm : public QDialog {
 public:
  // rows and chosen: the file manager's listing and the rows chosen in it;
  // operators: its operator list, whose first item stands for all.
  TChangeOPNameFrm(DataSet& rows, std::vector<std::string> chosen, const std::vector<std::string>& operators,
                   QWidget* owner = nullptr);

  void ExecBtnClick();
  // The range the last run used (1 to 6), 0 before a run.
  int ChangeScope() const { return changeScope_; }

 private:
  DataSet& rows_;
  std::vector<std::string> chosen_;
  int changeScope_ = 0;
  bool stop_ = false;
  QRadioButton* scopeButtons_[6] = {};
  QComboBox *OOPNameCBox, *COPNameCBox;
  QCheckBox* ChangeDBDCBox;
  QLabel* ShowPanel;
  QPushButton *ExecBtn, *StopBBtn, *ExitBtn;
};

}  // namespace vyr
