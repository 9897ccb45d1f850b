/*
 * Reads date-and-time texts in two tries: a text with exactly one blank is split there into date
 * and time; any other text, or a failed split, is stripped of its separators and cut by its number
 * of digits. Dates go through ParseDateText without messages, so short and ROC years follow its
 * rules and the program's display pattern.
 */
#include "common/dates/DateTimeTexts.h"

#include <algorithm>

#include "common/dates/Dates.h"
#include "common/text/NumberTexts.h"
#include "platform/system/DateTime.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

struct DigitSplit {
  std::size_t DateLength;
  std::size_t TimeLength;  // 0: no time; 4 hhnn; 6 hhnnss
};

// Apart from twelve digits the length alone decides: 11301051230 has eleven, so 1130105 is the
// date and 1230 the time. Lengths not listed are taken as a date without a time.
DigitSplit SplitOfDigits(const std::string& digits) {
  switch (digits.size()) {
    case 14: return {8, 6};
    case 13: return {7, 6};
    // Twelve digits are yyyymmddhhnn when the third and fourth cannot be a month.
    case 12: return TextToIntDef(digits.substr(2, 2), 0) > 12 ? DigitSplit{8, 4} : DigitSplit{6, 6};
    case 11: return {7, 4};
    case 10: return {6, 4};
    default: return {digits.size(), 0};
  }
}

}  // namespace

std::string DateTimeDigitsOnly(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ' ' && c != 'T' && c != '-' && c != '/' && c != '.' && c != ':') out += c;
  }
  return out;
}

TDateTime DateTimeTextToValue(std::string_view text) {
  if (std::count(text.begin(), text.end(), ' ') == 1) {
    const std::size_t blank = text.find(' ');
    TDateTime date = 0;
    if (ParseDateText(Trim(text.substr(0, blank)), date, false)) {
      // TimeTextValue gives 0 for an unreadable time, which leaves the date at midnight.
      const TDateTime value = date + TimeTextValue(text.substr(blank + 1));
      if (value != 0) return value;
    }
  }
  // 2024-01-05T12:30:15 has no blank and arrives here as 20240105123015, split 8 and 6.
  const std::string digits = DateTimeDigitsOnly(text);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  const DigitSplit split = SplitOfDigits(digits);
  TDateTime date = 0;
  if (!ParseDateText(digits.substr(0, split.DateLength), date, false)) return 0;
  if (split.TimeLength == 0) return date;
  const std::string time = digits.substr(split.DateLength, split.TimeLength);
  const int hour = TextToIntDef(time.substr(0, 2), -1);
  const int minute = TextToIntDef(time.substr(2, 2), -1);
  const int second = split.TimeLength == 6 ? TextToIntDef(time.substr(4, 2), -1) : 0;
  if (hour < 0 || minute < 0 || second < 0) return date;
  if (hour > 23 || minute > 59 || second > 59) return 0;
  return date + EncodeTime(hour, minute, second, 0);
}

}  // namespace vyr
