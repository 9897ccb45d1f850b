// TSCalendar: the painted month calendar: year and month titles with their
// arrows, the week-day titles and six week rows of days, each day marked
// with its holidays, festivals, lunar date and solar term.
#pragma once

#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

#include "common/dates/CalendarTexts.h"
#include "platform/system/Clock.h"

class QLabel;

namespace vyr {

// A font of the panel: the program's font name (found through the font
// aliases), its size and colour (blue-green-red bytes).
struct CalendarFont {
  std::string Name;
  int Size = 9;
  bool InPixels = false;  // Size counts pixels, else points
  std::int32_t Color = 0;
  bool Bold = false;
};

// Colours as blue-green-red bytes, the way the form settings keep them.
struct CalendarColors {
  std::int32_t YearTitle = 0xFFDDBB, MonthTitle = 0xFFA900, Background = 0xFFDDBB, BkgndFont = 0xFCCEAA,
               Holiday = 0x0000FF, Today = 0xFF0000, Grid = 0xFFB0AA;
};

// The panel's fonts; DefaultCalendarFonts gives the control's own.
struct CalendarFonts {
  std::string Background;  // the font name of the background numeral
  CalendarFont Year, Month, WeekTitle, Date, Lunar, Festival, SolarTerm;
};
CalendarFonts DefaultCalendarFonts();

enum class YearTitleKind { Gregorian, ROC };
enum class NumeralStyle { ArabicNumerals, ChineseCharacters };
enum class WeekTitleKind { LongChinese, LongEnglish, ShortChinese, ShortEnglish };

// What the days show besides their numbers.
enum CalendarContent : unsigned { ShowLunar = 1, ShowFestival = 2, ShowSolarTerms = 4 };

// Parts of the panel that can be hidden.
enum CalendarHide : unsigned {
  HideBackground = 1,
  HideBkgndNumeral = 2,
  HideYearTitle = 4,
  HideMonthTitle = 8,
  HideWeekTitle = 16,
  HideGrid = 32,
  HideHintMessage = 64,
  HideYearButton = 128,
  HideMonthButton = 256,
};

struct CalendarShows {
  YearTitleKind YearTitle = YearTitleKind::ROC;
  NumeralStyle YearStyle = NumeralStyle::ChineseCharacters, MonthStyle = NumeralStyle::ChineseCharacters;
  WeekTitleKind WeekTitle = WeekTitleKind::ShortChinese;
  unsigned Content = 0;
};

class TSCalendar : public QWidget {
  Q_OBJECT

 public:
  explicit TSCalendar(QWidget* parent = nullptr);

  // The properties; set them through the setters so that the panel repaints.
  const CalendarColors& Colors() const { return colors_; }
  const CalendarFonts& Fonts() const { return fonts_; }
  const CalendarShows& Shows() const { return shows_; }
  unsigned Hides() const { return hides_; }
  void SetColors(const CalendarColors& colors);
  void SetFonts(const CalendarFonts& fonts);
  void SetShows(const CalendarShows& shows);
  void SetHides(unsigned hides);
  void SetContent(unsigned content);

  // The Month property: the ROC year (1 to 130) and month; a value out of
  // range is refused with its message and the shown month stays.
  bool SetMonth(int rocYear, int month);
  // The month shown (Gregorian year and month), as the arrows move it.
  void ShowMonth(int year, int month);
  int ShownYear() const { return year_; }
  int ShownMonth() const { return month_; }

  // The Glyph property: a picture stretched over the day grid, from the
  // week titles (when shown) to the last day cell; none when empty, and not
  // drawn while the background is hidden.
  const QPixmap& Glyph() const { return glyph_; }
  void SetGlyph(const QPixmap& glyph);

  // The folder whose table Holiday marks the holidays; empty for none.
  void SetHolidayFolder(const std::string& folder);

  // The texts of the two titles as drawn.
  QString YearTitleText() const;
  QString MonthTitleText() const;

  // The day under a point of the panel, 0 for none; the cell of a day of
  // the shown month.
  TDateTime DateAt(const QPoint& point) const;
  QRect DayRect(int day) const;

  // A day clicked: its date and its note (parts joined by two blanks).
  std::function<void(TDateTime date, const std::string& note)> OnClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  enum Arrow { NoArrow, YearBack, YearForward, MonthBack, MonthForward };
  struct Layout {
    QRect Year, Month, Week;
    QRect Days[6][7];
    QRect Arrows[5];
  };
  Layout ComputeLayout() const;
  Arrow ArrowAt(const QPoint& point) const;
  int DayNumber(int row, int column) const;
  void PaintTitle(QPainter& painter, const QRect& area, std::int32_t colour, const CalendarFont& font,
                  const QString& text, bool arrows, Arrow back, Arrow forward, const Layout& layout);
  void PaintDay(QPainter& painter, const QRect& cell, int day);
  void ShowHint(const QRect& cell, const QString& note);
  void HideHint();

  CalendarColors colors_;
  CalendarFonts fonts_;
  CalendarShows shows_;
  unsigned hides_ = 0;
  QPixmap glyph_;
  int year_ = 2000, month_ = 1;
  HolidayListing holidays_;
  Arrow pressed_ = NoArrow;
  TDateTime hintDate_ = 0;
  QLabel* hint_ = nullptr;  // the hint window, made when first shown
};

// The panel's colour of a blue-green-red number, and the QFont of a font
// setting.
QColor CalendarQColor(std::int32_t bgr);
QFont CalendarQFont(const CalendarFont& font);

}  // namespace vyr
