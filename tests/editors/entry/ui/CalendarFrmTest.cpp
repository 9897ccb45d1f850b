#include "editors/entry/ui/CalendarFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>

#include "platform/system/DateTime.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class CalendarFrmTest : public test::ProgramTest {};

// Finds the cell of a day of the month shown.
QTableWidgetItem* DayCell(QTableWidget* grid, int day) {
  for (int r = 0; r < grid->rowCount(); ++r)
    for (int c = 0; c < grid->columnCount(); ++c)
      if (QTableWidgetItem* item = grid->item(r, c);
          item && item->text().split('\n').front() == QString::number(day))
        return item;
  return nullptr;
}

TEST_F(CalendarFrmTest, OpensOnTodaysMonthShowsLunarDaysAndFestivalsOnRequestAndGivesTheClickedDay) {
  TCalendarFrm form;
  int days = -1;
  TDateTime picked = 0;
  QString festivalText, lunarText, title;
  QTimer::singleShot(0, [&] {
    QTableWidget* grid = form.Grid();
    const DateParts today = DecodeDate(Today());
    days = 0;
    for (int r = 0; r < grid->rowCount(); ++r)
      for (int c = 0; c < grid->columnCount(); ++c) days += grid->item(r, c) != nullptr;
    EXPECT_EQ(days, DaysInMonth(today.Year, today.Month));
    // 2026-02-17 is the lunar new year's day.
    form.ShowMonth(2026, 2);
    title = form.findChild<QLabel*>("MonthTitle")->text();
    EXPECT_EQ(DayCell(grid, 17)->text(), "17");
    form.ChangeLunarBtnClick();
    lunarText = DayCell(grid, 17)->text();
    form.ChangeHolidayBtnClick();
    festivalText = DayCell(grid, 17)->text();
    // An empty cell does nothing; a day closes with its date.
    form.LunarCalendarClick(grid->rowCount() - 1, grid->columnCount() - 1);
    const QTableWidgetItem* day = DayCell(grid, 17);
    form.LunarCalendarClick(day->row(), day->column());
    picked = form.PickedDate;
  });
  ASSERT_EQ(form.exec(), QDialog::Accepted);
  EXPECT_EQ(title, QString::fromUtf8("中華民國 115 年 2 月"));
  EXPECT_EQ(lunarText, QString::fromUtf8("17\n初一"));
  EXPECT_EQ(festivalText, QString::fromUtf8("17\n初一\n新年初一"));
  EXPECT_EQ(picked, EncodeDate(2026, 2, 17));
}

}  // namespace
}  // namespace vyr
