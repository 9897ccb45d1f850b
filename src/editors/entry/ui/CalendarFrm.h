// TCalendarFrm ("  線上日曆"): the month calendar full size, with buttons
// that show the lunar dates, solar terms and festivals on request; a clicked
// day closes it with that date.
#pragma once

#include <QDialog>

#include "platform/system/Clock.h"

class QPushButton;

namespace vyr {

class TSCalendar;

class TCalendarFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TCalendarFrm(QWidget* parent = nullptr);

  TDateTime PickedDate = 0;  // the day clicked, after OK

  void ChangeLunarBtnClick();
  void ChangeSolarBtnClick();
  void ChangeHolidayBtnClick();
  // The calendar's click: the date is taken and the form closes with OK.
  void LunarCalendarClick(TDateTime date);
  TSCalendar* LunarCalendar() const { return calendar_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Toggle(QPushButton* button, unsigned content, const char* showCaption, const char* hideCaption);

  TSCalendar* calendar_;
  QPushButton* lunarBtn_;
  QPushButton* solarBtn_;
  QPushButton* holidayBtn_;
};

// The calendar shown for looking only, as the editors' tool.
void ShowCalendar();

}  // namespace vyr
