/*
 * Shows a month calendar in a dialog and closes with the date of the day clicked. Three buttons
 * switch extra content on and off; the state of each is held twice, in the button's Tag property
 * and in the calendar's Content bits, and Toggle changes both together. Every showing resets these
 * and returns to the current month. ShowCalendar runs the same form without using the date.
 */
#include "editors/entry/ui/CalendarFrm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "editors/entry/ui/EntryChoiceFrms.h"
#include "editors/entry/ui/SCalendar.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// The calendar as the form sets it: larger fonts than the panel's own, the
// titles in the program's background colour.
void SetFormCalendarLook(TSCalendar& calendar) {
  CalendarColors colors;
  colors.YearTitle = colors.MonthTitle = Global.SysBackColor;
  colors.Background = 0xFEF4DA;
  colors.BkgndFont = 0xFDB9A8;
  colors.Holiday = 0x0000FF;
  colors.Today = 0xFF0080;
  colors.Grid = 0xFFB0AA;
  calendar.SetColors(colors);
  CalendarFonts fonts;
  fonts.Background = "Times New Roman";
  fonts.Year = fonts.Month = {"標楷體"_b5, 24, true, 0x000000};
  fonts.WeekTitle = {"新細明體"_b5, 16, true, 0x000000};
  fonts.Date = {"Times New Roman", 16, true, 0x000000, true};
  fonts.Lunar = {"Fixedsys", 15, true, 0x808080};
  fonts.Festival = {"新細明體"_b5, 11, true, 0x0000FF};
  fonts.SolarTerm = {"新細明體"_b5, 11, true, 0x808000};
  calendar.SetFonts(fonts);
  CalendarShows shows;
  // The mainland wording counts years the Gregorian way.
  shows.YearTitle = Global.LocaleCountryCode == "86" ? YearTitleKind::Gregorian : YearTitleKind::ROC;
  shows.WeekTitle = WeekTitleKind::LongChinese;
  calendar.SetShows(shows);
}

}  // namespace

TCalendarFrm::TCalendarFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("CalendarFrm");
  setWindowTitle(Caption("  線上日曆"));
  auto* layout = new QVBoxLayout(this);
  calendar_ = new TSCalendar(this);
  calendar_->setObjectName("LunarCalendar");
  calendar_->setToolTip(Caption("選好日期時,請按滑鼠左鍵一下。"));
  layout->addWidget(calendar_, 1);
  auto* controls = new QHBoxLayout;
  controls->setObjectName("ControlPanel");
  lunarBtn_ = CaptionButton(this, "ChangeLunarBtn", "顯示農曆");
  solarBtn_ = CaptionButton(this, "ChangeSolarBtn", "顯示節氣");
  holidayBtn_ = CaptionButton(this, "ChangeHolidayBtn", "顯示節日");
  QPushButton* exit = CaptionButton(this, "ExitBtn", "離開(X)");
  controls->addWidget(lunarBtn_);
  controls->addWidget(solarBtn_);
  controls->addWidget(holidayBtn_);
  controls->addStretch();
  controls->addWidget(exit);
  layout->addLayout(controls);
  connect(lunarBtn_, &QPushButton::clicked, this, &TCalendarFrm::ChangeLunarBtnClick);
  connect(solarBtn_, &QPushButton::clicked, this, &TCalendarFrm::ChangeSolarBtnClick);
  connect(holidayBtn_, &QPushButton::clicked, this, &TCalendarFrm::ChangeHolidayBtnClick);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  // The calendar reports a click through this callback; its second argument, a text, is not needed
  // here. The callback holds this, which is valid as long as the calendar lives inside the form.
  calendar_->OnClick = [this](TDateTime date, const std::string&) { LunarCalendarClick(date); };
  PrepareForm(this);
  // Set after PrepareForm, so these colours and fonts are the last ones applied during
  // construction.
  SetFormCalendarLook(*calendar_);
  // The Holiday table of the main database marks the holidays it covers.
  calendar_->SetHolidayFolder(Global.DatabasePath);
  resize(620, 460);
}

void TCalendarFrm::showEvent(QShowEvent* event) {
  // Always today's month, the lunar dates, terms and festivals off.
  for (QPushButton* button : {lunarBtn_, solarBtn_, holidayBtn_}) button->setProperty("Tag", 0);
  lunarBtn_->setText(Caption("顯示農曆"));
  solarBtn_->setText(Caption("顯示節氣"));
  holidayBtn_->setText(Caption("顯示節日"));
  calendar_->SetContent(0);
  const DateParts today = DecodeDate(Today());
  // SetMonth takes the year counted from 1911, whichever way the title shows it: 2024 is passed as
  // 113.
  calendar_->SetMonth(today.Year - 1911, today.Month);
  QDialog::showEvent(event);
}

void TCalendarFrm::Toggle(QPushButton* button, unsigned content, const char* showCaption,
                          const char* hideCaption) {
  // The caption names what the next click will do. With Tag 0 the click shows the content, sets
  // Tag to 1 and changes the caption to the hiding one.
  const bool on = button->property("Tag").toInt() == 0;
  button->setProperty("Tag", on ? 1 : 0);
  button->setText(Caption(on ? hideCaption : showCaption));
  const unsigned shown = calendar_->Shows().Content;
  // Only this button's bits change. With lunar dates shown, switching festivals on ors their bit
  // in; switching lunar dates off afterwards masks out that bit and leaves the festivals visible.
  calendar_->SetContent(on ? shown | content : shown & ~content);
}

void TCalendarFrm::ChangeLunarBtnClick() { Toggle(lunarBtn_, ShowLunar, "顯示農曆", "隱藏農曆"); }

void TCalendarFrm::ChangeSolarBtnClick() { Toggle(solarBtn_, ShowSolarTerms, "顯示節氣", "隱藏節氣"); }

void TCalendarFrm::ChangeHolidayBtnClick() { Toggle(holidayBtn_, ShowFestival, "顯示節日", "隱藏節日"); }

void TCalendarFrm::LunarCalendarClick(TDateTime date) {
  // Stored before accept, so the date is in place when exec returns to the caller.
  PickedDate = date;
  accept();
}

void TCalendarFrm::keyPressEvent(QKeyEvent* event) {
  // The confirming action is empty because no key picks a day; PickedDate is set only by a click.
  // Leaving by key rejects the form.
  if (SmallDialogKey(
          event, [] {}, [this] { reject(); }, 1202))
    return;
  QDialog::keyPressEvent(event);
}

void ShowCalendar() {
  TCalendarFrm form(QApplication::activeModalWidget());
  // The outcome of exec is dropped, and a picked date disappears with the form.
  form.exec();
}

}  // namespace vyr
