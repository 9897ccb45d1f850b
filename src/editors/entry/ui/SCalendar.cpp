/*
 * Paints one month as a panel and answers the mouse on it. ComputeLayout derives the rectangles
 * afresh from the widget's size and the hide bits, and painting, hit tests and hints share that
 * result, so what is drawn and what is clicked agree. The setters store a value and ask for a
 * repaint. A press on an arrow waits in pressed_ until the release, which then moves the month; a
 * release over a day calls OnClick instead. hintDate_ remembers the day under the pointer, so that
 * moving within one cell does not look up its note again.
 */
#include "editors/entry/ui/SCalendar.h"

#include <qdrawutil.h>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

#include "common/MessageBox.h"
#include "common/dates/LunarCalendar.h"
#include "common/text/Wording.h"
#include "platform/report/render/FontAliases.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// The width of one shade panel. Two are nested, so the content starts 2 * kBevel = 4 pixels in
// from each side.
constexpr int kBevel = 2;

QString CalendarText(const std::string& big5) { return QtFromBig5(LocalizeWording(big5)); }

std::string NumeralText(int number, NumeralStyle style) {
  return style == NumeralStyle::ChineseCharacters ? ChineseNumberText(number) : std::to_string(number);
}

// The enum value is the row index, so the table must keep the order of WeekTitleKind. Each row
// starts with Sunday to match column 0 of the day grid. The titles pass through Big5 because that
// is what CalendarText takes.
QStringList WeekTitles(WeekTitleKind kind) {
  static const char* const kTitles[4][7] = {
      {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"},
      {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
      {"日", "一", "二", "三", "四", "五", "六"},
      {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"}};
  QStringList titles;
  for (const char* title : kTitles[static_cast<int>(kind)]) titles << CalendarText(Utf8ToBig5(title));
  return titles;
}

// A triangle pointing left or right, in grey with a black and a white edge.
void PaintArrow(QPainter& painter, const QRect& box, bool left) {
  // A quarter of the height stays free on each side: a box 24 pixels high gets an inset of 6.
  const int inset = box.height() / 4;
  const QRect r = box.adjusted(inset, inset, -inset, -inset);
  QPolygon triangle;
  if (left)
    triangle << QPoint(r.left(), r.center().y()) << r.topRight() << r.bottomRight();
  else
    triangle << r.topLeft() << QPoint(r.right(), r.center().y()) << r.bottomLeft();
  painter.setBrush(Qt::gray);
  painter.setPen(Qt::black);
  painter.drawPolygon(triangle);
  painter.setPen(Qt::white);
  // Points 0 and 1 are the tip and the upper corner in both directions, so the white line lies on
  // the upper slanting edge.
  painter.drawLine(triangle[0], triangle[1]);
}

}  // namespace

// The third value of each font is InPixels, false here, so the sizes are points; Bold keeps its
// default. The colours are blue-green-red, which makes 0xFF0000 blue.
CalendarFonts DefaultCalendarFonts() {
  CalendarFonts fonts;
  fonts.Background = "Times New Roman";
  fonts.Year = {"標楷體"_b5, 14, false, 0xFF0000};
  fonts.Month = {"標楷體"_b5, 14, false, 0xFF0000};
  fonts.WeekTitle = {"新細明體"_b5, 12, false, 0x000000};
  fonts.Date = {"Courier New", 9, false, 0x000000};
  fonts.Lunar = {"Courier New", 8, false, 0x808000};
  fonts.Festival = {"新細明體"_b5, 8, false, 0xC0C0C0};
  fonts.SolarTerm = {"新細明體"_b5, 8, false, 0x808080};
  return fonts;
}

QFont CalendarQFont(const CalendarFont& font) {
  QFont qfont;
  qfont.setFamilies(FontFamiliesFor(font.Name));
  // Qt accepts only sizes above zero, so a zero or negative setting becomes 1.
  if (font.InPixels)
    qfont.setPixelSize(std::max(1, font.Size));
  else
    qfont.setPointSize(std::max(1, font.Size));
  qfont.setBold(font.Bold);
  return qfont;
}

// The lowest byte is red: 0xFFDDBB gives red 0xBB, green 0xDD and blue 0xFF, a light blue.
QColor CalendarQColor(std::int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

TSCalendar::TSCalendar(QWidget* parent) : QWidget(parent), fonts_(DefaultCalendarFonts()) {
  setObjectName("SCalendar");
  // Qt no longer clears the widget before painting, so paintEvent has to cover every pixel; its
  // first fillRect does that.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, move events arrive only while a button is held, and the hints and the hand
  // cursor would not follow the pointer.
  setMouseTracking(true);
  resize(320, 240);
  const DateParts today = DecodeDate(Today());
  year_ = today.Year;
  month_ = today.Month;
}

void TSCalendar::SetColors(const CalendarColors& colors) {
  colors_ = colors;
  update();
}

void TSCalendar::SetFonts(const CalendarFonts& fonts) {
  fonts_ = fonts;
  update();
}

void TSCalendar::SetShows(const CalendarShows& shows) {
  shows_ = shows;
  update();
}

void TSCalendar::SetContent(unsigned content) {
  shows_.Content = content;
  update();
}

void TSCalendar::SetGlyph(const QPixmap& glyph) {
  glyph_ = glyph;
  update();
}

void TSCalendar::SetHides(unsigned hides) {
  hides_ = hides;
  // A hint already on screen would otherwise stay until the pointer leaves, since mouseMoveEvent
  // returns early once this bit is set.
  if ((hides_ & HideHintMessage) && hintDate_ != 0) {
    HideHint();
  }
  update();
}

bool TSCalendar::SetMonth(int rocYear, int month) {
  if (rocYear < 1 || rocYear > 130) {
    ShowMessageBox(LocalizeWording("\r\n請輸入民國 1 - 130 年"_b5), mtWarning, mbOK);
    return false;
  }
  if (month < 1 || month > 12) {
    ShowMessageBox(LocalizeWording("\r\n輸入月份錯誤，一年只有 1 - 12 個月"_b5), mtError, mbOK);
    return false;
  }
  // year_ is kept as a Gregorian year: ROC year 113 becomes 2024.
  ShowMonth(rocYear + 1911, month);
  return true;
}

// Takes the month unchecked; callers must keep it within 1 to 12, as SetMonth and the arrow
// handling do.
void TSCalendar::ShowMonth(int year, int month) {
  year_ = year;
  month_ = month;
  update();
}

void TSCalendar::SetHolidayFolder(const std::string& folder) {
  // The listing is kept in holidays_, and PaintDay hands it to IsCalendarHoliday for each day
  // drawn.
  holidays_ = ReadHolidayListing(folder);
  update();
}

QString TSCalendar::YearTitleText() const {
  if (hides_ & HideYearTitle) return {};
  const bool roc = shows_.YearTitle == YearTitleKind::ROC;
  std::string text = (roc ? "中華民國 "_b5 : "西元 "_b5) +
                     NumeralText(roc ? year_ - 1911 : year_, shows_.YearStyle) + " 年"_b5;
  // With its own title hidden, the month moves into the year title and takes the year's numeral
  // style: May 2024 in Gregorian Arabic numerals reads "西元 2024 年  5 月".
  if (hides_ & HideMonthTitle) text += "  " + NumeralText(month_, shows_.YearStyle) + " 月"_b5;
  return CalendarText(text);
}

QString TSCalendar::MonthTitleText() const {
  if (hides_ & HideMonthTitle) return {};
  return CalendarText(NumeralText(month_, shows_.MonthStyle) + " 月"_b5);
}

// Divides the panel into equal rows: the visible titles first, then six weeks. At 320 by 240 with
// nothing hidden the inner area is 312 by 232, which gives nine rows of 232 / 9 = 25 pixels and
// columns of (312 - 6) / 7 = 43. Pixels left over by the divisions stay empty at the right and
// bottom.
TSCalendar::Layout TSCalendar::ComputeLayout() const {
  Layout layout;
  const QRect inner = rect().adjusted(2 * kBevel, 2 * kBevel, -2 * kBevel, -2 * kBevel);
  const bool year = !(hides_ & HideYearTitle), month = !(hides_ & HideMonthTitle),
             week = !(hides_ & HideWeekTitle);
  const int rows = 6 + year + month + week;
  const int rowHeight = std::max(1, inner.height() / rows);
  const int columnWidth = std::max(1, (inner.width() - 6) / 7);
  const int gridWidth = columnWidth * 7 + 6;
  int top = inner.top();
  auto takeRow = [&] {
    const QRect row(inner.left(), top, gridWidth, rowHeight);
    top += rowHeight;
    return row;
  };
  if (year) layout.Year = takeRow();
  if (month) layout.Month = takeRow();
  if (week) layout.Week = takeRow();
  // Cells lie one pixel apart to leave room for the grid lines. Those pixels belong to no cell, so
  // DateAt gives 0 there.
  for (int r = 0; r < 6; ++r, top += rowHeight)
    for (int c = 0; c < 7; ++c)
      layout.Days[r][c] = QRect(inner.left() + c * (columnWidth + 1), top, columnWidth, rowHeight - 1);
  auto arrows = [&](const QRect& title, Arrow back, Arrow forward) {
    // A hidden title has an empty rectangle and gets no arrows, whatever its button bit says.
    // Arrow rectangles left unset contain no point, so ArrowAt cannot hit them.
    if (title.isEmpty()) return;
    const int side = title.height();
    layout.Arrows[back] = QRect(title.left() + 2, title.top(), side, side);
    layout.Arrows[forward] = QRect(title.right() - side - 1, title.top(), side, side);
  };
  if (!(hides_ & HideYearButton)) arrows(layout.Year, YearBack, YearForward);
  if (!(hides_ & HideMonthButton)) arrows(layout.Month, MonthBack, MonthForward);
  return layout;
}

// Maps a cell to its day, or -1 for a blank one. When the 1st is a Wednesday, DayOfWeek is 4 and
// offset 3, so row 0 column 3 gives 0 + 3 - 3 + 1 = 1 and column 2 gives 0, which becomes -1. Six
// rows always suffice: 31 days after six blanks fill 37 of the 42 cells.
int TSCalendar::DayNumber(int row, int column) const {
  const int offset = DayOfWeek(EncodeDate(year_, month_, 1)) - 1;
  const int day = row * 7 + column - offset + 1;
  return day >= 1 && day <= DaysInMonth(year_, month_) ? day : -1;
}

TDateTime TSCalendar::DateAt(const QPoint& point) const {
  const Layout layout = ComputeLayout();
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 7; ++c)
      if (layout.Days[r][c].contains(point)) {
        const int day = DayNumber(r, c);
        return day > 0 ? EncodeDate(year_, month_, day) : 0;
      }
  return 0;
}

// The day must be 1 or more, since blank cells count as -1; a day past the month's end gives an
// empty rectangle.
QRect TSCalendar::DayRect(int day) const {
  const Layout layout = ComputeLayout();
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 7; ++c)
      if (DayNumber(r, c) == day) return layout.Days[r][c];
  return {};
}

TSCalendar::Arrow TSCalendar::ArrowAt(const QPoint& point) const {
  const Layout layout = ComputeLayout();
  for (Arrow arrow : {YearBack, YearForward, MonthBack, MonthForward})
    if (layout.Arrows[arrow].contains(point)) return arrow;
  return NoArrow;
}

// Later steps draw over earlier ones, so the order matters: panel, picture, large numeral, titles,
// grid lines, week titles and finally the days.
void TSCalendar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const Layout layout = ComputeLayout();
  painter.fillRect(rect(), CalendarQColor(colors_.Background));
  qDrawShadePanel(&painter, rect(), palette(), false, kBevel);
  qDrawShadePanel(&painter, rect().adjusted(kBevel, kBevel, -kBevel, -kBevel), palette(), true, kBevel);

  const QRect grid = layout.Days[0][0].united(layout.Days[5][6]);
  if (!(hides_ & HideBackground) && !glyph_.isNull()) {
    const int top = layout.Week.isEmpty() ? grid.top() : layout.Week.top();
    painter.drawPixmap(QRect(QPoint(grid.left(), top), grid.bottomRight()), glyph_);
  }
  if (!(hides_ & HideBkgndNumeral)) {
    QFont numeral;
    numeral.setFamilies(FontFamiliesFor(fonts_.Background));
    numeral.setItalic(true);
    // From October the number has two digits, so each gets half the width and the numeral still
    // fits the grid.
    const int width = month_ >= 10 ? grid.width() / 2 : grid.width();
    numeral.setPixelSize(std::max(1, std::min(grid.height(), width)));
    painter.setFont(numeral);
    painter.setPen(CalendarQColor(colors_.BkgndFont));
    painter.drawText(grid, Qt::AlignCenter, QString::number(month_));
  }
  PaintTitle(painter, layout.Year, colors_.YearTitle, fonts_.Year, YearTitleText(),
             !(hides_ & HideYearButton), YearBack, YearForward, layout);
  PaintTitle(painter, layout.Month, colors_.MonthTitle, fonts_.Month, MonthTitleText(),
             !(hides_ & HideMonthButton), MonthBack, MonthForward, layout);
  if (!(hides_ & HideGrid)) {
    painter.setPen(CalendarQColor(colors_.Grid));
    const int top = layout.Week.isEmpty() ? grid.top() : layout.Week.top();
    for (int c = 1; c < 7; ++c) {
      const int x = layout.Days[0][c].left() - 1;
      painter.drawLine(x, top, x, grid.bottom());
    }
    for (int r = 0; r < 6; ++r) {
      const int y = layout.Days[r][0].top() - 1;
      painter.drawLine(grid.left(), y, grid.right(), y);
    }
  }
  if (!layout.Week.isEmpty()) {
    const QStringList titles = WeekTitles(shows_.WeekTitle);
    painter.setFont(CalendarQFont(fonts_.WeekTitle));
    painter.setPen(CalendarQColor(fonts_.WeekTitle.Color));
    for (int c = 0; c < 7; ++c) {
      const QRect cell(layout.Days[0][c].left(), layout.Week.top(), layout.Days[0][c].width(),
                       layout.Week.height());
      painter.drawText(cell, Qt::AlignCenter, titles[c]);
    }
  }
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 7; ++c)
      if (const int day = DayNumber(r, c); day > 0) PaintDay(painter, layout.Days[r][c], day);
}

void TSCalendar::PaintTitle(QPainter& painter, const QRect& area, std::int32_t colour,
                            const CalendarFont& font, const QString& text, bool arrows, Arrow back,
                            Arrow forward, const Layout& layout) {
  if (area.isEmpty()) return;
  painter.fillRect(area, CalendarQColor(colour));
  painter.setFont(CalendarQFont(font));
  painter.setPen(CalendarQColor(font.Color));
  painter.drawText(area, Qt::AlignCenter, text);
  if (!arrows) return;
  PaintArrow(painter, layout.Arrows[back], true);
  PaintArrow(painter, layout.Arrows[forward], false);
}

// The number is drawn last, on top of the other texts. A festival or solar term whose content bit
// is off sets marked instead, which underlines the number, so the day still shows that it has a
// note.
void TSCalendar::PaintDay(QPainter& painter, const QRect& cell, int day) {
  const TDateTime date = EncodeDate(year_, month_, day);
  QColor colour = CalendarQColor(fonts_.Date.Color);
  bool marked = false;
  std::string festival, lunarFestival;
  GetFestivalName(date, festival);
  GetLunarFestivalName(date, lunarFestival);
  if (!festival.empty() && !lunarFestival.empty()) festival += " ";
  festival += lunarFestival;
  if (!festival.empty()) {
    if (shows_.Content & ShowFestival) {
      painter.setFont(CalendarQFont(fonts_.Festival));
      painter.setPen(CalendarQColor(fonts_.Festival.Color));
      painter.drawText(cell, Qt::AlignCenter | Qt::TextWordWrap, CalendarText(festival));
    } else {
      marked = true;
    }
  }
  std::string lunarText, term;
  GetLunarDateText(date, lunarText, term);
  if (!term.empty()) {
    if (shows_.Content & ShowSolarTerms) {
      painter.setFont(CalendarQFont(fonts_.SolarTerm));
      painter.setPen(CalendarQColor(fonts_.SolarTerm.Color));
      // The term's two characters one above the other.
      const QString text = CalendarText(term);
      painter.drawText(cell.adjusted(0, 1, -2, 0), Qt::AlignTop | Qt::AlignRight,
                       QStringList(text.begin(), text.end()).join('\n'));
    } else {
      marked = true;
    }
  }
  if ((shows_.Content & ShowLunar) && !lunarText.empty()) {
    painter.setFont(CalendarQFont(fonts_.Lunar));
    painter.setPen(CalendarQColor(fonts_.Lunar.Color));
    painter.drawText(cell.adjusted(0, 0, -2, -1), Qt::AlignBottom | Qt::AlignRight, CalendarText(lunarText));
  }
  if (IsCalendarHoliday(date, holidays_)) colour = CalendarQColor(colors_.Holiday);
  // Tested after the holiday so that today's colour wins when both apply.
  if (date == std::floor(Today())) colour = CalendarQColor(colors_.Today);
  const QFont dateFont = CalendarQFont(fonts_.Date);
  painter.setFont(dateFont);
  painter.setPen(colour);
  const QRect number = cell.adjusted(2, 1, 0, 0);
  painter.drawText(number, Qt::AlignTop | Qt::AlignLeft, QString::number(day));
  if (marked) {
    const QFontMetrics metrics(dateFont);
    // One font height below the number's top, as wide as its digits.
    const int y = number.top() + metrics.height();
    painter.setPen(CalendarQColor(colors_.Holiday));
    painter.drawLine(number.left(), y, number.left() + metrics.horizontalAdvance(QString::number(day)), y);
  }
}

void TSCalendar::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton ? ArrowAt(event->position().toPoint()) : NoArrow;
  QWidget::mousePressEvent(event);
}

// An arrow acts only when pressed and released on the same one; sliding off it cancels, even if
// the release falls on a day. Other left releases count for the day under the release point.
void TSCalendar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  const QPoint point = event->position().toPoint();
  const Arrow pressed = pressed_;
  pressed_ = NoArrow;
  if (pressed != NoArrow) {
    if (ArrowAt(point) != pressed) return;
    int year = year_, month = month_;
    if (pressed == YearBack) --year;
    if (pressed == YearForward) ++year;
    // The month wraps and takes the year with it: back from January 2024 gives December 2023, and
    // forward from December 2024 gives January 2025.
    if (pressed == MonthBack && --month == 0) month = 12, --year;
    if (pressed == MonthForward && ++month == 13) month = 1, ++year;
    ShowMonth(year, month);
    return;
  }
  const TDateTime date = DateAt(point);
  if (date != 0 && OnClick) OnClick(date, GetDayNote(date, "  "));
}

void TSCalendar::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  setCursor(ArrowAt(point) != NoArrow ? Qt::PointingHandCursor : Qt::ArrowCursor);
  if (hides_ & HideHintMessage) return QWidget::mouseMoveEvent(event);
  const TDateTime date = DateAt(point);
  if (date == hintDate_) return;
  hintDate_ = date;
  const std::string note = date != 0 ? GetDayNote(date, "\n") : std::string();
  if (note.empty()) {
    HideHint();
    // HideHint has just zeroed hintDate_. Setting it again keeps a day without a note from being
    // looked up on each further move.
    hintDate_ = date;
  } else {
    ShowHint(DayRect(DecodeDate(date).Day), CalendarText(note));
  }
  QWidget::mouseMoveEvent(event);
}

// The hint window: yellow, in 標楷體 14, sized to the note plus 4 pixels,
// just below the day's cell.
void TSCalendar::ShowHint(const QRect& cell, const QString& note) {
  if (!hint_) {
    // The ToolTip flag makes the label a window of its own although this widget owns it, hence the
    // global coordinates below.
    hint_ = new QLabel(this, Qt::ToolTip);
    hint_->setObjectName("HintWindow");
    hint_->setFont(CalendarQFont({"標楷體"_b5, 14, false, 0, false}));
    hint_->setStyleSheet("background: #FFFF00; color: #000000;");
    hint_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
  hint_->setText(note);
  const QSize text = hint_->fontMetrics().size(0, note);
  hint_->setGeometry(QRect(mapToGlobal(cell.bottomLeft()), text + QSize(4, 4)));
  hint_->show();
}

// Clearing hintDate_ lets the same day show its hint again when the pointer returns.
void TSCalendar::HideHint() {
  if (hint_) hint_->hide();
  hintDate_ = 0;
}

void TSCalendar::leaveEvent(QEvent* event) {
  HideHint();
  QWidget::leaveEvent(event);
}

}  // namespace vyr
