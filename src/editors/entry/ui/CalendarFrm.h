// TCalendarFrm ("  線上日曆"): a month of the ROC calendar with holidays in
// red, the lunar dates and festivals shown on request; a clicked day closes
// it with that date.
#pragma once

#include <QDialog>

#include "platform/system/Clock.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace vyr {

class TCalendarFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TCalendarFrm(QWidget* parent = nullptr);

  TDateTime PickedDate = 0;  // the day clicked, after OK

  // The month shown (year and month of the Gregorian calendar).
  void ShowMonth(int year, int month);
  void ChangeLunarBtnClick();
  void ChangeHolidayBtnClick();
  // A click on a cell: a day closes with it, an empty cell does nothing.
  void LunarCalendarClick(int row, int column);
  QTableWidget* Grid() const { return grid_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Fill();

  int year_ = 2000, month_ = 1;
  bool lunar_ = false, festivals_ = false;
  QLabel* title_;
  QTableWidget* grid_;
  QPushButton* lunarBtn_;
  QPushButton* holidayBtn_;
};

// The calendar shown for looking only, as the editors' tool.
void ShowCalendar();

}  // namespace vyr
