// Two small forms of the reply browsers over the send log: the choice of
// the platform to record for old rows (TSelectVANIDFrm) and the filling of
// the customer and issuing unit of old rows from their data files
// (TxFillCustomerFrm).
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vyr {

class TSelectVANIDFrm : public QDialog {
  Q_OBJECT

 public:
  // vanId pre-checks "關貿" for "1" and "汎宇" for "2".
  explicit TSelectVANIDFrm(const std::string& vanId = {}, QWidget* owner = nullptr);

  // "1" when "關貿" is checked, else "2".
  std::string ChosenVANID() const;
  // The rows left without a platform get the same.
  bool ForAllEmpty() const;

 private:
  void VanClicked();

  QRadioButton* tvRBtn_;
  QRadioButton* uvcRBtn_;
  QCheckBox* allCBox_;
};

class TxFillCustomerFrm : public QDialog {
  Q_OBJECT

 public:
  // workFolder: the secondary work folder the data files are read into.
  explicit TxFillCustomerFrm(std::string workFolder, QWidget* owner = nullptr);

  // Fills the rows from the start date; closes with OK unless stopped or
  // the date cannot be read.
  void OkBtnClick();
  void StopBtnClick() { stopped_ = true; }

  int Filled() const { return filled_; }

 private:
  std::string workFolder_;
  bool stopped_ = false;
  bool running_ = false;
  int filled_ = 0;
  QLineEdit* startDateEdit_;
  QLabel* progressLabel_;
  QPushButton* okBtn_;
  QPushButton* stopBtn_;
};

}  // namespace vyr
