/*
 * Turns report values into printed text. FormatReportValue chooses by kind: a number with a mask
 * goes to FormatNumberMask, which splits the mask into sections, picks one by sign, parses it into
 * a NumberPattern and applies that; a date goes to FormatDateMask, which replaces runs of letters.
 * ReportValueAsNumber goes the other way and reads a number back from a value. Nothing is kept
 * between calls.
 */
#include "platform/report/DisplayMask.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/system/DateTime.h"

namespace vyr {
namespace {

// Splits at ";" outside quotes.
std::vector<std::string_view> MaskSections(std::string_view mask) {
  // The sections are views into mask and still contain their quotes. There is at least one: an
  // empty mask gives one empty section.
  std::vector<std::string_view> sections;
  char quote = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    const char c = mask[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      sections.push_back(mask.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(mask.substr(start));
  return sections;
}

// A parsed section. For example "#,##0.0#" gives Thousands, MinInteger 1, MinDecimals 1 and
// MaxDecimals 2, with Prefix and Suffix empty.
struct NumberPattern {
  std::string Prefix;
  std::string Suffix;
  bool HasDigits = false;
  bool Thousands = false;
  int MinInteger = 0;
  int MinDecimals = 0;
  int MaxDecimals = 0;
};

// Other characters go to Prefix before the first digit place and to Suffix after it, so "(0.0)"
// yields "(" and ")". The first unquoted one after the digits ends the number: in "0-0" the Suffix
// is "-0".
NumberPattern ParseNumberPattern(std::string_view section) {
  NumberPattern pattern;
  bool afterPoint = false;
  bool digitsEnded = false;
  char quote = 0;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (quote) {
      // Quoted text does not set digitsEnded, so digit places after it still belong to the number.
      if (c == quote) {
        quote = 0;
      } else {
        (pattern.HasDigits ? pattern.Suffix : pattern.Prefix) += c;
      }
      continue;
    }
    const bool placeholder = c == '#' || c == '0';
    const bool inNumber = placeholder || ((c == ',' || c == '.') && !digitsEnded);
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (inNumber && !(pattern.HasDigits && digitsEnded)) {
      if (placeholder) pattern.HasDigits = true;
      if (c == '.') {
        afterPoint = true;
      } else if (c == ',') {
        pattern.Thousands = true;
      } else if (afterPoint) {
        ++pattern.MaxDecimals;
        // A "0" makes the places before it fixed too: "0.0#0" has three decimals that always
        // print.
        if (c == '0') pattern.MinDecimals = pattern.MaxDecimals;
      } else if (c == '0') {
        ++pattern.MinInteger;
      }
    } else {
      if (pattern.HasDigits) digitsEnded = true;
      (pattern.HasDigits ? pattern.Suffix : pattern.Prefix) += c;
    }
  }
  return pattern;
}

// Expects bare digits without sign or point. A comma goes in where the digits left are a multiple
// of three: "1234567" gets one with 6 left and one with 3 left, giving "1,234,567".
std::string MaskGroupThousands(const std::string& digits) {
  std::string grouped;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string ApplyNumberPattern(double magnitude, bool negative, const NumberPattern& pattern) {
  // The largest double has 309 digits before the point, which leaves room for 89 decimals;
  // snprintf cuts off anything longer.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", pattern.MaxDecimals, magnitude);
  std::string text = buffer;
  std::string integer = text;
  std::string fraction;
  if (const std::size_t point = text.find('.'); point != std::string::npos) {
    integer = text.substr(0, point);
    fraction = text.substr(point + 1);
  }
  // Rounding to MaxDecimals came first; now optional zeros go. With "0.##", 2.5 is "2.50" and
  // becomes "2.5", while 3 loses its whole fraction and with it the point.
  while (static_cast<int>(fraction.size()) > pattern.MinDecimals && fraction.back() == '0')
    fraction.pop_back();
  // A lone zero is dropped and comes back only through MinInteger: 0.5 prints ".5" with "#.0" but
  // "0.5" with "0.0".
  if (integer == "0") integer.clear();
  if (static_cast<int>(integer.size()) < pattern.MinInteger)
    integer.insert(0, static_cast<std::size_t>(pattern.MinInteger) - integer.size(), '0');
  if (pattern.Thousands) integer = MaskGroupThousands(integer);
  // Tested on the rounded digits, so that -0.004 with "0.00" prints "0.00" without a minus. The
  // minus goes ahead of Prefix: -5 with "$0" is "-$5".
  const bool isZero = integer.find_first_not_of("0,") == std::string::npos &&
                      fraction.find_first_not_of('0') == std::string::npos;
  std::string result = (negative && !isZero) ? "-" : "";
  result += pattern.Prefix + integer;
  if (!fraction.empty()) result += "." + fraction;
  return result + pattern.Suffix;
}

std::string MaskTwoDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

}  // namespace

std::string FormatNumberMask(double value, std::string_view mask) {
  const std::vector<std::string_view> sections = MaskSections(mask);
  std::string_view section = sections[0];
  bool signInSection = false;
  // An empty or absent section falls back to the first. The negative section brings its own sign,
  // so -1.5 with "0.0;(0.0)" prints "(1.5)" and no minus is added.
  if (value < 0 && sections.size() >= 2 && !sections[1].empty()) {
    section = sections[1];
    signInSection = true;
  } else if (value == 0 && sections.size() >= 3 && !sections[2].empty()) {
    section = sections[2];
  }
  const NumberPattern pattern = ParseNumberPattern(section);
  // A section of plain text replaces the number: 0 with "0.0;(0.0);-" prints "-".
  if (!pattern.HasDigits) return pattern.Prefix;
  return ApplyNumberPattern(std::fabs(value), value < 0 && !signInSection, pattern);
}

std::string FormatDateMask(TDateTime date, std::string_view mask) {
  const DateParts day = DecodeDate(date);
  const TimeParts time = DecodeTime(date);
  std::string out;
  std::size_t i = 0;
  // Counts how often the letter repeats from position i in either case; letter must be lower case.
  auto runOf = [&](char letter) {
    std::size_t n = 0;
    while (i + n < mask.size() && std::tolower(static_cast<unsigned char>(mask[i + n])) == letter) ++n;
    return n;
  };
  while (i < mask.size()) {
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(mask[i])));
    const std::size_t n =
        (letter == 'y' || letter == 'm' || letter == 'd' || letter == 'h' || letter == 'n' || letter == 's')
            ? runOf(letter)
            : 0;
    // Anything but a mask letter is copied as it stands, quotes included.
    if (n == 0) {
      out += mask[i++];
      continue;
    }
    // Minutes are "n" because "m" is always the month. Three or more "y" give the full year, fewer
    // its last two digits: 2024 with "yy" prints "24".
    switch (letter) {
      case 'y': out += n >= 3 ? std::to_string(day.Year) : MaskTwoDigits(day.Year % 100); break;
      case 'm': out += n >= 2 ? MaskTwoDigits(day.Month) : std::to_string(day.Month); break;
      case 'd': out += n >= 2 ? MaskTwoDigits(day.Day) : std::to_string(day.Day); break;
      case 'h': out += n >= 2 ? MaskTwoDigits(time.Hour) : std::to_string(time.Hour); break;
      case 'n': out += n >= 2 ? MaskTwoDigits(time.Minute) : std::to_string(time.Minute); break;
      default: out += n >= 2 ? MaskTwoDigits(time.Second) : std::to_string(time.Second); break;
    }
    i += n;
  }
  return out;
}

std::string FormatReportValue(const ReportValue& value, std::string_view mask) {
  switch (value.Kind) {
    case ReportValue::Type::Text: return value.Text;
    case ReportValue::Type::Date:
      // A day count of 0 is treated as no date and prints nothing.
      if (value.Number == 0) return {};
      return FormatDateMask(value.Number, mask.empty() ? kDefaultDateMask : mask);
    case ReportValue::Type::Number: {
      if (!mask.empty()) return FormatNumberMask(value.Number, mask);
      char buffer[64];
      // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 prints "0.3"; from 1e15 on
      // the text has an exponent.
      std::snprintf(buffer, sizeof buffer, "%.15g", value.Number);
      return buffer;
    }
    case ReportValue::Type::Null: break;
  }
  return {};
}

// Writes number only when it returns true. Commas and spaces are taken out of a text first, so
// "1,234.50" gives 1234.5; a text with nothing else in it is no number.
bool ReportValueAsNumber(const ReportValue& value, double& number) {
  if (value.Kind == ReportValue::Type::Number || value.Kind == ReportValue::Type::Date) {
    number = value.Number;
    return true;
  }
  if (value.Kind != ReportValue::Type::Text) return false;
  std::string digits;
  for (char c : value.Text)
    if (c != ',' && c != ' ') digits += c;
  if (digits.empty()) return false;
  char* end = nullptr;
  const double parsed = std::strtod(digits.c_str(), &end);
  // The whole text must be used up: "12kg" stops at "k" and fails.
  if (end == nullptr || *end != '\0') return false;
  number = parsed;
  return true;
}

}  // namespace vyr
