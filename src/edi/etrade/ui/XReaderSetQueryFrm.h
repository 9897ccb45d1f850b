// "設定回訊資料的顯示方式": how the reply window shows the send log (all,
// the last days, a date range, a text in one column) and which kinds of
// message it lists. OK keeps the settings and writes mode, days and dates.
#pragma once

#include <QDialog>

#include "edi/etrade/browser/SendLogQuery.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace vyr {

class TXReaderSetQueryFrm : public QDialog {
  Q_OBJECT

 public:
  // hasX602: the X601 box counts only where its reply table exists.
  explicit TXReaderSetQueryFrm(bool doSeaCargo, bool hasX602, QWidget* owner = nullptr);

  // Stores the settings from the controls and closes with OK.
  void OKBtnClick();
  // The edit that belongs to the chosen mode (the days, the start date, the
  // description, the search text); none for all rows.
  QLineEdit* ModeEdit() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QRadioButton* modeButtons_[7] = {};
  QLineEdit* daysEdit_ = nullptr;
  QLineEdit* startDateEdit_ = nullptr;
  QLineEdit* endDateEdit_ = nullptr;
  QLineEdit* descEdit_ = nullptr;
  QLineEdit* searchEdit_ = nullptr;
  QRadioButton* leadingButton_ = nullptr;
  QRadioButton* anywhereButton_ = nullptr;
  QCheckBox* kindBoxes_[13] = {};

  // Leaving a date edit while dates are chosen: a date is written back in
  // the program's form, a wrong one is told.
  void DateEditExit(QLineEdit* edit);
};

}  // namespace vyr
