/*
 * Splits typed quantities into prefix, number and suffix, and writes values back as text in a
 * given width. Both directions ask IsDozenUnit whether the dozen notation applies; there the
 * hundredths of the stored number are pieces, not decimals, so such a value must not be treated as
 * an ordinary fraction. The variants without a switch parameter read Global.UseDOZ at the time of
 * the call. Number formatting and fitting come from the number texts, including the mark "nil",
 * which the writer recognises by its text.
 */
#include "common/text/QuantityTexts.h"

#include <cmath>

#include "common/Global.h"
#include "common/text/NumberTexts.h"
#include "common/text/TextOperations.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

bool IsQuantityDigit(char c) { return c >= '0' && c <= '9'; }
// Signs are not part of a number: "-5" splits into the prefix "-" and the number 5.
bool IsNumberChar(char c) { return IsQuantityDigit(c) || c == ',' || c == '.'; }
bool IsSuffixLeadChar(char c) { return IsQuantityDigit(c) || c == ',' || c == '-' || c == '.' || c == '/'; }

// Without the dozen switch a suffix loses the digits and signs it starts with
// ("-5 KGS" after "10"); a suffix made only of them stays as it is.
std::string StripSuffixLead(const std::string& suffix) {
  std::size_t i = 0;
  while (i < suffix.size() && IsSuffixLeadChar(suffix[i])) ++i;
  return i == suffix.size() ? suffix : suffix.substr(i);
}

// Only pads; a longer text comes back whole.
std::string PadLeft(const std::string& text, int width) {
  if (static_cast<int>(text.size()) >= width) return text;
  return std::string(width - text.size(), ' ') + text;
}

// Decimal code 191: import taxes to three decimals after the master form's
// FI12 switch.
double RoundToThousandths(double value, char rounding) {
  const double magnitude = std::fabs(value) * 1000.0;
  const double whole = std::floor(magnitude);
  const double rest = magnitude - whole;
  // With 'd' the value keeps its further decimals and the later MoneyText rounds it. With 'n' any
  // real remainder goes up, 1.2341 giving 1.235; otherwise the rest is cut, giving 1.234, unless
  // it is within a thousandth of the next step.
  double thousandths = magnitude;
  if (rounding == 'n')
    thousandths = rest > 1e-9 ? whole + 1 : whole;
  else if (rounding != 'd')
    thousandths = rest >= 0.999 ? whole + 1 : whole;
  const double result = thousandths / 1000.0;
  return value < 0 ? -result : result;
}

// Code 108: the decimals the value has, at most 10, without the noise of a
// binary fraction (a trailing ...0001 or a run of 9s).
int FloatingDecimals(double value) {
  const std::string plain = FloatToPlainText(value);
  const std::size_t point = plain.find('.');
  std::string digits = point == std::string::npos ? "" : plain.substr(point + 1);
  // 2.300000001 has the decimals "300000001"; without the last 1 and the zeros before it, one
  // decimal is left.
  if (digits.size() > 8 && digits.ends_with("0001")) {
    digits.pop_back();
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
  }
  // 0.2999999 keeps only the "2", so one decimal, and MoneyText then rounds the value to 0.3.
  // Decimals that are all 9s leave none, and 1.9999999 is written 2.
  if (digits.size() > 6 && digits.ends_with("99")) {
    const std::size_t last = digits.find_last_not_of('9');
    digits.resize(last == std::string::npos ? 0 : last + 1);
  }
  return static_cast<int>(digits.size());
}

std::string DecimalCodeText(int code, double value) {
  if (code <= -1) return FloatToPlainText(value);
  if (code <= 99) return MoneyText(code, value);
  const bool belowOne = value > 0 && value < 1;
  switch (code) {
    case 101: return MoneyText(0, value) + ".";
    case 102: return MoneyText(0, value) + ".0";
    case 103: return MoneyText(0, value) + ".00";
    case 104: return MoneyText(0, value != std::trunc(value) ? std::ceil(value) : value);
    case 105: {
      // Rounded to cents before the cut, so 1.99 gives 1 but 1.999 gives 2.
      const std::string text = MoneyText(2, value);
      return text.substr(0, text.find('.'));
    }
    // A value between 0 and 1 counts as 1 here and in code 107, where rounding 0.2 would show 0.
    case 106: return (belowOne ? "1" : MoneyText(0, value)) + ".";
    case 107: return belowOne ? "1" : MoneyText(0, value);
    case 108: return MoneyText(FloatingDecimals(value), value);
    case 191: return MoneyText(3, RoundToThousandths(value, Global.FI12RoundingLetter));
    default: return MoneyText(0, std::trunc(value));
  }
}

std::string DozenQuantityText(double value) {
  const double whole = std::trunc(value);
  const std::string dozens = MoneyText(0, whole);
  // For 10.05 this is 1005 - 1000 = 5 pieces, written 10-5/12. Rounding the hundredths keeps a
  // piece that the binary fraction would lose.
  const std::int64_t pieces = RoundHalfAway(value * 100) - static_cast<std::int64_t>(whole) * 100;
  // With no full dozen the pieces stand alone, so 0.05 gives 5/12 and 0 gives 0/12.
  if (dozens == "0") return std::to_string(pieces) + "/12";
  if (pieces > 0) return dozens + "-" + std::to_string(pieces) + "/12";
  return dozens;
}

}  // namespace

bool IsDozenUnit(std::string_view unit, int* position, bool useDoz) {
  // Cleared first, so position is 0 whenever no named unit is found, whatever the result.
  if (position) *position = 0;
  if (!useDoz) return false;
  static const char* const kDozenUnits[] = {"DOZ", "DZN", "DOZSET", "DST", "DZ", "DZSET"};
  const std::string upper = Big5UpperCase(unit);
  for (const char* dozenUnit : kDozenUnits) {
    const int pos = PosDBCS(dozenUnit, upper);
    if (pos > 0) {
      if (position) *position = pos;
      return true;
    }
  }
  // Six bytes are enough for the longest two-digit form, "-11/12".
  return !unit.empty() && unit.front() == '-' && unit.size() <= 6 && unit.find('/') != std::string_view::npos;
}

bool IsDozenUnit(std::string_view unit, int* position) { return IsDozenUnit(unit, position, Global.UseDOZ); }

// "10-5/12 DOZ" is read as the number 10 and the suffix "-5/12 DOZ"; the pieces then move into the
// number, leaving 10.05 and "DOZ". The result says whether digits before the suffix were read, so
// the pieces-only form "5/12 DOZ" returns false although number becomes 0.05.
bool SplitNumberTextEx(std::string_view text, std::string& prefix, double& number, std::string& suffix,
                       bool keepCase, bool useDoz, bool trim) {
  prefix.clear();
  suffix.clear();
  number = 0;
  const std::string t = Trim(text);
  std::size_t start = 0;
  // Moves by whole Big5 characters; only a one-byte character can start the number.
  while (start < t.size() && !(Big5CharSize(t, start) == 1 && IsNumberChar(t[start])))
    start += Big5CharSize(t, start);
  if (start >= t.size()) {
    prefix = t;
    return false;
  }
  prefix = t.substr(0, start);

  std::size_t end = start;
  bool piecesOnly = false;
  bool keepSuffixLead = false;
  std::string numberText;
  while (end < t.size() && IsNumberChar(t[end]) && !(t[end] == '.' && t[start] == '.' && end > start)) ++end;
  numberText = t.substr(start, end - start);
  if (end < t.size()) {
    const bool slash = t[end] == '/';
    const bool digitFollows = end + 1 < t.size() && IsQuantityDigit(t[end + 1]);
    if (slash && digitFollows && useDoz) {
      // The pieces-only form 5/12: the whole of it is the pieces suffix.
      suffix = "-" + t.substr(start);
      numberText.clear();
      piecesOnly = true;
    } else {
      suffix = t.substr(end);
      // A slash followed by no digit, as in "10/PCS", belongs to the unit and must survive
      // StripSuffixLead.
      keepSuffixLead = slash && !digitFollows;
    }
  }

  if (!keepCase) suffix = Big5UpperCase(suffix);
  if (trim) suffix = Trim(suffix);
  if (!useDoz && !keepSuffixLead) suffix = StripSuffixLead(suffix);

  // Thousands separators go first because TryTextToFloat rejects them; a text with two points
  // fails and leaves 0.
  const bool read = !numberText.empty() && TryTextToFloat(RemoveAllOf(numberText, ","), number);
  if (!read) number = 0;

  int unitPos = 0;
  if ((number > 0 || piecesOnly) && IsDozenUnit(suffix, &unitPos, useDoz)) {
    // Takes what stands before the unit, then only the part between the dash and the slash: "-5/12
    // " gives 5.
    std::string pieces = unitPos > 0 ? suffix.substr(0, unitPos - 1) : suffix;
    pieces = pieces.substr(0, pieces.find('/'));
    const std::size_t dash = pieces.find('-');
    if (dash != std::string::npos) pieces = pieces.substr(dash + 1);
    int p = TextToIntDef(Trim(pieces), 0);
    if (p > 0) {
      // Twelve pieces or more carry over as dozens: 17 pieces add 1 and then 0.05.
      number += p / 12;
      p %= 12;
      number += p / 100.0;
    }
    // A bare pieces suffix names no unit: nothing of it stays.
    suffix = unitPos > 0 ? suffix.substr(unitPos - 1) : std::string();
  }
  prefix = Trim(prefix);
  return read;
}

bool SplitNumberText(std::string_view text, std::string& prefix, double& number, std::string& suffix,
                     bool keepCase, bool trim) {
  return SplitNumberTextEx(text, prefix, number, suffix, keepCase, Global.UseDOZ, trim);
}

// The steps depend on their order: separators go before the text is measured, and the prefix is
// added only once the number fits beside it. "US$" with 1,234.50 in width 10 leaves 7 bytes, so
// the result is US$1234.50; in width 8 it is "nil" without the prefix.
std::string QuantityToText(std::string_view prefix, std::string_view unit, int decimalCode, double value,
                           int width, bool useDoz, std::string_view mode) {
  std::string text =
      IsDozenUnit(unit, nullptr, useDoz) ? DozenQuantityText(value) : DecimalCodeText(decimalCode, value);
  if (mode == "m" || mode == "M") DeleteAllOf(text, ",");
  // Width -1 returns the number alone, without the prefix.
  if (width == -1) return text;

  const int prefixSize = static_cast<int>(prefix.size());
  if (prefixSize + static_cast<int>(text.size()) > width) text = FitNumberText(text, width - prefixSize);
  std::string result;
  if (text == "nil")
    result = PadLeft(text, width);
  else if (prefix == "+" && prefixSize + static_cast<int>(text.size()) < width)
    result = "+" + PadLeft(text, width - 1);  // the sign at the left edge
  else
    result = PadLeft(std::string(prefix) + text, width);
  return RightChars(result, width);
}

std::string QuantityText(std::string_view prefix, std::string_view unit, int decimalCode, double value,
                         int width, std::string_view mode) {
  return QuantityToText(prefix, unit, decimalCode, value, width, Global.UseDOZ, mode);
}

}  // namespace vyr
