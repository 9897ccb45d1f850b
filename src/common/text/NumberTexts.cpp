/*
 * Turns numbers into texts by way of digit strings, and reads typed texts back with strict checks.
 * Money texts scale the number to whole units, round those with RoundHalfAway and let
 * MoneyFromDigits place the separators and the point, so no binary fraction reaches the output.
 * The plain and general texts share Decompose, which expects a finite number other than 0; their
 * callers send the rest to NonFiniteOrZeroText. The readers leave their output value untouched
 * when they return false, and the fitting functions work on finished texts only.
 */
#include "common/text/NumberTexts.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "common/text/TextOperations.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// The digits of an integer grouped by thousands with ",".
std::string GroupThousands(std::string_view digits) {
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where the digits still to come are a multiple of three: "1234567" gets one
    // before index 1 and one before index 4.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// "-" (when negative), the grouped whole digits, and the decimals after a point.
std::string MoneyFromDigits(bool negative, std::string digits, int decimals) {
  // Pads with zeros so that at least one whole digit is left: "5" with 2 decimals becomes "005"
  // and is written 0.05.
  if (static_cast<int>(digits.size()) <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
  const std::size_t whole = digits.size() - decimals;
  std::string out = negative ? "-" : "";
  out += GroupThousands(std::string_view(digits).substr(0, whole));
  if (decimals > 0) out += "." + digits.substr(whole);
  return out;
}

// An empty text counts as all zeros; TextToFloatOrDefault relies on this for long texts that end
// in a point.
bool IsAllZeroDigits(std::string_view digits) {
  return digits.find_first_not_of('0') == std::string_view::npos;
}

// A number as its 15 significant digits (trailing zeros dropped) and the
// decimal exponent of the first one.
struct DecimalDigits {
  bool Negative = false;
  std::string Digits;
  int Exponent = 0;
};

// "%.14e" gives one digit before the point and 14 after it. 1234.5 prints as 1.23450000000000e+03,
// which leaves Digits "12345" and Exponent 3.
DecimalDigits Decompose(double x) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.14e", x);
  std::string_view text(buffer);
  DecimalDigits d;
  d.Negative = text.front() == '-';
  if (d.Negative) text.remove_prefix(1);
  const std::size_t e = text.find('e');
  for (char c : text.substr(0, e)) {
    if (IsDigitChar(c)) d.Digits += c;
  }
  while (d.Digits.size() > 1 && d.Digits.back() == '0') d.Digits.pop_back();
  d.Exponent = TextToIntDef(text.substr(e + 1), 0);
  return d;
}

// The digits written without exponent.
std::string PlainDecimal(DecimalDigits d) {
  std::string out = d.Negative ? "-" : "";
  // Below 1 the exponent tells how many zeros follow the point: 0.00015 has Digits "15" and
  // Exponent -4, so three zeros come first.
  if (d.Exponent < 0) return out + "0." + std::string(-d.Exponent - 1, '0') + d.Digits;
  const std::size_t whole = static_cast<std::size_t>(d.Exponent) + 1;
  // Zeros dropped by Decompose come back when they belong to the whole part: 1500 arrives as "15"
  // with Exponent 3 and needs four digits.
  if (d.Digits.size() < whole) d.Digits.append(whole - d.Digits.size(), '0');
  out += d.Digits.substr(0, whole);
  if (d.Digits.size() > whole) out += "." + d.Digits.substr(whole);
  return out;
}

std::string NonFiniteOrZeroText(double x) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
  return "0";
}

}  // namespace

// The sign is read by hand because from_chars takes no "+", and the digits go into an unsigned
// magnitude so that the lowest 64-bit value can be read too. A trailing blank, a second sign or an
// overflow returns false.
bool TryTextToInt(std::string_view text, std::int64_t& value) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  if (pos == text.size()) return false;
  std::uint64_t magnitude = 0;
  const char* first = text.data() + pos;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, magnitude);
  if (error != std::errc() || end != last) return false;
  // The negative range reaches one further than the positive one, hence the extra 1.
  const std::uint64_t limit =
      static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
  if (magnitude > limit) return false;
  // Negating in unsigned arithmetic avoids the signed overflow that the lowest value would cause.
  value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  return true;
}

// A number that is readable but outside the range of int gives the fallback as well.
int TextToIntDef(std::string_view text, int fallback) {
  std::int64_t value = 0;
  if (!TryTextToInt(text, value) || value < std::numeric_limits<int>::min() ||
      value > std::numeric_limits<int>::max())
    return fallback;
  return static_cast<int>(value);
}

// Blanks around the number are trimmed first. The scan then checks the form by hand: at least one
// digit before or after the point (".5" and "5." both pass) and at least one digit after an "e". A
// number beyond the range of double fails in from_chars.
bool TryTextToFloat(std::string_view text, double& value) {
  const std::string t = Trim(text);
  std::size_t pos = 0;
  bool negative = false;
  if (pos < t.size() && (t[pos] == '+' || t[pos] == '-')) negative = t[pos++] == '-';
  // Only plain decimal forms: from_chars alone would also take "inf" and "nan".
  std::size_t digits = 0;
  std::size_t scan = pos;
  while (scan < t.size() && IsDigitChar(t[scan])) ++scan, ++digits;
  if (scan < t.size() && t[scan] == '.') {
    ++scan;
    while (scan < t.size() && IsDigitChar(t[scan])) ++scan, ++digits;
  }
  if (digits == 0) return false;
  if (scan < t.size() && (t[scan] == 'e' || t[scan] == 'E')) {
    ++scan;
    if (scan < t.size() && (t[scan] == '+' || t[scan] == '-')) ++scan;
    const std::size_t exponentStart = scan;
    while (scan < t.size() && IsDigitChar(t[scan])) ++scan;
    if (scan == exponentStart) return false;
  }
  if (scan != t.size()) return false;
  double magnitude = 0;
  const auto [end, error] = std::from_chars(t.data() + pos, t.data() + t.size(), magnitude);
  if (error != std::errc() || end != t.data() + t.size()) return false;
  value = negative ? -magnitude : magnitude;
  return true;
}

// The slightly larger half catches products such as 1.005 * 100, which is stored as
// 100.49999999999999: adding 0.5000001 passes 101, while a plain 0.5 could stay below it.
std::int64_t RoundHalfAway(double x) {
  constexpr long double kHalf = 0.5000001L;
  const long double shifted =
      x >= 0 ? static_cast<long double>(x) + kHalf : static_cast<long double>(x) - kHalf;
  // Just under the 64-bit limit of about 9.22e18; from here on the result is pinned to the highest
  // or lowest value, since the cast would be undefined.
  constexpr long double kLimit = 9.2e18L;
  if (shifted >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (shifted <= -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(shifted);  // truncates toward zero
}

std::string GeneralFloatText(double x) {
  if (!std::isfinite(x) || x == 0) return NonFiniteOrZeroText(x);
  const DecimalDigits d = Decompose(x);
  // The plain form covers exponents -5 to 14. Outside it 0.0000015 becomes 1.5E-6, and 10^15
  // becomes 1E15 without a point.
  if (d.Exponent >= -5 && d.Exponent < 15) return PlainDecimal(d);
  std::string out = d.Negative ? "-" : "";
  out += d.Digits.substr(0, 1);
  if (d.Digits.size() > 1) out += "." + d.Digits.substr(1);
  return out + "E" + std::to_string(d.Exponent);
}

std::string FloatToPlainText(double x) {
  std::string text = !std::isfinite(x) || x == 0 ? NonFiniteOrZeroText(x) : PlainDecimal(Decompose(x));
  const std::size_t point = text.find('.');
  if (point != std::string::npos) {
    // Keeps the point and ten digits after it.
    if (text.size() - point - 1 > 10) text.resize(point + 11);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  // Cutting can leave nothing but the sign: -0.00000000001 is reduced to "-0".
  if (text == "-0") text = "0";
  return text;
}

// With 2 decimals, 1234.565 is scaled to 123456.5, rounded to 123457 units and written 1,234.57.
// The sign comes from the rounded units, so -0.001 gives 0.00 without a minus.
std::string MoneyText(int decimals, double x) {
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(x)) return GeneralFloatText(x);
  if (decimals <= 15) {
    const long double scaled = static_cast<long double>(x) * std::pow(10.0L, decimals);
    // Stays below the limit at which RoundHalfAway pins its result; larger numbers take the path
    // through snprintf.
    if (std::fabs(scaled) < 9e18L) {
      const std::int64_t units = RoundHalfAway(static_cast<double>(scaled));
      const std::uint64_t magnitude =
          units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
      return MoneyFromDigits(units < 0, std::to_string(magnitude), decimals);
    }
  }
  // Beyond what the rounding constant can serve: the C library's rounding.
  std::string digits(static_cast<std::size_t>(decimals) + 400, '\0');
  const int length = std::snprintf(digits.data(), digits.size(), "%.*f", decimals, std::fabs(x));
  digits.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  std::erase(digits, '.');
  // As on the path above, a number rounded to nothing carries no minus.
  return MoneyFromDigits(x < 0 && !IsAllZeroDigits(digits), digits, decimals);
}

std::string IntMoneyText(std::int64_t x, int decimals) {
  if (decimals < 0) decimals = 0;
  const std::uint64_t magnitude = x < 0 ? 0 - static_cast<std::uint64_t>(x) : static_cast<std::uint64_t>(x);
  // The decimals are only zeros appended to the digits: 1234 with 2 decimals passes "123400" and
  // gives 1,234.00.
  return MoneyFromDigits(x < 0, std::to_string(magnitude) + std::string(decimals, '0'), decimals);
}

// A "%" before any other character, or at the end of the format, is copied as it stands.
std::string FormatRounded(std::string_view format, double x, int moneyDecimals) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 'm' || format[i + 1] == 'M')) {
      out += MoneyText(moneyDecimals, x);
      ++i;
    } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

// "1,234" in width 4 becomes "1234", in width 3 "nil". The mark itself is three bytes, so in a
// narrower width the result is longer than asked.
std::string FitNumberText(std::string_view text, int width) {
  if (static_cast<int>(text.size()) <= width) return std::string(text);
  const std::string bare = Trim(RemoveAllOf(text, ","));
  if (static_cast<int>(bare.size()) <= width) return bare;
  return "nil";
}

std::string RightAlignNumberText(std::string_view text, int width) {
  std::string fitted = FitNumberText(text, width);
  if (static_cast<int>(fitted.size()) < width) fitted.insert(0, width - fitted.size(), ' ');
  return RightChars(fitted, width);
}

std::string IntMoneyTextRight(std::int64_t x, int width) {
  return RightAlignNumberText(IntMoneyText(x, 0), width);
}

std::string MoneyTextRight(int width, int decimals, double x) {
  return RightAlignNumberText(MoneyText(decimals, x), width);
}

// Zeros are blanked in place and Trim takes them off, so "007.50" gives 7.5 and "0.50" gives .5.
// Without a point the trailing zeros stay: "100" is unchanged.
std::string StripNumberZeros(std::string_view text) {
  std::string s(text);
  for (std::size_t i = 0; i < s.size() && s[i] == '0'; ++i) s[i] = ' ';
  if (s.find('.') != std::string::npos) {
    for (std::size_t i = s.size(); i > 0; --i) {
      char& c = s[i - 1];
      if (c == '0') {
        c = ' ';
      } else {
        // Reached when only zeros stood after the point, as in "3.00"; the first other character
        // ends the loop.
        if (c == '.') c = ' ';
        break;
      }
    }
  }
  return Trim(s);
}

// The two short whole-number forms fall back to the truncated default, the other forms to the
// default itself: with 2.5, "abc" gives 2 but "1.5x" gives 2.5. An empty text also gives the full
// default.
double TextToFloatOrDefault(std::string_view text, double fallback) {
  const std::string t = Trim(text);
  if (t.empty()) return fallback;
  const double wholeFallback = std::trunc(fallback);
  std::int64_t whole = 0;
  const std::size_t point = t.find('.');
  if (point == std::string::npos && t.size() <= 9)
    return TryTextToInt(t, whole) ? static_cast<double>(whole) : wholeFallback;
  if (point == t.size() - 1 && t.size() <= 9)
    return TryTextToInt(t.substr(0, point), whole) ? static_cast<double>(whole) : wholeFallback;
  double value = 0;
  // A fraction of zeros only, as in "12.00", is read as the integer before the point; more than
  // nine characters there go through the float reader.
  if (point != std::string::npos && IsAllZeroDigits(std::string_view(t).substr(point + 1))) {
    const std::string before = t.substr(0, point);
    if (before.size() > 9) return TryTextToFloat(before, value) ? value : fallback;
    return TryTextToInt(before, whole) ? static_cast<double>(whole) : fallback;
  }
  return TryTextToFloat(t, value) ? value : fallback;
}

}  // namespace vyr
