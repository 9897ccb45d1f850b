/*
 * Builds a text from a print pattern and a list of typed arguments. TryFormatText copies plain
 * characters and parses each place, using ReadDigits for width and precision; FormatPlace then
 * turns the next argument into text, which is padded to the width. A failure at any place ends the
 * whole call.
 */
#include "common/text/FormatText.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

#include "common/text/NumberTexts.h"

namespace vyr {
namespace {

std::string WithoutSeparators(std::string text) {
  std::string out;
  for (char c : text)
    if (c != ',') out += c;
  return out;
}

// The type letter may be in either case. An argument of another kind is refused, not converted, so
// a whole number for f must be passed as a double.
bool FormatPlace(char type, int precision, const FormatArg& arg, std::string& text) {
  switch (std::tolower(static_cast<unsigned char>(type))) {
    case 'd':
    case 'u': {
      const auto* n = std::get_if<std::int64_t>(&arg);
      if (n == nullptr) return false;
      std::int64_t value = *n;
      // u shows a negative whole number as its 32-bit unsigned pattern.
      if (type == 'u' || type == 'U') value = static_cast<std::uint32_t>(value);
      const bool negative = value < 0;
      // Negated as an unsigned number, because the smallest 64-bit value has no positive signed
      // counterpart.
      std::string digits = std::to_string(negative ? -static_cast<unsigned long long>(value) : value);
      // For whole numbers the precision is the least number of digits, the sign not counted: -7
      // with precision 4 gives -0007.
      if (precision > static_cast<int>(digits.size())) digits.insert(0, precision - digits.size(), '0');
      text = negative ? "-" + digits : digits;
      return true;
    }
    case 'f':
    case 'n':
    case 'm':
    case 'g': {
      const auto* x = std::get_if<double>(&arg);
      if (x == nullptr) return false;
      const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(type)));
      if (lower == 'g') {
        if (precision < 0) {
          text = GeneralFloatText(*x);
        } else {
          char buffer[400];  // the longest %G of a double is 311 bytes
          std::snprintf(buffer, sizeof buffer, "%.*G", precision > 0 ? precision : 1, *x);
          text = buffer;
        }
        return true;
      }
      // Two decimals when the pattern names none, and 18 at most.
      const int decimals = precision < 0 ? 2 : (precision > 18 ? 18 : precision);
      // The money type writes no currency sign: the patterns carry the
      // currency of the value as its leading or trailing text.
      text = lower == 'f' ? WithoutSeparators(MoneyText(decimals, *x)) : MoneyText(decimals, *x);
      return true;
    }
    case 's': {
      const auto* s = std::get_if<std::string>(&arg);
      if (s == nullptr) return false;
      // For texts the precision is the greatest length in bytes: "abcdef" with 3 gives "abc".
      text = precision >= 0 && precision < static_cast<int>(s->size()) ? s->substr(0, precision) : *s;
      return true;
    }
    default: return false;
  }
}

// Returns -1 when there is no digit and -2 for a number above 10000, a limit that also keeps value
// from overflowing. Otherwise i is left on the first character after the digits.
int ReadDigits(std::string_view format, std::size_t& i) {
  int value = -1;
  while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) {
    value = (value < 0 ? 0 : value * 10) + (format[i] - '0');
    if (value > 10000) return -2;
    ++i;
  }
  return value;
}

}  // namespace

bool TryFormatText(std::string_view format, const std::vector<FormatArg>& args, std::string& out) {
  std::string result;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      result += format[i];
      continue;
    }
    ++i;
    if (i < format.size() && format[i] == '%') {
      result += '%';
      continue;
    }
    bool left = false;
    if (i < format.size() && format[i] == '-') {
      left = true;
      ++i;
    }
    const int width = ReadDigits(format, i);
    int precision = -1;
    if (i < format.size() && format[i] == '.') {
      ++i;
      precision = ReadDigits(format, i);
      // A point without digits means precision 0, not the default of the type.
      if (precision == -1) precision = 0;
    }
    if (width == -2 || precision == -2 || i >= format.size() || next >= args.size()) return false;
    std::string text;
    if (!FormatPlace(format[i], precision, args[next++], text)) return false;
    // The width only fills up and never cuts. A leading zero is read as part of the width, so
    // "%05d" with 42 gives three blanks and 42.
    if (width > static_cast<int>(text.size())) {
      const std::string blanks(width - text.size(), ' ');
      text = left ? text + blanks : blanks + text;
    }
    result += text;
  }
  // Assigned only after every place has succeeded, which keeps out unchanged on failure.
  out = result;
  return true;
}

}  // namespace vyr
