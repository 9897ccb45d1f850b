#include "common/text/SayTotal.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <vector>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/NumberTexts.h"
#include "common/text/TextTables.h"
#include "common/text/Wording.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

const char* const kSmallWords[20] = {" ZERO",    " ONE",     " TWO",       " THREE",    " FOUR",
                                     " FIVE",    " SIX",     " SEVEN",     " EIGHT",    " NINE",
                                     " TEN",     " ELEVEN",  " TWELVE",    " THIRTEEN", " FOURTEEN",
                                     " FIFTEEN", " SIXTEEN", " SEVENTEEN", " EIGHTEEN", " NINETEEN"};
const char* const kTensWords[10] = {"",       " TEN",   " TWENTY",  " THIRTY", " FORTY",
                                    " FIFTY", " SIXTY", " SEVENTY", " EIGHTY", " NINETY"};
// Amounts past 15 digits have no group word of their own; their groups are
// written without one.
const char* const kGroupWords[5] = {"", " THOUSAND", " MILLION", " BILLION", " MILLION MILLION"};

struct CurrencyWords {
  const char* Currency;
  const char* BeforeFraction;
};

const CurrencyWords kCurrencies[10] = {
    {"", ""},
    {" NT DOLLARS", " AND CENTS"},
    {" US DOLLARS", " AND CENTS"},
    {" JAPANESE YEN", " AND CENTS"},
    {" HK DOLLARS", " AND CENTS"},
    {" DEUTSCHE MARK", " AND PFENNIGS"},
    {" FRANCH FRANC", " AND CENTS"},
    {" SWISS FRANC", " AND CENTIMES"},
    {" S DOLLARS", " AND CENTS"},
    {" A DOLLARS", " AND CENTS"},
};

// 0 to 99: the word itself below 20, else the tens and a non-zero units word.
std::string BelowHundred(int n) {
  if (n < 20) return kSmallWords[n];
  std::string words = kTensWords[n / 10];
  if (n % 10 != 0) words += kSmallWords[n % 10];
  return words;
}

std::string SpellDigits(const std::string& digits) {
  std::string words;
  for (char c : digits) words += kSmallWords[c - '0'];
  return words;
}

std::string WholeWords(double whole) {
  if (whole == 0) return kSmallWords[0];
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", whole);
  std::string digits = buffer;
  // Groups of three from the left: pad so the first group is whole.
  while (digits.size() % 3 != 0) digits.insert(digits.begin(), '0');
  const std::size_t groups = digits.size() / 3;
  std::string words;
  for (std::size_t g = 0; g < groups; ++g) {
    const int value = std::stoi(digits.substr(g * 3, 3));
    if (value == 0) continue;
    if (value > 99) words += std::string(kSmallWords[value / 100]) + " HUNDRED";
    if (value % 100 != 0) words += BelowHundred(value % 100);
    const std::size_t fromRight = groups - 1 - g;
    if (fromRight < 5) words += kGroupWords[fromRight];
  }
  return words;
}

std::string FractionWords(double fraction, int mode) {
  if (!(fraction > 0)) return {};
  if (mode == 52) {
    const int pieces = static_cast<int>(std::trunc(fraction * 100 + 0.5));
    return pieces < 20 ? kSmallWords[pieces] : "";
  }
  if (mode == 98) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d", static_cast<int>(std::trunc(fraction * 10000 + 0.5)));
    std::string digits = buffer;
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return SpellDigits(digits);
  }
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%05d", static_cast<int>(std::trunc(fraction * 100000 + 0.5)));
  std::string digits = buffer;
  while (digits.size() > 2 && digits.back() == '0') digits.pop_back();
  if (digits.size() == 2) return BelowHundred(std::stoi(digits));
  return SpellDigits(digits);
}

std::string WithLeadingBlank(std::string text) {
  if (!text.empty() && text.front() != ' ') text.insert(text.begin(), ' ');
  return text;
}

// The currency row by its Code, or by the currency of the open data file.
bool LookupCurrency(std::string_view codeText, std::string& engName, std::string& decName) {
  try {
    Query query;
    if (!codeText.empty()) {
      query.AddSQL("Select * From `Currency` Where `Code` = :iCode");
      query.ParamByName("iCode").SetAsString(std::string(codeText));
    } else {
      const std::vector<std::string> lines = TextToLines(ReadWorkEntryField(Global.Roles.EntryField("EY00")));
      query.AddSQL("Select * From `Currency` Where `Currency` = :iCurrency");
      query.ParamByName("iCurrency").SetAsString(lines.empty() ? std::string() : lines.front());
    }
    query.Open();
    if (query.IsEmpty()) return false;
    engName = query.FieldByName("EngName").AsString();
    decName = query.FieldByName("DecName").AsString();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string FullUnitName(const std::string& unit) {
  try {
    Query query;
    query.AddSQL("Select * From `SayUnits` Where `Unit` = :iUnit");
    query.ParamByName("iUnit").SetAsString(unit);
    query.Open();
    if (!query.IsEmpty()) return query.FieldByName("FullUnit").AsString();
  } catch (const std::exception&) {
  }
  return unit;
}

bool UnitConversionOn() {
  const int field = Global.Roles.EntryField("EZ10");
  return field >= 0 && Trim(ReadWorkEntryField(field)) == "Y";
}

std::string StripTrailingZeros(std::string text) {
  if (text.find('.') == std::string::npos) return text;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// The digits of the 萬 group (places 4 to 7 from the right) are all 0.
bool TenThousandsGroupZero(const std::string& figures) {
  const std::size_t end = figures.size() - 4;
  const std::size_t begin = figures.size() > 8 ? figures.size() - 8 : 0;
  return figures.find_first_not_of('0', begin) >= end;
}

// The whole figures in capital numerals. A run of zero digits between two
// non-zero ones is read as one 零: without it 4,405 (肆仟肆佰零伍) would read
// as 4,450. The 萬 place is written even when its digit is 0, unless the whole
// 萬 group is 0 (100,000,000 is 壹億, not 壹億萬).
std::string ChineseWholeText(const std::string& figures) {
  const TextTable& digits = ChineseDigits();
  const TextTable& units = ChinesePlaceUnits();
  const int count = static_cast<int>(figures.size());
  std::string text;
  bool zeroPending = false;
  for (int i = 0; i < count; ++i) {
    const int place = count - 1 - i;
    const int digit = figures[i] - '0';
    if (digit != 0) {
      if (zeroPending) text += digits[0];
      zeroPending = false;
      text += digits[digit] + units[place];
    } else {
      if (place == 4 && !TenThousandsGroupZero(figures)) {
        // Zeros inside the 萬 group end with it; the 萬 digit's own zero stands
        // between the group and what follows.
        text += units[place];
        zeroPending = false;
      }
      if (!text.empty()) zeroPending = true;
    }
  }
  return text;
}

// The cents as 角 and 分, 零 standing for no 角 between 元 and 分.
std::string ChineseCentsText(int cents, bool afterDollars) {
  static const std::string kJiao = Utf8ToBig5("角");
  static const std::string kFen = Utf8ToBig5("分");
  const TextTable& digits = ChineseDigits();
  std::string text;
  if (cents / 10 != 0)
    text += digits[cents / 10] + kJiao;
  else if (afterDollars)
    text += digits[0];
  if (cents % 10 != 0) text += digits[cents % 10] + kFen;
  return text;
}

}  // namespace

std::string DozenText(double amount) {
  const double whole = std::trunc(amount);
  std::string text = MoneyText(0, whole);
  // A hair added so that 10.29 stored as 10.28999... keeps its 29 pieces.
  const int pieces = static_cast<int>(std::trunc((amount - whole) * 100 + 1e-7));
  if (pieces > 0) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%2.0f", static_cast<double>(pieces));
    text += std::string("-") + buffer + "/12";
  }
  return text;
}

std::string SayTotalText(std::string_view prefix, int code, std::string_view codeText, double amount,
                         std::string_view unit) {
  std::string text = prefix == "*"   ? std::string("SAY TOTAL")
                     : prefix == "-" ? std::string()
                                     : std::string(prefix);
  std::string beforeFraction;
  if (code >= 1 && code <= 9) {
    text += kCurrencies[code].Currency;
    beforeFraction = kCurrencies[code].BeforeFraction;
  } else if (code == 52) {
    beforeFraction = " AND";
  } else if (code >= 96 && code <= 98) {
    beforeFraction = " POINT";
  } else if (code == 99) {
    std::string engName;
    std::string decName;
    if (!unit.empty() || !LookupCurrency(codeText, engName, decName) ||
        (engName.empty() && decName.empty())) {
      code = 98;
      beforeFraction = " POINT";
    } else {
      text += WithLeadingBlank(engName);
      beforeFraction = decName.empty() ? std::string(" AND CENTS") : WithLeadingBlank(decName);
    }
  }

  const double whole = std::trunc(amount);
  // ZERO stands only for an amount of exactly 0: 0.05 has cents and no dollars.
  std::string words = whole == 0 && amount != 0 ? std::string() : WholeWords(std::fabs(whole));
  const std::string fraction = amount == 0 ? std::string() : FractionWords(std::fabs(amount - whole), code);
  if (text.empty() && !words.empty()) words.erase(0, 1);
  text += words;

  if (code == 51) text += " POUNDS";
  if (code == 52) text += " (" + DozenText(amount) + ") DOZEN";
  if (!fraction.empty()) {
    text += beforeFraction + fraction;
    if (code == 52) text += " PCS";
  }
  if (code >= 96 && code <= 98) {
    text += " (" + (fraction.empty() ? MoneyText(0, amount) : StripTrailingZeros(MoneyText(4, amount))) + ")";
    std::string unitText(unit);
    if (!unitText.empty() && UnitConversionOn()) unitText = FullUnitName(unitText);
    if (!unitText.empty()) text += " " + unitText;
  }
  if (prefix == "-")
    text += ".";
  else if (code != 96 && code != 97)
    text += " ONLY.";
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

std::string ChineseAmountText(int mode, double amount) {
  static const std::string kTooLarge = Utf8ToBig5("數值太大");
  static const std::string kTooSmall = Utf8ToBig5("數值太小");
  static const std::string kRefund = Utf8ToBig5("退");
  static const std::string kDollarsOnly = Utf8ToBig5("元整");
  static const std::string kOnly = Utf8ToBig5("整");
  static const std::string kNTD = Utf8ToBig5("新臺幣");
  static const std::string kNumeric = Utf8ToBig5("數值");
  const TextTable& digits = ChineseDigits();

  static const std::string kDollars = Utf8ToBig5("元");
  static const std::string kHasCents = Utf8ToBig5("數值有小數");
  const bool fixedForm = mode == 3 || mode == 4;
  // Both forms work on the amount rounded to the cent. The free form writes
  // the cents; the fixed form's seven boxes end at 元 and have no place for
  // them, so an amount with cents is refused there rather than written as a
  // whole amount ending in 整, which would state another amount.
  const double cents = std::round(std::fabs(amount) * 100);
  const double n = std::copysign(std::trunc(cents / 100), amount);
  const int centsPart = static_cast<int>(cents - std::fabs(n) * 100);
  const double magnitude = std::fabs(n);
  const std::string refund = amount < 0 && (n != 0 || centsPart != 0) ? kRefund : std::string();
  std::string text;
  if (n == 0 && centsPart == 0) {
    text = digits[0] + kDollarsOnly;
  } else if (magnitude > (fixedForm ? 9999999.0 : 999999999.0)) {
    text = n > 0 ? kTooLarge : kTooSmall;
  } else if (fixedForm && centsPart != 0) {
    text = kHasCents;
  } else if (fixedForm) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%07.0f", magnitude);
    const TextTable& labels = ChequePlaceLabels();
    for (int i = 0; i < 7; ++i) text += digits[buffer[i] - '0'] + labels[i];
    text = refund + text + kOnly;
  } else {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
    const std::string whole = n == 0 ? std::string() : ChineseWholeText(buffer) + kDollars;
    const std::string tail = centsPart == 0 ? kOnly : ChineseCentsText(centsPart, !whole.empty());
    text = refund + whole + tail;
  }
  if ((mode == 1 || mode == 3) && text.rfind(kNumeric, 0) != 0) text = kNTD + text;
  return LocalizeWording(text);
}

}  // namespace vyr
