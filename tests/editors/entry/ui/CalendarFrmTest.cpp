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

TEST_F(CalendarFrmTest, OpensOnTodaysMonthShowsLunarDaysTermsAndFestivalsOnRequestAndGivesTheClickedDay) {
  TCalendarFrm form;
  int days = -1;
  TDateTime picked = 0;
  QString festivalText, lunarText, termText, title, gregorianTitle;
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
    form.GregorianTitle = true;
    form.ChineseYear = form.ChineseMonth = false;
    form.ShowMonth(2024, 4);
    gregorianTitle = form.findChild<QLabel*>("MonthTitle")->text();
    form.ChangeSolarBtnClick();
    termText = DayCell(grid, 19)->text();
    // Saturdays are red where no Holiday table covers them.
    EXPECT_EQ(DayCell(grid, 20)->foreground().color(), QColor(Qt::red));
    EXPECT_NE(DayCell(grid, 19)->foreground().color(), QColor(Qt::red));
    form.ShowMonth(2026, 2);
    // An empty cell does nothing; a day closes with its date.
    form.LunarCalendarClick(grid->rowCount() - 1, grid->columnCount() - 1);
    const QTableWidgetItem* day = DayCell(grid, 17);
    form.LunarCalendarClick(day->row(), day->column());
    picked = form.PickedDate;
  });
  ASSERT_EQ(form.exec(), QDialog::Accepted);
  EXPECT_EQ(title, QString::fromUtf8("中華民國 一一五 年  二 月"));
  EXPECT_EQ(gregorianTitle, QString::fromUtf8("西元 2024 年  4 月"));
  EXPECT_EQ(lunarText, QString::fromUtf8("17\n1/1"));
  EXPECT_EQ(festivalText, QString::fromUtf8("17\n新年初一\n1/1"));
  EXPECT_EQ(termText, QString::fromUtf8("19\n殼雨\n3/11"));
  EXPECT_EQ(picked, EncodeDate(2026, 2, 17));
}

TEST_F(CalendarFrmTest, AYearOrMonthOutOfRangeIsRefusedAndTheMonthStays) {
  TCalendarFrm form;
  form.ShowMonth(2026, 2);
  const QString before = form.TitleText();
  EXPECT_FALSE(form.SetMonth(131, 1));
  EXPECT_FALSE(form.SetMonth(115, 13));
  EXPECT_EQ(form.TitleText(), before);
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_EQ(ui->Messages()[0].Text, "\r\n請輸入民國 1 - 130 年");
  EXPECT_EQ(ui->Messages()[1].Text, "\r\n輸入月份錯誤，一年只有 1 - 12 個月");
  EXPECT_TRUE(form.SetMonth(1, 12));
  EXPECT_EQ(form.TitleText(), QString::fromUtf8("中華民國 一 年  十二 月"));
}

}  // namespace
}  // namespace vyr
