// TCalendarFrm ("  線上日曆"): a month of the ROC calendar with holidays in
// red, the lunar dates, solar terms and festivals shown on request; a
// clicked day closes it with that date.
#pragma once

#include <QDialog>

#include "common/dates/CalendarTexts.h"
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

  // The title's year: the ROC year or the Gregorian one; numerals of the
  // year and the month in Chinese characters or Arabic digits.
  bool GregorianTitle = false;
  bool ChineseYear = true;
  bool ChineseMonth = true;

  // The month shown (year and month of the Gregorian calendar), as the
  // arrows move it.
  void ShowMonth(int year, int month);
  // The month set by ROC year (1 to 130) and month; a value out of range is
  // refused with its message and the month shown stays.
  bool SetMonth(int rocYear, int month);
  void ChangeLunarBtnClick();
  void ChangeSolarBtnClick();
  void ChangeHolidayBtnClick();
  QString TitleText() const;
  // A click on a cell: a day closes with it, an empty cell does nothing.
  void LunarCalendarClick(int row, int column);
  QTableWidget* Grid() const { return grid_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Fill();

  int year_ = 2000, month_ = 1;
  bool lunar_ = false, solarTerms_ = false, festivals_ = false;
  HolidayListing holidays_;
  QLabel* title_;
  QTableWidget* grid_;
  QPushButton* lunarBtn_;
  QPushButton* solarBtn_;
  QPushButton* holidayBtn_;
};

// The calendar shown for looking only, as the editors' tool.
void ShowCalendar();

}  // namespace vyr
