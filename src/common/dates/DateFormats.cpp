/*
 * Writes TDateTime values as text in layers: FormatROCDate settles the ROC forms and hands
 * patterns without such a token to FormatDateText, which has its own ROC rules and leaves the rest
 * to FormatDateTimeGeneral. FormatDateTokens stands beside them as a plain first-match
 * replacement. Patterns are Big5 text, so tokens are searched with the Big5 helpers. Numbers are
 * padded through PadIntLeft, which also cuts, so a number wider than its field loses its leading
 * digits.
 */
#include "common/dates/DateFormats.h"

#include <cmath>

#include "common/Global.h"
#include "common/text/NumberTexts.h"
#include "common/text/TextOperations.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"

namespace vyr {

// The extern declaration in the header gives these arrays external linkage; without it a const
// array would be private to this source. Indexed by month minus 1.
const char* const kLongMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
const char* const kShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

namespace {

const char* const kLongDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
const char* const kShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Looks at one byte only; the caller must rule out two-byte characters, whose second byte can
// equal a letter.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string Padded(long long n, int width) { return PadIntLeft(n, width, "0"); }

// The pattern with length bytes at pos replaced.
std::string ReplacedAt(std::string_view text, std::size_t pos, std::size_t length, std::string_view by) {
  std::string out(text);
  // std::string::replace throws for a position past the end, so the text is returned unchanged
  // instead.
  if (pos > out.size()) return out;
  return out.replace(pos, length, by);
}

// FormatROCDate of a pattern holding the token at pos: the token becomes
// "yyyy", and the four year digits written there are replaced by the ROC year.
std::string RocYearAtToken(std::string_view pattern, std::size_t pos, std::size_t tokenLength, TDateTime date,
                           const std::string& rocYear) {
  // The token's place in the pattern is reused as its place in the result, so whatever precedes it
  // must format to its own length, as mm/dd/ does. For mm/dd/eee on 2026-03-05 the text is first
  // 03/05/2026, then 03/05/115.
  std::string text = FormatDateText(ReplacedAt(pattern, pos, tokenLength, "yyyy"), date);
  return ReplacedAt(text, pos, 4, rocYear);
}

}  // namespace

std::string FormatDateTimeGeneral(std::string_view pattern, TDateTime date) {
  const DateParts day = DecodeDate(date);
  const TimeParts time = DecodeTime(date);
  std::string out;
  bool afterHour = false;
  for (std::size_t i = 0; i < pattern.size();) {
    const std::size_t size = Big5CharSize(pattern, i);
    const char c = LowerAscii(pattern[i]);
    // A two-byte character is copied whole, because its second byte may equal a token letter.
    if (size == 2 || !(c == 'y' || c == 'm' || c == 'd' || c == 'h' || c == 'n' || c == 's' || c == 'z')) {
      if (size == 1 && (pattern[i] == '"' || pattern[i] == '\'')) {
        const std::size_t close = pattern.find(pattern[i], i + 1);
        // A quote without a partner makes the rest of the pattern literal text.
        const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
        out.append(pattern.substr(i + 1, end - i - 1));
        i = end == pattern.size() ? end : end + 1;
        continue;
      }
      out.append(pattern.substr(i, size));
      i += size;
      continue;
    }
    std::size_t run = 1;
    while (i + run < pattern.size() && LowerAscii(pattern[i + run]) == c) ++run;
    i += run;
    switch (c) {
      // Padding keeps the last digits, so y and yy both give 26 for 2026; three or more y give all
      // four.
      case 'y': out += run <= 2 ? Padded(day.Year, 2) : Padded(day.Year, 4); break;
      case 'm':
        if (afterHour && run <= 2)
          out += run == 1 ? std::to_string(time.Minute) : Padded(time.Minute, 2);
        else if (run == 1)
          out += std::to_string(day.Month);
        else if (run == 2)
          out += Padded(day.Month, 2);
        else
          out += run == 3 ? kShortMonthNames[day.Month - 1] : kLongMonthNames[day.Month - 1];
        break;
      case 'd':
        if (run <= 2)
          out += run == 1 ? std::to_string(day.Day) : Padded(day.Day, 2);
        else
          out += run == 3 ? kShortDayNames[DayOfWeek(date) - 1] : kLongDayNames[DayOfWeek(date) - 1];
        break;
      case 'h': out += run == 1 ? std::to_string(time.Hour) : Padded(time.Hour, 2); break;
      case 'n': out += run == 1 ? std::to_string(time.Minute) : Padded(time.Minute, 2); break;
      case 's': out += run == 1 ? std::to_string(time.Second) : Padded(time.Second, 2); break;
      case 'z': out += run < 3 ? std::to_string(time.Millisecond) : Padded(time.Millisecond, 3); break;
      default: break;
    }
    // Literal characters leave by continue and do not reset the flag: in hh:mm the colon keeps it
    // and mm is the minute, while in hh:nn mm the n clears it and mm is the month.
    afterHour = c == 'h';
  }
  return out;
}

std::string FormatDateText(std::string_view pattern, TDateTime date) {
  if (date == 0) return {};
  const std::string lower = Big5LowerCase(pattern);
  const DateParts day = DecodeDate(date);
  const int roc = day.Year - 1911;
  if (lower == "ee/mm/dd" || lower == "eee/mm/dd")
    return std::to_string(roc) + "/" + Padded(day.Month, 2) + "/" + Padded(day.Day, 2);
  std::size_t pos = std::string::npos;
  std::size_t length = 0;
  // Longest first, since a search for ee would also hit inside eee and leave an e behind.
  for (std::size_t tokenLength : {4u, 3u, 2u}) {
    pos = Big5Find(lower, std::string(tokenLength, 'e'));
    if (pos != std::string::npos) {
      length = tokenLength;
      break;
    }
  }
  if (pos == std::string::npos) return FormatDateTimeGeneral(pattern, date);
  // The token becomes a marker that the general formatting fills with the
  // Gregorian year; the marker is then replaced by the ROC year.
  const std::string text = FormatDateTimeGeneral(ReplacedAt(pattern, pos, length, "@@yyyy"), date);
  // Tokens ahead of the marker may change length, so the year is looked up in the result. With mmm
  // ee on 2026-03-05 the text is Mar @@2026, and the six bytes from @@ on become 15.
  const std::size_t marker = Big5Find(text, "@@" + Padded(day.Year, 4));
  if (marker == std::string::npos) return text;
  const std::string rocText = length == 2 ? RightChars(std::to_string(roc), 2) : std::to_string(roc);
  return ReplacedAt(text, marker, 6, rocText);
}

std::string FormatROCDate(std::string_view pattern, TDateTime date) {
  if (date == 0) return {};
  const std::string lower = Big5LowerCase(pattern);
  const DateParts day = DecodeDate(date);
  const int roc = day.Year - 1911;
  const std::string monthDay = "/" + ZeroPad2(day.Month) + "/" + ZeroPad2(day.Day);
  // ZeroPad2 drops the hundreds: ROC 115 shows as 15, ROC 5 as 05.
  if (lower == "ee/mm/dd") return ZeroPad2(roc) + monthDay;
  if (lower == "eee/mm/dd") return (roc >= 100 ? PadIntLeft(roc, 3, "0") : ZeroPad2(roc)) + monthDay;
  if (const std::size_t pos = Big5Find(lower, "eee"); pos != std::string::npos)
    return RocYearAtToken(pattern, pos, 3, date, std::to_string(roc));
  if (const std::size_t pos = Big5Find(lower, "ee"); pos != std::string::npos)
    return RocYearAtToken(pattern, pos, 2, date, ZeroPad2(roc));
  return FormatDateText(pattern, date);
}

std::string FormatDateByPattern(std::string_view pattern, TDateTime date) {
  return FormatROCDate(pattern, date);
}

std::string DateToDisplayText(TDateTime date) { return FormatROCDate(Global.DateFormatText, date); }

std::string FormatDateTokens(std::string_view pattern, TDateTime date) {
  // ee/mm/dd gives the whole ROC year here (115/03/05), because these patterns go to
  // FormatDateText and not to FormatROCDate.
  if (pattern == "ee/mm/dd" || pattern == "yy/mm/dd" || pattern == "mm/dd/yy" || pattern == "eee/mm/dd" ||
      pattern == "yyyy/mm/dd" || pattern == "mm/dd/yyyy")
    return FormatDateText(pattern, date);
  if (date == 0) return {};
  const DateParts day = DecodeDate(date);
  std::string text(pattern);
  const auto replaceFirst = [&text](std::string_view token, long long value) {
    const std::size_t pos = Big5Find(text, token);
    if (pos == std::string::npos) return false;
    text.replace(pos, token.size(), Padded(value, static_cast<int>(token.size())));
    return true;
  };
  // The shorter token is tried only when the longer is absent. The number takes the token's width,
  // so ROC 115 is 115 for eee but 15 for ee. Inserted digits cannot match a later token.
  if (!replaceFirst("eee", day.Year - 1911)) replaceFirst("ee", day.Year - 1911);
  if (!replaceFirst("yyyy", day.Year)) replaceFirst("yy", day.Year);
  replaceFirst("mm", day.Month);
  replaceFirst("dd", day.Day);
  return text;
}

std::string ZeroPad2(long long n) { return PadIntLeft(n, 2, "0"); }

std::string ZeroPad4(long long n) { return PadIntLeft(n, 4, "0"); }

std::string PadIntLeft(long long n, int width, std::string_view fill) {
  if (width <= 0) return {};
  // With width copies of the fill in front there is always enough to cut: 7 at width 3 is 0007,
  // then 007; 1234 at width 2 is 001234, then 34.
  return RightChars(std::string(width, fill.empty() ? ' ' : fill.front()) + std::to_string(n), width);
}

std::string PadFloatLeft(int width, std::string_view fill, double number) {
  if (width <= 0) return {};
  return RightChars(std::string(width, fill.empty() ? ' ' : fill.front()) + GeneralFloatText(number), width);
}

std::string FitToWidth(std::string_view text, int width) {
  // Returned early because the casts below would turn a negative width into a huge size.
  if (width <= 0) return {};
  std::string out(text.substr(0, static_cast<std::size_t>(width)));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

std::string TextBeforePoint(std::string_view text) { return std::string(text.substr(0, text.find('.'))); }

}  // namespace vyr
