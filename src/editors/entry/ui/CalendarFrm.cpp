#include "editors/entry/ui/CalendarFrm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/CalendarTexts.h"
#include "common/dates/LunarCalendar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "editors/entry/ui/EntryChoiceFrms.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

TCalendarFrm::TCalendarFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("CalendarFrm");
  setWindowTitle(Caption("  線上日曆"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  QPushButton* prior = CaptionButton(this, "PriorMonthBtn", "<");
  QPushButton* next = CaptionButton(this, "NextMonthBtn", ">");
  title_ = new QLabel(this);
  title_->setObjectName("MonthTitle");
  title_->setAlignment(Qt::AlignCenter);
  top->addWidget(prior);
  top->addWidget(title_, 1);
  top->addWidget(next);
  layout->addLayout(top);
  grid_ = new QTableWidget(6, 7, this);
  grid_->setObjectName("LunarCalendar");
  grid_->setToolTip(Caption("選好日期時,請按滑鼠左鍵一下。"));
  QStringList week;
  for (const char* day : {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"})
    week << Caption(day);
  grid_->setHorizontalHeaderLabels(week);
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  layout->addWidget(grid_, 1);
  auto* controls = new QHBoxLayout;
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
  connect(prior, &QPushButton::clicked, this,
          [this] { month_ == 1 ? ShowMonth(year_ - 1, 12) : ShowMonth(year_, month_ - 1); });
  connect(next, &QPushButton::clicked, this,
          [this] { month_ == 12 ? ShowMonth(year_ + 1, 1) : ShowMonth(year_, month_ + 1); });
  connect(lunarBtn_, &QPushButton::clicked, this, &TCalendarFrm::ChangeLunarBtnClick);
  connect(solarBtn_, &QPushButton::clicked, this, &TCalendarFrm::ChangeSolarBtnClick);
  connect(holidayBtn_, &QPushButton::clicked, this, &TCalendarFrm::ChangeHolidayBtnClick);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  connect(grid_, &QTableWidget::cellClicked, this, &TCalendarFrm::LunarCalendarClick);
  PrepareForm(this);
  // The Holiday table of the main database marks the holidays it covers.
  holidays_ = ReadHolidayListing(Global.DatabasePath);
  resize(620, 460);
}

void TCalendarFrm::showEvent(QShowEvent* event) {
  // Always today's month, the lunar dates, terms and festivals off.
  lunar_ = solarTerms_ = festivals_ = false;
  lunarBtn_->setText(Caption("顯示農曆"));
  solarBtn_->setText(Caption("顯示節氣"));
  holidayBtn_->setText(Caption("顯示節日"));
  const DateParts today = DecodeDate(Today());
  ShowMonth(today.Year, today.Month);
  QDialog::showEvent(event);
}

void TCalendarFrm::ShowMonth(int year, int month) {
  year_ = year;
  month_ = month;
  Fill();
}

bool TCalendarFrm::SetMonth(int rocYear, int month) {
  if (rocYear < 1 || rocYear > 130) {
    ShowMessageBox(LocalizeWording("\r\n請輸入民國 1 - 130 年"_b5), mtWarning, mbOK);
    return false;
  }
  if (month < 1 || month > 12) {
    ShowMessageBox(LocalizeWording("\r\n輸入月份錯誤，一年只有 1 - 12 個月"_b5), mtError, mbOK);
    return false;
  }
  ShowMonth(rocYear + 1911, month);
  return true;
}

QString TCalendarFrm::TitleText() const {
  const int year = GregorianTitle ? year_ : year_ - 1911;
  const std::string yearText = ChineseYear ? ChineseNumberText(year) : std::to_string(year);
  const std::string monthText = ChineseMonth ? ChineseNumberText(month_) : std::to_string(month_);
  return QtFromBig5(LocalizeWording(GregorianTitle ? "西元 "_b5 : "中華民國 "_b5) + yearText + " 年  "_b5 +
                    monthText + " 月"_b5);
}

void TCalendarFrm::Fill() {
  title_->setText(TitleText());
  grid_->clearContents();
  const TDateTime first = EncodeDate(year_, month_, 1);
  const int offset = DayOfWeek(first) - 1;
  const TDateTime today = Today();
  for (int day = 1; day <= DaysInMonth(year_, month_); ++day) {
    const TDateTime date = first + day - 1;
    std::string text = std::to_string(day);
    std::string lunarText, term;
    GetLunarDateText(date, lunarText, term);
    if (solarTerms_ && !term.empty()) text += "\n" + term;
    if (festivals_) {
      std::string festival, lunarFestival;
      GetFestivalName(date, festival);
      GetLunarFestivalName(date, lunarFestival);
      if (!festival.empty() && !lunarFestival.empty()) festival += " ";
      festival += lunarFestival;
      if (!festival.empty()) text += "\n" + festival;
    }
    if (lunar_ && !lunarText.empty()) text += "\n" + lunarText;
    auto* item = new QTableWidgetItem(QtFromBig5(text));
    item->setData(Qt::UserRole, date);
    item->setTextAlignment(Qt::AlignCenter);
    item->setToolTip(QtFromBig5(GetDayNote(date, "\n")));
    if (IsCalendarHoliday(date, holidays_)) item->setForeground(Qt::red);
    if (date == today) item->setBackground(QColor(0x80, 0x00, 0xFF, 60));
    grid_->setItem((offset + day - 1) / 7, (offset + day - 1) % 7, item);
  }
}

void TCalendarFrm::ChangeLunarBtnClick() {
  lunar_ = !lunar_;
  lunarBtn_->setText(Caption(lunar_ ? "隱藏農曆" : "顯示農曆"));
  Fill();
}

void TCalendarFrm::ChangeSolarBtnClick() {
  solarTerms_ = !solarTerms_;
  solarBtn_->setText(Caption(solarTerms_ ? "隱藏節氣" : "顯示節氣"));
  Fill();
}

void TCalendarFrm::ChangeHolidayBtnClick() {
  festivals_ = !festivals_;
  holidayBtn_->setText(Caption(festivals_ ? "隱藏節日" : "顯示節日"));
  Fill();
}

void TCalendarFrm::LunarCalendarClick(int row, int column) {
  const QTableWidgetItem* item = grid_->item(row, column);
  if (!item) return;
  PickedDate = item->data(Qt::UserRole).toDouble();
  accept();
}

void TCalendarFrm::keyPressEvent(QKeyEvent* event) {
  if (SmallDialogKey(
          event, [] {}, [this] { reject(); }, 1202))
    return;
  QDialog::keyPressEvent(event);
}

void ShowCalendar() {
  TCalendarFrm form(QApplication::activeModalWidget());
  form.exec();
}

}  // namespace vyr
