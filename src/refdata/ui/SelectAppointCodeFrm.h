// "填寫委任名冊資料": the register numbers and the sea and air marks of
// every firm, typed in the grid or taken from the numbers in force.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

#include "refdata/ui/AppointGrids.h"

class QCheckBox;
class QPushButton;

namespace vyr {

class TMKGrid;
class Table;

class TSelectAppointCodeFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSelectAppointCodeFrm(QWidget* parent = nullptr);
  ~TSelectAppointCodeFrm() override;

  // Set by the caller: opens the firm selection's register.
  AppointPrintRequest PrintSelection;

  void FormShow();
  void CodeNoBtnClick();
  void PrintBtnClick();

  Table& FirmTable() { return *firms_; }

  QCheckBox* SeaCBox = nullptr;
  QCheckBox* AirCBox = nullptr;
  QPushButton* CodeNoBtn = nullptr;
  TMKGrid* SelectACodeDBGrid = nullptr;
  QWidget* DBNavigator = nullptr;
  QPushButton* PrintBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool PostPending();

  std::unique_ptr<Table> firms_;
  std::string codeNoBefore_;
  bool shown_ = false;
};

}  // namespace vyr
