// "員工登入統計": the logins of LoginSNo by period and program, the
// workstations counted per day, and the rows per user (only the note
// editable, no row deleted) or summed over users.
#pragma once

#include <QDialog>

#include <memory>

#include "shell/loginstats/LoginStatistics.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vyr {

class Query;
class TMKGrid;

class TLoginSNoFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TLoginSNoFrm(QWidget* parent = nullptr);
  ~TLoginSNoFrm() override;

  // Reads the rows, the summary and the program codes for the choices.
  void RefreshLoginStatistics();
  LoginStatisticsFilter Filter() const;
  Query& Rows() { return *query_; }

  TMKGrid* LoginSNoGrid = nullptr;
  QWidget* LoginSNoDBNavigator = nullptr;
  QRadioButton* TodayRBtn = nullptr;
  QRadioButton* AllRBtn = nullptr;
  QRadioButton* DaysRBtn = nullptr;
  QRadioButton* DateRBtn = nullptr;
  QLineEdit* DaysEdit = nullptr;
  QLineEdit* DateEdit = nullptr;
  QComboBox* SYSCodeCBox = nullptr;
  QCheckBox* OPNameCBtn = nullptr;
  QListWidget* SumaryLBox = nullptr;
  QPushButton* CancelBtn = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The note column takes the room the other columns leave.
  void FitNoteColumn();

  std::unique_ptr<Query> query_;
  bool refreshing_ = false;
};

}  // namespace vyr
