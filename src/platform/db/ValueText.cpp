/*
 * Converts dates, times, flags and numbers to and from the plain texts of the database layer. A
 * combined date and time is cut at the blank or "T", each half is parsed on its own, and the two
 * are joined into one day count. Text that does not parse gives 0 instead of an error, so a caller
 * cannot tell it from a real zero.
 */
#include "platform/db/ValueText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/system/DateTime.h"

namespace vyr {

namespace {

// Each separator may be "-" or "/", and text after the day is ignored. "2026-12" gives 0, because
// the month must be followed by a separator.
TDateTime ParseDatePart(std::string_view text) {
  int parts[3] = {0, 0, 0};
  std::size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    auto [end, error] = std::from_chars(text.data() + pos, text.data() + text.size(), parts[i]);
    if (error != std::errc()) return 0;
    pos = static_cast<std::size_t>(end - text.data());
    if (i < 2) {
      if (pos >= text.size() || (text[pos] != '-' && text[pos] != '/')) return 0;
      ++pos;
    }
  }
  TDateTime date = 0;
  return TryEncodeDate(parts[0], parts[1], parts[2], date) ? date : 0;
}

double ParseTimePart(std::string_view text) {
  int h = 0, m = 0, s = 0, ms = 0;
  char dot = 0;
  // sscanf needs a terminating zero, which a string_view does not promise.
  const std::string copy(text);
  const int read = std::sscanf(copy.c_str(), "%d:%d:%d%c%d", &h, &m, &s, &dot, &ms);
  if (read < 2) return 0;
  if (read == 5 && dot == '.') {
    // The fraction is given in the digits written: ".25" is 250 ms.
    const std::size_t dotPos = copy.find('.');
    // The scan drops leading zeros, so the scale comes from the digits written: ".05" reads as 5
    // with two digits and is multiplied once to 50, while ".1234" is divided once to 123.
    const std::size_t digits = copy.size() - dotPos - 1;
    for (std::size_t i = digits; i < 3; ++i) ms *= 10;
    for (std::size_t i = 3; i < digits; ++i) ms /= 10;
  } else {
    ms = 0;
  }
  return EncodeTime(h, m, s, ms);
}

}  // namespace

// Fills from the right and writes no terminating zero. A value wider than width loses its leading
// digits: 12345 in width 4 leaves "2345".
char* PutDigits(char* at, unsigned value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    at[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return at + width;
}

std::string IsoDateText(TDateTime date) {
  const DateParts parts = DecodeDate(date);
  // Listings turn every date of every row into text.
  if (parts.Year >= 0 && parts.Year <= 9999 && parts.Month >= 1 && parts.Month <= 12 && parts.Day >= 1 &&
      parts.Day <= 31) {
    char text[10];
    PutDigits(text, static_cast<unsigned>(parts.Year), 4);
    text[4] = '-';
    PutDigits(text + 5, static_cast<unsigned>(parts.Month), 2);
    text[7] = '-';
    PutDigits(text + 8, static_cast<unsigned>(parts.Day), 2);
    return std::string(text, 10);
  }
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.Year, parts.Month, parts.Day);
  return text;
}

std::string IsoTimeText(TDateTime time) {
  const TimeParts parts = DecodeTime(time);
  char text[24];
  if (parts.Millisecond != 0)
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", parts.Hour, parts.Minute, parts.Second,
                  parts.Millisecond);
  else
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", parts.Hour, parts.Minute, parts.Second);
  return text;
}

std::string IsoDateTimeText(TDateTime dateTime) {
  return IsoDateText(dateTime) + " " + IsoTimeText(dateTime);
}

TDateTime ParseIsoDateTime(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // A colon in second or third place marks a time alone, as in "9:30" or "12:00:00".
  if (text.size() >= 3 && (text[2] == ':' || text[1] == ':')) return ParseTimePart(text);
  const std::size_t space = text.find_first_of(" T", 1);
  const TDateTime date = ParseDatePart(text.substr(0, space));
  if (date == 0 || space == std::string_view::npos) return date;
  const double time = ParseTimePart(text.substr(space + 1));
  // Before day 0 the fraction still counts the time of day by its size: day -2 at 06:00 is -2.25,
  // not -1.75.
  return date < 0 ? date - time : date + time;
}

bool TextIsTrue(std::string_view text) {
  if (text.empty()) return false;
  const char c = text.front();
  return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

std::string FloatText(double value) {
  if (std::isnan(value) || std::isinf(value)) return "0";
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  if (error != std::errc()) return "0";
  return std::string(text, end);
}

double ParseNumberText(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // from_chars accepts a minus sign but no plus. When it fails, value keeps its 0.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace vyr
