/*
 * Turns typed and received texts into TDateTime values, accepting ROC and Gregorian years. Typed
 * dates are cleaned and checked by ParseCleanedText, brought into slash form by length, and passed
 * to DisplayTextToDate, which reads them by the display pattern or through GeneralTextToDate.
 * Texts with a known layout go through ParseDateTimeByPattern, which adds a reading by character
 * position and falls back to the typed-date rules. A failed reading leaves 0 in the result, and 0
 * is also midnight for a time. Global.DateFormatText is the default pattern, and today's date
 * decides how short years and dates without a year are read.
 */
#include "common/dates/Dates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/text/NumberTexts.h"
#include "common/text/TextOperations.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

using namespace literals;

int CurrentYear() { return DecodeDate(Today()).Year; }

int NumberOrMinusOne(std::string_view text) { return TextToIntDef(text, -1); }

// Empty parts are kept, so n separators give n + 1 parts: 115//5 has three, the middle one empty.
// Callers that have counted the slashes rely on this when they index the parts.
std::vector<std::string> SplitAt(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t pos; (pos = text.find(separator, from)) != std::string_view::npos; from = pos + 1)
    parts.emplace_back(text.substr(from, pos - from));
  parts.emplace_back(text.substr(from));
  return parts;
}

std::size_t CountOf(std::string_view text, char c) {
  std::size_t count = 0;
  for (char x : text) count += x == c;
  return count;
}

// Users type letters only by mistake in date fields; any ASCII letter refuses
// the text (as the program always did, the test runs over every byte).
bool HoldsLetter(std::string_view text) {
  // The second byte of a two-byte character can fall in the letter range and then refuses the text
  // too. Month names and AM or PM cannot get past this test either.
  for (char c : text) {
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    if (upper >= 'A' && upper <= 'Z') return true;
  }
  return false;
}

// Blanks deleted, "." and "-" written as "/".
std::string CleanDateText(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == ' ') continue;
    out += c == '.' || c == '-' ? '/' : c;
  }
  return out;
}

// Cuts the text into pieces of the given sizes: 1150305 with 3, 2, 2 becomes 115/03/05. The sizes
// must not add up to more than the text holds, and bytes beyond them are dropped.
std::string JoinParts(std::string_view text, std::initializer_list<std::size_t> sizes, char separator = '/') {
  std::string out;
  std::size_t pos = 0;
  for (std::size_t size : sizes) {
    if (pos > 0) out += separator;
    out += text.substr(pos, size);
    pos += size;
  }
  return out;
}

// Folds a refused date, such as 30 February, into 0, so that callers have a single value to test.
TDateTime DateOrZero(int year, int month, int day) {
  TDateTime date = 0;
  return TryEncodeDate(year, month, day, date) ? date : 0;
}

// Which field a pattern lists first: 'y' (year, month, day), 'm' (month,
// day, year) or 'd' (day, month, year).
char DateOrder(std::string_view pattern, bool& rocYear) {
  rocYear = false;
  for (std::size_t i = 0; i < pattern.size(); i += Big5CharSize(pattern, i)) {
    // Setting bit 0x20 lowers an ASCII letter but also alters a lead byte, so two-byte characters
    // are skipped before c is used.
    const char c = static_cast<char>(pattern[i] | 0x20);
    if (Big5CharSize(pattern, i) == 2) continue;
    if (c == 'e' || c == 'y') {
      rocYear = c == 'e';
      return 'y';
    }
    if (c == 'm' || c == 'd') return c;
  }
  return 'y';
}

void ReportRefusal(const std::string& text, const char* message, int dialogType) {
  // The messages are UTF-8 literals while the typed text is Big5, so the message is converted
  // before the two are joined.
  ShowMessageBox(text + Utf8ToBig5(message), dialogType, mbOK);
}

// The frame of the typed-date parsers: a text with letters is refused
// outright; otherwise the cleaned text is read. A refusal is reported with
// the cleaned text (empty for letters) in front of the message.
template <typename Read>
bool ParseCleanedText(std::string_view text, TDateTime& date, bool showMessage, const char* message,
                      Read read) {
  std::string cleaned;
  date = 0;
  if (!HoldsLetter(text)) {
    cleaned = CleanDateText(text);
    date = read(cleaned);
  }
  // Only a value above 0 counts as read. Anything else is cleared, so a caller that ignores the
  // result still gets 0.
  if (date > 0) return true;
  date = 0;
  if (showMessage) ReportRefusal(cleaned, message, mtWarning);
  return false;
}

// The letter m is in both sets: the month in a date pattern, the minute in a time pattern.
bool IsMonthPatternLetter(char c) { return c == 'e' || c == 'y' || c == 'm' || c == 'd'; }
bool IsTimePatternLetter(char c) { return c == 'h' || c == 'm' || c == 'n' || c == 's' || c == 'z'; }

// The fields of a pattern: each run of one letter is read from the text at
// the run's position and length (-1 when not a number, 0 when missing).
struct PatternFields {
  // Indexed by the lower-case letter. A letter absent from the pattern stays 0, which makes a
  // missing time field zero but a missing day or month an invalid date.
  int Values[128] = {};
  void Read(std::string_view pattern, std::string_view text, bool timePattern) {
    for (std::size_t i = 0; i < pattern.size();) {
      const char c = static_cast<char>(pattern[i] | 0x20);
      const bool field =
          Big5CharSize(pattern, i) == 1 && (timePattern ? IsTimePatternLetter(c) : IsMonthPatternLetter(c));
      if (!field) {
        i += Big5CharSize(pattern, i);
        continue;
      }
      std::size_t run = 1;
      while (i + run < pattern.size() && static_cast<char>(pattern[i + run] | 0x20) == c) ++run;
      // The pattern may be longer than the text; a run starting past the end reads an empty part,
      // where substr would throw.
      const std::string_view part = i < text.size() ? text.substr(i, run) : std::string_view();
      // In a time pattern m is stored under n, so hh:mm and hh:nn fill the same field. When a
      // letter has several runs, the last one counts.
      Values[static_cast<unsigned char>(timePattern && c == 'm' ? 'n' : c)] = NumberOrMinusOne(part);
      i += run;
    }
  }
  int operator[](char c) const { return Values[static_cast<unsigned char>(c)]; }
};

// A month name of the text at the position of the pattern's name token: the
// name is taken out of the text and the token out of the pattern.
int TakeMonthName(std::string& text, std::string& pattern) {
  const std::string lower = Big5LowerCase(pattern);
  const std::string upperText = Big5UpperCase(text);
  // The token mmm is also found inside mmmm, so a mmmm pattern tries the long names first and then
  // accepts the short ones, while a mmm pattern tries the short names only.
  for (const char* const* names : {kLongMonthNames, kShortMonthNames}) {
    const bool longNames = names == kLongMonthNames;
    const std::size_t token = Big5Find(lower, longNames ? "mmmm" : "mmm");
    if (token == std::string::npos) continue;
    for (int month = 1; month <= 12; ++month) {
      const std::string name = Big5UpperCase(names[month - 1]);
      // The name has to begin exactly where the token stands. That position is applied to the
      // original text below, so the case change must not move any bytes.
      if (upperText.find(name) != token) continue;
      std::size_t tokenEnd = token;
      while (tokenEnd < lower.size() && lower[tokenEnd] == 'm') ++tokenEnd;
      // A name and its token can differ in length, so both go, which brings the fields after them
      // into line: March.15,2026 with mmmm.dd,yyyy leaves .15,2026 and .dd,yyyy.
      text.erase(token, name.size());
      pattern.erase(token, tokenEnd - token);
      return month;
    }
  }
  return 0;
}

TDateTime DateTimeByPositions(std::string_view text, std::string_view datePattern,
                              std::string_view timePattern) {
  std::string rest(text);
  std::string pattern(datePattern);
  const int namedMonth = TakeMonthName(rest, pattern);
  PatternFields date;
  date.Read(pattern, rest, false);
  PatternFields time;
  // The time pattern is laid over the same text from its first byte, so its letters must stand at
  // their offsets in the whole text. An empty pattern leaves all time fields 0, which is midnight.
  time.Read(timePattern, rest, true);
  int year = 0;
  // An ROC field wins over a Gregorian one: 115 becomes 2026. A y field of 1 to 99 is put in the
  // 2000s.
  if (date['e'] > 0)
    year = date['e'] + 1911;
  else
    year = date['y'] >= 1 && date['y'] <= 99 ? date['y'] + 2000 : date['y'];
  if (year <= 0) return 0;
  const int month = namedMonth > 0 ? namedMonth : date['m'];
  const TDateTime day = DateOrZero(year, month, date['d']);
  const int hour = time['h'], minute = time['n'], second = time['s'], millis = time['z'];
  // A field that was not a number is -1 and fails the lower bounds here.
  if (day == 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millis < 0 || millis > 999)
    return 0;
  return day + EncodeTime(hour, minute, second, millis);
}

}  // namespace

bool GeneralTextToTime(std::string_view text, TDateTime& time) {
  time = 0;
  std::string t = Big5UpperCase(Trim(text));
  int addHours = -1;  // -1: 24-hour clock
  for (const char* marker : {"AM", "PM"}) {
    if (t.ends_with(marker)) {
      addHours = marker[0] == 'P' ? 12 : 0;
      t = Trim(t.substr(0, t.size() - 2));
    }
  }
  std::string millisText;
  if (const std::size_t point = t.find('.'); point != std::string::npos) {
    millisText = t.substr(point + 1);
    t.resize(point);
  }
  const std::vector<std::string> parts = SplitAt(t, ':');
  // At least one colon is required, so plain digits such as 1230 are refused; ParseTimeText
  // inserts the colons before it calls this.
  if (parts.size() < 2 || parts.size() > 3) return false;
  int values[3] = {0, 0, 0};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].empty() || parts[i].size() > 2) return false;
    values[i] = NumberOrMinusOne(parts[i]);
  }
  const int millis = millisText.empty() ? 0 : NumberOrMinusOne(millisText);
  int hour = values[0];
  if (addHours >= 0) {
    if (hour < 1 || hour > 12) return false;
    // The remainder turns 12 into 0 before the half day is added: 12 AM is 0, 12 PM is 12 and 3 PM
    // is 15.
    hour = hour % 12 + addHours;
  }
  if (hour < 0 || hour > 23 || values[1] < 0 || values[1] > 59 || values[2] < 0 || values[2] > 59 ||
      millis < 0 || millis > 999)
    return false;
  time = EncodeTime(hour, values[1], values[2], millis);
  return true;
}

bool GeneralTextToDate(std::string_view text, std::string_view pattern, TDateTime& date) {
  date = 0;
  const std::string t = Trim(text);
  const std::size_t blank = t.find(' ');
  TDateTime time = 0;
  // Whatever follows the first blank must be a time; otherwise the whole text is refused instead
  // of losing its time silently.
  if (blank != std::string::npos && !GeneralTextToTime(t.substr(blank + 1), time)) return false;
  const std::vector<std::string> parts = SplitAt(std::string_view(t).substr(0, blank), '/');
  if (parts.size() < 2 || parts.size() > 3) return false;
  int numbers[3] = {0, 0, 0};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::int64_t value = 0;
    if (parts[i].empty() || !TryTextToInt(parts[i], value) || value < 0 || value > 9999) return false;
    numbers[i] = static_cast<int>(value);
  }
  bool rocYear = false;
  const char order = DateOrder(pattern, rocYear);
  int year = CurrentYear(), month = 0, day = 0;
  std::size_t yearDigits = 4;
  // Without a year the current one is kept. A day-first pattern reads 3/5 as 3 May, the other
  // orders as 5 March.
  if (parts.size() == 2) {
    month = order == 'd' ? numbers[1] : numbers[0];
    day = order == 'd' ? numbers[0] : numbers[1];
  } else if (order == 'y') {
    // The typed digits are counted, not the value, so 0026 does not pass for a two-digit year.
    year = numbers[0], month = numbers[1], day = numbers[2], yearDigits = Trim(parts[0]).size();
  } else if (order == 'm') {
    month = numbers[0], day = numbers[1], year = numbers[2], yearDigits = Trim(parts[2]).size();
  } else {
    day = numbers[0], month = numbers[1], year = numbers[2], yearDigits = Trim(parts[2]).size();
  }
  if (parts.size() == 3) {
    // Under an e pattern 115 becomes 2026, while a typed 2026 is kept as Gregorian.
    if (rocYear && year < 200) {
      year += 1911;
    } else if (yearDigits <= 2) {
      // Two-digit years fall in the century window of fifty years back.
      const int current = CurrentYear();
      year += current / 100 * 100;
      if (year < current - 50) year += 100;
    }
  }
  const TDateTime day0 = DateOrZero(year, month, day);
  if (day0 == 0) return false;
  date = day0 + time;
  return true;
}

TDateTime DisplayTextToDate(std::string_view text) { return DisplayTextToDate(text, Global.DateFormatText); }

TDateTime DisplayTextToDate(std::string_view text, std::string_view displayPattern) {
  const std::string lower = Big5LowerCase(displayPattern);
  const std::size_t first = text.find('/');
  // Under an ROC pattern a text with two slashes is read year first in either calendar: 115/3/5
  // and 2026/3/5 are the same day. Texts with fewer slashes go on to the general reading below.
  if (lower.ends_with("ee/mm/dd") && first != std::string_view::npos &&
      text.find('/', first + 1) != std::string_view::npos) {
    const std::size_t second = text.find('/', first + 1);
    std::int64_t year = 0, month = 0, day = 0;
    if (!TryTextToInt(text.substr(0, first), year) ||
        !TryTextToInt(text.substr(first + 1, second - first - 1), month) ||
        !TryTextToInt(text.substr(second + 1), day))
      return 0;
    if (year < 200) year += 1911;
    // Values that are too large are refused while still 64 bits wide, before the casts to int
    // could change them.
    if (year > 9999 || month > 12 || day > 31) return 0;
    return DateOrZero(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
  }
  // A text beginning with "20" is a Gregorian date whatever the display pattern.
  std::string_view pattern = displayPattern;
  // GeneralTextToDate takes only the field order and the calendar from the pattern, and both
  // choices mean year first and Gregorian. That is why 2026/3/5, with its eight characters, is
  // read correctly as yy/mm/dd.
  if (text.starts_with("20")) pattern = text.size() <= 8 ? "yy/mm/dd" : "yyyy/mm/dd";
  TDateTime date = 0;
  return GeneralTextToDate(text, pattern, date) ? date : 0;
}

bool ParseDateText(std::string_view text, TDateTime& date, bool showMessage) {
  return ParseDateText(text, date, showMessage, Global.DateFormatText);
}

// Texts without slashes are brought to 6, 7 or 8 digits and then read by the display pattern.
// Texts with two slashes are read here as year, month, day without consulting the pattern.
bool ParseDateText(std::string_view text, TDateTime& date, bool showMessage,
                   std::string_view displayPattern) {
  return ParseCleanedText(text, date, showMessage, " 日期錯誤 !",
                          [displayPattern](const std::string& cleaned) {
                            const int thisYear = CurrentYear();
                            // Two-digit years below this bound are ROC years 100 and up (21 in 2026).
                            const int bound = thisYear % 1000 - 5;
                            const std::size_t slashes = CountOf(cleaned, '/');
                            if (slashes == 0) {
                              std::string digits = Trim(cleaned);
                              if (digits.size() == 4) {
                                // Four digits are month and day: in 2026, 0305 becomes 20260305
                                // and takes the eight-digit path.
                                digits = ZeroPad4(thisYear) + digits;
                              } else if (digits.size() == 6) {
                                // In 2026 the bound is 21: 150305 becomes 1150305 (ROC 115) and
                                // 260305 becomes 20260305. Above 50 nothing is inserted, and
                                // 750305 goes on as 75/03/05.
                                const int century = NumberOrMinusOne(digits.substr(0, 2));
                                if (century <= 50) digits.insert(0, century < bound ? "1" : "20");
                              }
                              if (digits.size() == 6)
                                return DisplayTextToDate(JoinParts(digits, {2, 2, 2}), displayPattern);
                              if (digits.size() == 7)
                                return DisplayTextToDate(JoinParts(digits, {3, 2, 2}), displayPattern);
                              if (digits.size() == 8)
                                return DisplayTextToDate(JoinParts(digits, {4, 2, 2}), displayPattern);
                              return TDateTime(0);
                            }
                            // A text with one slash, such as 3/5, has no year and gets the current
                            // one in GeneralTextToDate.
                            if (slashes != 2) return DisplayTextToDate(cleaned, displayPattern);
                            const std::vector<std::string> parts = SplitAt(cleaned, '/');
                            // In 2026, year 15 is below the bound and gives 15 + 2011 = 2026, 26
                            // gives 2026 as well, and 99 gives 99 + 1911 = 2010.
                            int year = NumberOrMinusOne(parts[0]);
                            const int month = TextToIntDef(parts[1], 0);
                            const int day = TextToIntDef(parts[2], 0);
                            if (year < 0 || month == 0 || day == 0) return TDateTime(0);
                            // Above 1900 Gregorian; 51 to 1900 ROC years (1900 too: year 3811); up
                            // to 50 the two-digit rule above.
                            if (year <= 50)
                              year += year < bound ? 2011 : 2000;
                            else if (year <= 1900)
                              year += 1911;
                            return DateOrZero(year, month, day);
                          });
}

bool ParseYearMonthText(std::string_view text, TDateTime& date, bool showMessage) {
  return ParseYearMonthText(text, date, showMessage, Global.DateFormatText);
}

// Gives the first day of the month. Without a slash the last two digits are the month and the rest
// is the year, so 11503 becomes 115/03/01 and 202603 becomes 2026/03/01, both read by the display
// pattern.
bool ParseYearMonthText(std::string_view text, TDateTime& date, bool showMessage,
                        std::string_view displayPattern) {
  return ParseCleanedText(
      text, date, showMessage, " 年月錯誤 !", [displayPattern](const std::string& cleaned) {
        const std::size_t slashes = CountOf(cleaned, '/');
        if (slashes == 0) {
          const std::string digits = Trim(cleaned);
          if (digits.size() < 4 || digits.size() > 6) return TDateTime(0);
          return DisplayTextToDate(JoinParts(digits, {digits.size() - 2, 2}) + "/01", displayPattern);
        }
        if (slashes != 1) return TDateTime(0);
        const std::vector<std::string> parts = SplitAt(cleaned, '/');
        int year = NumberOrMinusOne(parts[0]);
        const int month = NumberOrMinusOne(parts[1]);
        // A missing year is no year (it would otherwise count as 1999).
        if (year <= 0 || month <= 0) return TDateTime(0);
        // The order matters: 26 becomes 2026 and so escapes the second test, while 115 passes the
        // first and becomes 2026 in the second. The bound taken from today's year in ParseDateText
        // plays no part here.
        if (year < 50) year += 2000;
        if (year < 1000) year += 1911;
        return DateOrZero(year, month, 1);
      });
}

// Brings the text into the colon form GeneralTextToTime needs: 1230 becomes 12:30:00, 123015
// becomes 12:30:15 and 9:05 becomes 9:05:00. Plain digits of any other length get no colon and are
// refused.
bool ParseTimeText(std::string_view text, TDateTime& time, bool showMessage) {
  std::string t(text);
  std::replace(t.begin(), t.end(), '-', ':');
  if (t.find(':') == std::string::npos) {
    if (t.size() == 4)
      t = JoinParts(t, {2, 2}, ':') + ":00";
    else if (t.size() == 6)
      t = JoinParts(t, {2, 2, 2}, ':');
  } else if (t.size() <= 5) {
    t += ":00";
  }
  if (GeneralTextToTime(t, time)) return true;
  time = 0;
  if (showMessage) ReportRefusal(std::string(text), " 時間錯誤 !", mtError);
  return false;
}

bool ParseDateOfDateTime(std::string_view text, TDateTime& date) {
  std::string t(text);
  char mark = ':';
  if (t.find(mark) == std::string::npos) mark = '.';
  if (t.find(mark) != std::string::npos) {
    t = Trim(t);
    const std::size_t markPos = t.find(mark);
    // The last blank before the time mark is where the date ends, so 2026/03/05 12:30 is cut to
    // 2026/03/05. A dotted date like 115.03.05 has no blank before its first point and stays
    // whole.
    const std::size_t blank = markPos == std::string::npos ? std::string::npos : t.rfind(' ', markPos);
    if (blank != std::string::npos) t.resize(blank);
  }
  return ParseDateText(t, date, false);
}

TDateTime DateTextValue(std::string_view text) {
  const std::string t = Trim(text);
  TDateTime date = 0;
  // The part before the first blank is tried first, because cleaning deletes blanks and would join
  // a time to the day. The whole text comes second, for dates typed with blanks: 115 / 03 / 05
  // fails as 115 but is read as 115/03/05.
  const std::string head = t.substr(0, t.find(' '));
  if (ParseDateText(CleanDateText(head), date, false)) return date;
  if (ParseDateText(CleanDateText(t), date, false)) return date;
  return 0;
}

// Tries the part after the first blank as the time, then the whole text without its separators, so
// 12.30 is read as 1230. In that second try only four or six characters can succeed, so each field
// needs both digits. A result of 0 means midnight or an unreadable time.
TDateTime TimeTextValue(std::string_view text) {
  const std::string t = Trim(text);
  TDateTime time = 0;
  if (const std::size_t blank = t.find(' '); blank != std::string::npos) {
    if (ParseTimeText(Trim(t.substr(blank + 1)), time, false)) return time;
  }
  std::string digits;
  for (char c : t) {
    if (c != ':' && c != '.' && c != '-' && c != ' ') digits += c;
  }
  return ParseTimeText(digits, time, false) ? time : 0;
}

// Goes from strict to lenient: slash texts in the pattern's field order, then fields by character
// position, as 20260305 with yyyymmdd needs, and last the typed-date rules with the program's own
// pattern.
TDateTime ParseDateTimeByPattern(std::string_view text, std::string_view datePattern,
                                 std::string_view timePattern) {
  TDateTime result = 0;
  if (!GeneralTextToDate(text, datePattern, result))
    result = DateTimeByPositions(text, datePattern, timePattern);
  if (result == 0) ParseDateText(text, result, false);
  return result;
}

TDateTime ParseDateAnyPattern(std::string_view text) {
  static const char* const kPatterns[] = {
      "yyyy/mm/dd", "dd/mm/yyyy", "mm/dd/yyyy",  "yyyymmdd",    "ee/mm/dd",     "dd/mm/ee",     "mm/dd/ee",
      "eemmdd",     "eee/mm/dd",  "dd/mm/eee",   "mm/dd/eee",   "eeemmdd",      "yy/mm/dd",     "dd/mm/yy",
      "mm/dd/yy",   "yymmdd",     "mmm.dd,yyyy", "dd.mmm,yyyy", "mmmm.dd,yyyy", "dd.mmmm,yyyy", "mmm.dd,yy",
      "dd.mmm,yy",  "mmmm.dd,yy", "dd.mmmm,yy",  "mmm.d,yyyy",  "d.mmm,yyyy",   "mmmm.d,yyyy",  "d.mmmm,yyyy",
      "mmm.d,yy",   "d.mmm,yy",   "mmmm.d,yy",   "d.mmmm,yy"};
  // "Mar. 15, 2026" becomes "Mar 15 2026": a separator next to a blank, and a
  // run of blanks, become one blank.
  std::string t = Trim(text);
  for (const char* separator : {",", ".", ";", ":", "/", "\\", "-", " "}) {
    const std::string after = std::string(separator) + " ";
    const std::string before = " " + std::string(separator);
    // Each replacement shortens the text by one byte, so the loop ends. The blank that remains may
    // stand where a pattern has a point or comma, since reading by position ignores characters
    // that are not fields.
    for (bool changed = true; changed;) {
      changed = false;
      for (const std::string& pair : {after, before}) {
        const std::size_t pos = Big5Find(t, pair);
        if (pos != std::string::npos) {
          t.replace(pos, pair.size(), " ");
          changed = true;
        }
      }
    }
  }
  // The window sorts out readings that are valid dates under the wrong pattern: 115/03/05 read as
  // yyyy/mm/dd lies in the year 115 and is passed over.
  const TDateTime first = EncodeDate(1950, 1, 1);
  const TDateTime last = EncodeDate(2050, 12, 31);
  TDateTime result = 0;
  // The order of the list is the priority, as the first reading inside the window wins: dd/mm/yyyy
  // stands before mm/dd/yyyy, so 05/03/2026 is 5 March.
  for (const char* pattern : kPatterns) {
    result = ParseDateTimeByPattern(t, pattern, "");
    // The time is cut off for the upper bound, so any hour of the last day still counts.
    if (result >= first && std::floor(result) <= last) return result;
  }
  // With no reading inside the window this is the outcome of the last pattern, which may be 0 or a
  // date outside the window.
  return result;
}

}  // namespace vyr
