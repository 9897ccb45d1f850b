// "新編委任書編號及起迄日期": the print dates of every firm's power of
// attorney filled at once, copies between the formal and the print columns,
// and the year of the print numbers changed.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

#include "refdata/AppointRules.h"
#include "refdata/ui/AppointGrids.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vyr {

class TMKGrid;
class Table;

class TSelectAppointDateFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSelectAppointDateFrm(QWidget* parent = nullptr);
  ~TSelectAppointDateFrm() override;

  // Set by the caller: opens the firm selection's power-of-attorney summary.
  AppointPrintRequest PrintSelection;

  void FormShow();
  void OkBtnClick();
  void CopyBtnClick();
  void ClearBtnClick();
  void RestoreBtnClick();
  void ChangeBtnClick();
  void CloseBtnClick();
  void Button1Click();
  void PrintBtnClick();

  Table& FirmTable() { return *firms_; }

  QLineEdit* StartDateEdit = nullptr;
  QLineEdit* EndDateEdit = nullptr;
  QRadioButton* SpaceRBtn = nullptr;
  QRadioButton* LoseRBtn = nullptr;
  QRadioButton* EveryRBtn = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CopyBtn = nullptr;
  QPushButton* ClearBtn = nullptr;
  QPushButton* RestoreBtn = nullptr;
  QPushButton* ChangeBtn = nullptr;
  QWidget* YearPanel = nullptr;
  QLineEdit* OldEdit = nullptr;
  QLineEdit* NewEdit = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* CloseBtn = nullptr;
  TMKGrid* SelectAppointDateDBGrid = nullptr;
  QWidget* DBNavigator = nullptr;
  QPushButton* PrintBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Runs a batch over every firm; a failure is shown and nothing changes.
  void RunBatch(const AppointBatchRequest& request);
  void ReformatDate(QLineEdit* edit);
  bool PostPending();

  std::unique_ptr<Table> firms_;
  bool shown_ = false;
};

}  // namespace vyr
