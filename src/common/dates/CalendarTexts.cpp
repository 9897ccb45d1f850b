/*
 * Turns a date into the texts a calendar shows for it, and decides whether the day is a holiday.
 * Gregorian festivals come from the two tables here, lunar dates, lunar festivals and solar terms
 * from the calendar units. GetDayNote joins these texts, while IsCalendarHoliday combines the
 * festival results with a listing that the caller has read beforehand through ReadHolidayListing.
 * The texts are returned in Big5.
 */
#include "common/dates/CalendarTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "common/dates/LunarCalendar.h"
#include "common/dates/SolarTerms.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;

namespace {

struct GregorianFestival {
  int Month;
  int Day;
  const char* Name;  // UTF-8
};

constexpr GregorianFestival kNationalHolidays[] = {
    {1, 1, "開國紀念日"}, {2, 28, "和平紀念日"}, {10, 10, "國慶日"}};
constexpr GregorianFestival kGregorianFestivals[] = {
    {3, 8, "婦女節"},      {3, 12, "植樹節"},        {3, 14, "反侵略日"},    {3, 29, "革命先烈紀念日"},
    {4, 4, "兒童節"},      {5, 1, "勞動節"},         {7, 15, "解嚴紀念日"},  {9, 3, "軍人節"},
    {9, 28, "教師節"},     {10, 24, "臺灣聯合國日"}, {10, 25, "臺灣光復節"}, {11, 12, "國父誕辰紀念日"},
    {12, 25, "行憲紀念日"}};

bool IsMothersDay(const DateParts& parts, TDateTime date) {
  // The second Sunday of May falls on the 8th to the 14th.
  return parts.Month == 5 && parts.Day >= 8 && parts.Day <= 14 && DayOfWeek(date) == 1;
}

}  // namespace

void GetLunarDateText(TDateTime date, std::string& lunarText, std::string& solarTerm) {
  lunarText.clear();
  solarTerm = SolarTermOf(date);
  LunarDate lunar;
  // When the conversion fails the lunar text stays empty, but the solar term found above is still
  // returned.
  if (!LunarFromSolar(std::floor(date), lunar)) return;
  // A negative month marks a leap month: month -4, day 15 gives "潤 4/15".
  const std::string day = std::to_string(std::abs(lunar.Month)) + "/" + std::to_string(lunar.Day);
  lunarText = lunar.Month < 0 ? "潤 "_b5 + day : day;
}

// True only for a row of kNationalHolidays. The other festivals and Mother's Day supply a name but
// do not make the day a holiday.
bool GetFestivalName(TDateTime date, std::string& name) {
  name.clear();
  const DateParts parts = DecodeDate(std::floor(date));
  bool holiday = false;
  for (const GregorianFestival& festival : kNationalHolidays)
    if (festival.Month == parts.Month && festival.Day == parts.Day) {
      name = Utf8ToBig5(festival.Name);
      holiday = true;
    }
  for (const GregorianFestival& festival : kGregorianFestivals)
    if (festival.Month == parts.Month && festival.Day == parts.Day) name = Utf8ToBig5(festival.Name);
  if (IsMothersDay(parts, std::floor(date))) name += (name.empty() ? "" : " ") + "母親節"_b5;
  return holiday;
}

// The separator appears only when both the festival part and the lunar part have text; otherwise
// the one present stands alone.
std::string GetDayNote(TDateTime date, const std::string& separator) {
  std::string festival, lunarFestival;
  GetFestivalName(date, festival);
  GetLunarFestivalName(std::floor(date), lunarFestival);
  if (!festival.empty() && !lunarFestival.empty()) festival += " ";
  festival += lunarFestival;
  std::string lunarText, term;
  GetLunarDateText(date, lunarText, term);
  std::string lunarLine;
  if (!lunarText.empty()) lunarLine = "農曆 "_b5 + lunarText;
  if (!term.empty()) lunarLine += (lunarLine.empty() ? "" : " ") + term;
  if (!festival.empty() && !lunarLine.empty()) return festival + separator + lunarLine;
  return festival.empty() ? lunarLine : festival;
}

std::string ChineseNumberText(int number) {
  static const char* const kDigits[] = {"○", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
  if (number < 0) return std::to_string(number);
  std::string text;
  // From 100 on the digits are read out singly, so 105 gives "一○五". Below that tens are spelled:
  // 10 "十", 15 "十五", 20 "二十", 21 "二十一".
  if (number >= 100) {
    for (char digit : std::to_string(number)) text += kDigits[digit - '0'];
  } else if (number <= 10) {
    text = kDigits[number];
  } else if (number < 20) {
    text = std::string(kDigits[10]) + kDigits[number % 10];
  } else {
    text = std::string(kDigits[number / 10]) + kDigits[10];
    if (number % 10 != 0) text += kDigits[number % 10];
  }
  return Utf8ToBig5(text);
}

HolidayListing ReadHolidayListing(const std::string& databaseFolder) {
  HolidayListing listing;
  if (databaseFolder.empty()) return listing;
  try {
    Table holiday("Holiday", databaseFolder);
    holiday.SetOpenMode(OpenMode::ReadOnly);
    if (!holiday.Exists()) return listing;
    holiday.Open();
    for (holiday.First(); !holiday.Eof(); holiday.Next())
      listing.Days.push_back(std::floor(holiday.FieldByName("CDate").AsDateTime()));
    listing.Present = true;
    // LastDay is the date of the last row in table order, so it marks the end of the listing only
    // if the rows run by date.
    holiday.Last();
    if (!holiday.IsEmpty()) listing.LastDay = std::floor(holiday.FieldByName("CDate").AsDateTime());
  } catch (const std::exception&) {
    // Drops the days already read, so a partial listing never counts as present.
    listing = {};
  }
  return listing;
}

bool IsCalendarHoliday(TDateTime date, const HolidayListing& listing) {
  const double day = std::floor(date);
  std::string name;
  if (GetFestivalName(day, name) || GetLunarFestivalName(day, name)) return true;
  // Up to LastDay the listing alone decides, so an unlisted Saturday is a working day; later dates
  // fall back to the weekend rule, where 1 is Sunday and 7 Saturday.
  if (listing.Present && day <= listing.LastDay)
    return std::find(listing.Days.begin(), listing.Days.end(), day) != listing.Days.end();
  const int weekday = DayOfWeek(day);
  return weekday == 1 || weekday == 7;
}

}  // namespace vyr
