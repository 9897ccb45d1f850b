/*
 * Drives the calendar dialog and the month panel inside it with synthetic mouse events and reads
 * back state, pixels and messages. The first test runs the dialog modally, with its steps queued
 * on a timer; the others build the panel alone, sized 350 by 300 where a pixel position matters.
 * Points come from DayRect or from the row arithmetic, and DayRect depends on the month shown, so
 * ShowMonth comes before it. February 2026 serves where an empty cell is wanted, February 2024
 * where the lunar new year is.
 */
#include "editors/entry/ui/CalendarFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "editors/entry/ui/SCalendar.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class CalendarFrmTest : public test::ProgramTest {};

TEST_F(CalendarFrmTest, OpensOnTodaysMonthWithNothingShownTogglesTheContentAndGivesTheClickedDay) {
  TCalendarFrm form;
  TSCalendar* calendar = form.LunarCalendar();
  // Content is switched on before the dialog opens, so the 0 expected below proves that opening
  // clears it rather than that it was never set.
  calendar->SetContent(ShowLunar | ShowFestival);
  // 99 is no value the checks expect, so a timer step that never ran cannot pass as an empty
  // content.
  unsigned openedWith = 99, toggled = 0, toggledBack = 99;
  int openedYear = 0, openedMonth = 0;
  QString lunarCaption;
  // exec() blocks, so the steps are queued first and run inside its event loop; the locals
  // captured by reference outlive them because exec() returns before the test does.
  QTimer::singleShot(0, [&] {
    openedWith = calendar->Shows().Content;
    openedYear = calendar->ShownYear();
    openedMonth = calendar->ShownMonth();
    form.findChild<QPushButton*>("ChangeLunarBtn")->click();
    form.findChild<QPushButton*>("ChangeSolarBtn")->click();
    form.findChild<QPushButton*>("ChangeHolidayBtn")->click();
    toggled = calendar->Shows().Content;
    lunarCaption = form.findChild<QPushButton*>("ChangeLunarBtn")->text();
    form.findChild<QPushButton*>("ChangeSolarBtn")->click();
    toggledBack = calendar->Shows().Content;
    // 2026-02 starts on a Sunday and fills four rows: the last row is empty.
    calendar->ShowMonth(2026, 2);
    // The 28th is the Saturday closing the fourth row, so two cell heights below its centre lies
    // in the sixth row. A click there has no day to give and must leave the dialog open for the
    // click on the 17th, which ends exec() with Accepted.
    const QRect last = calendar->DayRect(28);
    QTest::mouseClick(calendar, Qt::LeftButton, {}, last.center() + QPoint(0, 2 * last.height()));
    EXPECT_TRUE(form.isVisible());
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->DayRect(17).center());
  });
  ASSERT_EQ(form.exec(), QDialog::Accepted);
  const DateParts today = DecodeDate(Today());
  EXPECT_EQ(openedWith, 0u);
  EXPECT_EQ(openedYear, today.Year);
  EXPECT_EQ(openedMonth, today.Month);
  // Opened with 0, one click on each button sets its own flag, so the three together give the
  // union; the second click on the solar button takes only that flag away.
  EXPECT_EQ(toggled, ShowLunar | ShowSolarTerms | ShowFestival);
  // The caption names what the next click does: with the lunar dates shown it offers to hide them.
  EXPECT_EQ(lunarCaption, QString::fromUtf8("隱藏農曆"));
  EXPECT_EQ(toggledBack, ShowLunar | ShowFestival);
  EXPECT_EQ(form.PickedDate, EncodeDate(2026, 2, 17));
}

TEST_F(CalendarFrmTest, TitlesFollowTheYearKindTheNumeralsAndTheHiddenTitles) {
  struct Case {
    YearTitleKind Kind;
    NumeralStyle Year, Month;
    unsigned Hides;
    const char* YearTitle;
    const char* MonthTitle;
  };
  // December 2024 is ROC year 2024 - 1911 = 113. In the third case the hidden month title moves
  // into the year title and takes the year's numerals, hence 12 although the month style is
  // Chinese; with both titles hidden, nothing is moved.
  const Case cases[] = {
      {YearTitleKind::ROC, NumeralStyle::ChineseCharacters, NumeralStyle::ChineseCharacters, 0,
       "中華民國 一一三 年", "十二 月"},
      {YearTitleKind::Gregorian, NumeralStyle::ArabicNumerals, NumeralStyle::ChineseCharacters, 0,
       "西元 2024 年", "十二 月"},
      {YearTitleKind::ROC, NumeralStyle::ArabicNumerals, NumeralStyle::ChineseCharacters, HideMonthTitle,
       "中華民國 113 年  12 月", ""},
      {YearTitleKind::ROC, NumeralStyle::ChineseCharacters, NumeralStyle::ArabicNumerals,
       HideYearTitle | HideMonthTitle, "", ""},
  };
  for (const Case& c : cases) {
    TSCalendar calendar;
    CalendarShows shows;
    shows.YearTitle = c.Kind;
    shows.YearStyle = c.Year;
    shows.MonthStyle = c.Month;
    calendar.SetShows(shows);
    calendar.SetHides(c.Hides);
    calendar.ShowMonth(2024, 12);
    EXPECT_EQ(calendar.YearTitleText(), QString::fromUtf8(c.YearTitle)) << c.YearTitle;
    EXPECT_EQ(calendar.MonthTitleText(), QString::fromUtf8(c.MonthTitle)) << c.YearTitle;
  }
}

TEST_F(CalendarFrmTest, TheArrowsMoveTheShownMonthAcrossTheYearAndOutOfRangeMonthsAreRefused) {
  TSCalendar calendar;
  calendar.resize(350, 300);
  calendar.ShowMonth(2024, 1);
  // The arrows sit at both ends of the year row and of the month row.
  const int rowHeight = (300 - 8) / 9;
  // With a margin of 4 and nine rows, rowHeight is 292 / 9 = 32, so this is (20, 52), in the
  // second row, and yearForward is (328, 20), in the first.
  const QPoint monthBack(4 + rowHeight / 2, 4 + rowHeight + rowHeight / 2);
  const QPoint yearForward(350 - 4 - rowHeight / 2 - 2, 4 + rowHeight / 2);
  QTest::mouseClick(&calendar, Qt::LeftButton, {}, monthBack);
  // Back from January borrows a year, 2024/1 to 2023/12; the year arrow then keeps the month.
  EXPECT_EQ(std::pair(calendar.ShownYear(), calendar.ShownMonth()), std::pair(2023, 12));
  QTest::mouseClick(&calendar, Qt::LeftButton, {}, yearForward);
  EXPECT_EQ(std::pair(calendar.ShownYear(), calendar.ShownMonth()), std::pair(2024, 12));
  // Pressed on one arrow and released elsewhere changes nothing.
  QTest::mousePress(&calendar, Qt::LeftButton, {}, monthBack);
  QTest::mouseRelease(&calendar, Qt::LeftButton, {}, yearForward);
  // A year step would leave the month at 12 too; the (2024, 12) check after the refusals covers
  // the year.
  EXPECT_EQ(calendar.ShownMonth(), 12);

  // SetMonth counts in ROC years, unlike ShowMonth: 113 is 2024 and 1 is 1912. Each refusal gives
  // one message and leaves the shown month alone.
  EXPECT_FALSE(calendar.SetMonth(131, 1));
  EXPECT_FALSE(calendar.SetMonth(113, 13));
  EXPECT_EQ(std::pair(calendar.ShownYear(), calendar.ShownMonth()), std::pair(2024, 12));
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_EQ(ui->Messages()[0].Text, "\r\n請輸入民國 1 - 130 年");
  EXPECT_EQ(ui->Messages()[1].Text, "\r\n輸入月份錯誤，一年只有 1 - 12 個月");
  EXPECT_TRUE(calendar.SetMonth(1, 12));
  EXPECT_EQ(calendar.ShownYear(), 1912);
}

TEST_F(CalendarFrmTest, ColoursKeptAsBlueGreenRedPaintAsTheirOwnColour) {
  TSCalendar calendar;
  calendar.resize(350, 300);
  CalendarColors colors;
  // The low byte is red and the high byte blue, the reverse of the usual RRGGBB order.
  colors.Background = 0x0000FF;  // red
  colors.YearTitle = 0xFF0000;   // blue
  calendar.SetColors(colors);
  // The numeral, the grid and the year arrows would paint over the sampled points: (8, 6) lies
  // where the left year arrow sits.
  calendar.SetHides(HideBkgndNumeral | HideGrid | HideYearButton);
  calendar.ShowMonth(2026, 2);
  QImage image(calendar.size(), QImage::Format_RGB32);
  calendar.render(&image);
  const QRect empty = calendar.DayRect(28).translated(0, 2 * calendar.DayRect(28).height());
  EXPECT_EQ(QColor(image.pixel(empty.center())), QColor(Qt::red));
  EXPECT_EQ(QColor(image.pixel(8, 6)), QColor(Qt::blue));
}

// The glyph covers the day grid from the week titles down, unless the
// background is hidden.
TEST_F(CalendarFrmTest, TheGlyphIsStretchedOverTheDayGrid) {
  TSCalendar calendar;
  calendar.resize(350, 300);
  calendar.ShowMonth(2026, 2);
  QPixmap glyph(4, 4);
  glyph.fill(Qt::green);
  calendar.SetGlyph(glyph);
  // An empty cell below the last day, and the year title above the grid.
  const QRect empty = calendar.DayRect(28).translated(0, 2 * calendar.DayRect(28).height());
  // The two rounds differ only in HideBackground, so the green centre must vanish because of that
  // flag alone.
  for (const unsigned hides : {HideBkgndNumeral | HideGrid, HideBkgndNumeral | HideGrid | HideBackground}) {
    calendar.SetHides(hides);
    QImage image(calendar.size(), QImage::Format_RGB32);
    calendar.render(&image);
    const bool shown = !(hides & HideBackground);
    EXPECT_EQ(QColor(image.pixel(empty.center())) == QColor(Qt::green), shown) << hides;
    EXPECT_NE(QColor(image.pixel(calendar.width() / 2, 4)), QColor(Qt::green));
  }
}

// The hint: a yellow window just below the day, as large as its note plus
// 4 pixels; an empty cell and leaving the panel hide it.
TEST_F(CalendarFrmTest, TheHintWindowShowsTheNoteOfTheDayUnderTheMouse) {
  TSCalendar calendar;
  calendar.resize(350, 300);
  calendar.ShowMonth(2024, 2);
  calendar.show();
  // The event goes straight to the panel, so the real cursor plays no part and the hint can be
  // checked at once.
  const auto move = [&calendar](const QPoint& point) {
    QMouseEvent event(QEvent::MouseMove, point, calendar.mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&calendar, &event);
  };
  move(calendar.DayRect(10).center());
  auto* hint = calendar.findChild<QLabel*>("HintWindow");
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->isVisible());
  EXPECT_TRUE(hint->text().contains(QString::fromUtf8("新年初一")));
  EXPECT_EQ(hint->size(), hint->fontMetrics().size(0, hint->text()) + QSize(4, 4));
  EXPECT_EQ(hint->geometry().topLeft(), calendar.mapToGlobal(calendar.DayRect(10).bottomLeft()));
  EXPECT_TRUE(hint->styleSheet().contains("#FFFF00"));
  // February 2024 starts on a Thursday and its 29th is in the fifth row, so one cell further down
  // is empty.
  move(calendar.DayRect(29).translated(0, calendar.DayRect(29).height() + 1).center());
  EXPECT_FALSE(hint->isVisible());
  move(calendar.DayRect(10).center());
  EXPECT_TRUE(hint->isVisible());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&calendar, &leave);
  EXPECT_FALSE(hint->isVisible());
}

TEST_F(CalendarFrmTest, TheClickHandsOverTheDateWithItsNote) {
  TSCalendar calendar;
  calendar.resize(350, 300);
  calendar.ShowMonth(2024, 2);
  TDateTime clicked = 0;
  std::string note;
  calendar.OnClick = [&](TDateTime date, const std::string& text) {
    clicked = date;
    note = text;
  };
  QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.DayRect(10).center());
  EXPECT_EQ(clicked, EncodeDate(2024, 2, 10));
  // The note joins the festival name and the lunar date with two spaces, and arrives as Big5
  // bytes, whereas the hint label holds a QString.
  EXPECT_EQ(note, "新年初一  農曆 1/1"_b5);
}

}  // namespace
}  // namespace vyr
