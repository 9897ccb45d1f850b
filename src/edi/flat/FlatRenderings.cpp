/*
 * Turns single values into the fixed-width bytes of a record field, keeping no state between
 * calls. Text runs through the attribute steps of FormatFlatTextField and ends in the Big5-aware
 * FitFlatText. Numbers are split from their unit and scaled in FormatFlatNumberField, laid out by
 * FormatNumberByDescriptor and fitted bytewise; lost digits are reported through the overflow
 * pointer, not by an error. Dates and times are assembled from zero-filled pieces and then cut or
 * blank-filled. An attribute that a function has no case for takes its last branch, so callers
 * must choose the right function first.
 */
#include "edi/flat/FlatRenderings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/MessageBox.h"
#include "common/datafile/DataFileContext.h"
#include "common/dates/DateTimeTexts.h"
#include "common/text/Big5Text.h"
#include "common/text/QuantityTexts.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The last n bytes of the text (all of it when shorter).
std::string LastBytesOf(const std::string& text, int n) {
  // Padding relies on this cut: callers put a run of pad characters in front and keep the tail, so
  // "00000" + "42" cut to 5 gives "00042". When the value itself is too long, its leading
  // characters are the ones that go.
  if (n <= 0) return {};
  return static_cast<int>(text.size()) <= n ? text : text.substr(text.size() - static_cast<std::size_t>(n));
}

// The width is a minimum: 5 in width 2 gives "05", but 123 in width 2 stays "123". An int needs at
// most 11 characters, so 16 bytes are enough for the small widths used here.
std::string Digits(int value, int width) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
  return buffer;
}

// The first and the second half of a fixed text blank-filled to twice the length.
std::string FixedHalf(std::string_view fixString, int length, bool first) {
  // With length 3 and "YESNO", the first half is "YES" and the second "NO" plus one blank. The
  // fill guarantees that the second half exists even when the fixed text is no longer than the
  // field.
  const std::string both = FitFlatBytes(fixString, 2 * length);
  return first ? both.substr(0, static_cast<std::size_t>(length))
               : both.substr(static_cast<std::size_t>(length));
}

// The whole number a descriptor text gives; false when it is none.
bool DescriptorNumber(std::string_view text, int& value) {
  // Accepts 0 to 99 with nothing after the digits. On false the value is left untouched, so the
  // caller's fallback decides.
  const std::string t = Trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  const long n = std::strtol(t.c_str(), &end, 10);
  if (*end != '\0' || n < 0 || n > 99) return false;
  value = static_cast<int>(n);
  return true;
}

}  // namespace

// Two double-byte characters (4 bytes) in a field of 3 come out as the first character and one
// blank: the safe cut may leave fewer than length bytes, and the resize fills them.
std::string FitFlatText(std::string_view value, int length) {
  if (length <= 0) return std::string(value);
  std::string text(Big5SafeHead(value, static_cast<std::size_t>(length)));
  text.resize(static_cast<std::size_t>(length), ' ');
  return text;
}

std::string FitFlatBytes(std::string_view value, int length) {
  if (length <= 0) return {};
  std::string text(value.substr(0, static_cast<std::size_t>(length)));
  text.resize(static_cast<std::size_t>(length), ' ');
  return text;
}

std::string FormatFlatTextField(std::string_view value, char attribute, std::string_view fixString,
                                int length) {
  std::string text(value);
  if (attribute == '_') {
    for (char& c : text)
      if (c == '_') c = ' ';
    // Going on as A lets the replaced text still use the pair substitution below, so the left side
    // of such a pair must be written with blanks, not underscores.
    attribute = 'A';
  }
  // A is absent on purpose of position: its leading blanks stay in the field and also count in the
  // pair comparison, while a, S and s work on the trimmed text.
  if (attribute == 'a' || attribute == 'S' || attribute == 's') text = Trim(text);
  if (attribute == 'S' && text.empty()) text = std::string(fixString);
  if (attribute == 'A' || attribute == 'a') {
    // A fixed text such as "[Y][1]" is a substitution: the value "Y" is written as "1", and any
    // other value passes unchanged. An empty left side, as in "[][0]", replaces an empty value.
    const std::size_t pair = Big5Find(fixString, "][");
    if (pair != std::string_view::npos) {
      auto inner = [](std::string_view part) {
        const std::string t = Trim(part);
        return t.size() < 2 ? std::string() : t.substr(1, t.size() - 2);
      };
      if (text == inner(fixString.substr(0, pair + 1))) text = inner(fixString.substr(pair + 1));
    }
  }
  // With length 1 and "YN", s writes "Y" when there is data and "N" when there is none. Y below
  // uses the same halves, but takes the first only for the value Y in either case.
  if (attribute == 's') text = FixedHalf(fixString, length, !text.empty());
  if (attribute == 'G') {
    std::string prefix, suffix;
    double number = 0;
    SplitNumberText(text, prefix, number, suffix);
    text = number > 0 ? std::string(fixString) : std::string();
  }
  if (attribute == 'Y') text = FixedHalf(fixString, length, Big5UpperCase(Trim(text)) == "Y");
  return FitFlatText(text, length);
}

// Works on decimal text rather than on the double, so digits are cut, not rounded up. For example,
// 12.5 with descriptor "4.2", padding '0' and length 7 splits into "12" and "5", which become
// "0012" and "50" and give "0012.50". Without a descriptor the whole text, including point and
// decimals, has to fit the length.
std::string FormatNumberByDescriptor(std::string_view descriptor, char padChar, int length, double number,
                                     bool* overflow) {
  // The small addition lifts values stored just below a decimal step (2.675
  // held as 2.67499...) before the digits are cut; it goes with the size of
  // the value so that negative amounts are cut the same way.
  char buffer[400];
  // The largest double has 309 integer digits; with sign, point and ten decimals it still fits the
  // 400 bytes.
  std::snprintf(buffer, sizeof buffer, "%.10f", number < 0 ? number - 0.0000000099 : number + 0.0000000099);
  std::string text = buffer;
  const std::size_t point = text.find('.');
  const bool hasDescriptor = !Trim(descriptor).empty();
  // Keeps 8 decimals with a descriptor and 6 without, which also removes the tail of the small
  // addition: 12.5 is printed as 12.5000000099 and is back to 12.5 after the cut and the zero
  // trim.
  if (point != std::string::npos && text.size() - point - 1 > 6)
    text.resize(point + 1 + (hasDescriptor ? 8 : 6));
  text = TrimNumberZeros(text);
  // A tiny negative such as -0.0000001 loses all its digits in the 6-decimal cut and would
  // otherwise be written with a sign.
  if (text == "-0") text = "0";

  const std::size_t dot = text.find('.');
  const std::string intDigits = dot == std::string::npos ? text : text.substr(0, dot);
  const std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
  bool lost = false;
  std::string result;
  if (!hasDescriptor) {
    if (padChar != '\0') {
      result =
          LastBytesOf(std::string(static_cast<std::size_t>(std::max(length, 0)), padChar) + text, length);
    } else {
      result = FitFlatBytes(text, length);
    }
    // Decimals count here: 1234.5 needs 6 bytes, so in a field of 5 it is reported as lost.
    lost = static_cast<int>(text.size()) > length;
  } else {
    const std::string d = Trim(descriptor);
    const std::size_t dp = d.find('.');
    int width = length, decimals = 0;
    if (dp == std::string::npos) {
      if (!DescriptorNumber(d, width)) width = length;
    } else {
      // A descriptor like ".2" sets no integer limit: the width follows the value, and only the
      // field length can still cause an overflow.
      if (!DescriptorNumber(d.substr(0, dp), width)) width = static_cast<int>(intDigits.size());
      if (!DescriptorNumber(d.substr(dp + 1), decimals)) decimals = 0;
    }
    lost = static_cast<int>(intDigits.size()) > width;
    if (padChar != '\0') {
      result =
          LastBytesOf(std::string(static_cast<std::size_t>(std::max(width, 0)), padChar) + intDigits, width);
      if (decimals > 0)
        result += "." + (fraction + std::string(static_cast<std::size_t>(decimals), '0'))
                            .substr(0, static_cast<std::size_t>(decimals));
      lost = lost || static_cast<int>(result.size()) > length;
      result =
          LastBytesOf(std::string(static_cast<std::size_t>(std::max(length, 0)), padChar) + result, length);
    } else {
      // Left-aligned whole numbers ignore the descriptor's width and get no decimals: 12345 with
      // "4.2" in 8 bytes is written in full and is no overflow, so only the field length is tested
      // afterwards.
      if (fraction.empty()) {
        result = intDigits;
        lost = false;
      } else {
        result = LastBytesOf(intDigits, width);
        if (decimals > 0) result += "." + fraction.substr(0, static_cast<std::size_t>(decimals));
      }
      lost = lost || static_cast<int>(result.size()) > length;
      result = FitFlatBytes(result, length);
    }
  }
  if (overflow) *overflow = lost;
  return result;
}

// The zero test sees the value before decimals are cut: with attribute 1 and "4.2", 0 gives blanks
// but 0.001 gives "0000.00". A percent suffix is scaled first, so "5%" is formatted as 0.05.
std::string FormatFlatNumberField(std::string_view value, std::string_view descriptor, char attribute,
                                  int length, bool* overflow) {
  if (overflow) *overflow = false;
  std::string prefix, suffix;
  double number = 0;
  SplitNumberText(value, prefix, number, suffix);
  if (suffix == "%") number /= 100;
  const bool blankForZero = attribute == '1' || attribute == '2' || attribute == 'L';
  if (blankForZero && number == 0) return SpaceString(length);
  const char pad = (attribute == 'N' || attribute == '1')   ? '0'
                   : (attribute == 'n' || attribute == '2') ? ' '
                                                            : '\0';
  return FitFlatBytes(FormatNumberByDescriptor(descriptor, pad, length, number, overflow), length);
}

// "AB 1234567890" has 10 characters after the head and becomes "AB  1234567890"; with 12 there are
// no blanks, and both forms are 14 bytes long. An empty value still returns the two blanks.
std::string FormatDeclNoForEDI(std::string_view value) {
  const std::string t = Trim(value);
  const std::string head = t.substr(0, std::min<std::size_t>(2, t.size()));
  std::string rest;
  for (std::size_t i = head.size(); i < t.size(); ++i)
    if (t[i] != ' ') rest += t[i];
  return head + (rest.size() <= 10 ? "  " : "") + rest;
}

std::string FlatUnitOf(std::string_view value, bool prefixWhenNoSuffix) {
  std::string prefix, suffix;
  double number = 0;
  SplitNumberText(value, prefix, number, suffix);
  return suffix.empty() && prefixWhenNoSuffix ? prefix : suffix;
}

// Both signs lie below the range of Big5 trail bytes, so the byte loop cannot split a double-byte
// character. "8471.30-00" becomes "84713000".
std::string FlatTariffCode(std::string_view value) {
  std::string code;
  for (char c : value)
    if (c != '.' && c != '-') code += c;
  return code;
}

std::string FlatPiece(std::string_view value, int startPos, int width) {
  if (startPos < 1) startPos = 1;
  // A start beyond the value must return here, because substr throws when its position lies past
  // the end. "ABCDEF" from 3 with width 2 gives "CD".
  if (width <= 0 || static_cast<std::size_t>(startPos) > value.size()) return {};
  return std::string(value.substr(static_cast<std::size_t>(startPos - 1), static_cast<std::size_t>(width)));
}

// Each mark shrinks from three bytes to one, so a length measured before the call is too large:
// "A$0D$0AB" goes from 8 bytes to 4.
std::string FlatFixedText(std::string_view fixString) {
  std::string text = Big5ReplaceAll(fixString, "$0D$0A", "\r\n");
  text = Big5ReplaceAll(text, "$0D", "\r");
  return Big5ReplaceAll(text, "$0A", "\n");
}

std::string FormatFlatDate(char attribute, TDateTime date, int length) {
  if (date <= 0) return SpaceString(length);
  const DateParts d = DecodeDate(date);
  // 3 May 2024 is ROC year 113, so length 7 gives "1130503"; year 99 gives "0990503", its zero
  // coming from the prefix.
  if (attribute == 'd')
    return FitFlatBytes(
        LastBytesOf("00000" + std::to_string(d.Year - 1911) + Digits(d.Month, 2) + Digits(d.Day, 2), length),
        length);
  const std::string full = Digits(d.Year, 4) + Digits(d.Month, 2) + Digits(d.Day, 2);
  if (length == 8) return full;
  if (length == 6) return full.substr(2);
  return SpaceString(length);
}

std::string FormatFlatTime(TDateTime time, int length, std::string_view asRead) {
  // Only the fraction of the day counts, so a full date-time may be passed: any date at noon has
  // 0.5 and gives "1200" in length 4.
  const double part = time - std::floor(time);
  if (part <= 0) return SpaceString(length);
  const TimeParts t = DecodeTime(part);
  if (length == 4) return Digits(t.Hour, 2) + Digits(t.Minute, 2);
  if (length == 6) return Digits(t.Hour, 2) + Digits(t.Minute, 2) + Digits(t.Second, 2);
  return FitFlatBytes(asRead, length);
}

// Unlike FormatFlatTime, midnight is a valid time here: 3 May 2024 without a time gives
// "202405030000" for M.
std::string FormatFlatDateTime(char attribute, TDateTime value, int length) {
  if (value <= 0) return SpaceString(length);
  const DateParts d = DecodeDate(value);
  const TimeParts t = DecodeTime(value);
  const std::string hm = Digits(t.Hour, 2) + Digits(t.Minute, 2);
  const std::string ymd = Digits(d.Year, 4) + Digits(d.Month, 2) + Digits(d.Day, 2);
  std::string text;
  switch (attribute) {
    case 'M': text = ymd + hm; break;
    case 'B': text = ymd + hm + Digits(t.Second, 2); break;
    case 'b': text = ymd.substr(2) + hm; break;
    default: text = ymd.substr(2) + hm + Digits(t.Second, 2); break;
  }
  return FitFlatBytes(text, length);
}

std::string FormatFlatSendDate(char attribute, TDateTime sendDateTime, int length) {
  if (sendDateTime <= 0) return SpaceString(length);
  const DateParts d = DecodeDate(sendDateTime);
  std::string text;
  if (attribute == '4') {
    text = LastBytesOf(Digits(d.Year, 4) + Digits(d.Month, 2) + Digits(d.Day, 2), length);
  } else if (attribute == '5') {
    // Four zeros and a three-digit year make 11 characters; a longer field gets blanks on the
    // right.
    text =
        LastBytesOf("0000" + std::to_string(d.Year - 1911) + Digits(d.Month, 2) + Digits(d.Day, 2), length);
  } else {
    const TimeParts t = DecodeTime(sendDateTime);
    text = Digits(t.Hour, 2) + Digits(t.Minute, 2) + Digits(t.Second, 2);
  }
  return FitFlatBytes(text, length);
}

std::string FlatInterchangeCode(TDateTime now) { return "EX" + FormatFlatDateTime('m', now, 12); }

TDateTime EDITimeTextValue(std::string_view text) {
  const std::string digits = DateTimeDigitsOnly(text);
  // A missing or non-digit pair counts as 0, so "12" is read as 12:00 and an empty text gives 0
  // without a warning.
  auto pair = [&](std::size_t at) {
    if (at + 2 > digits.size()) return 0;
    const std::string two = digits.substr(at, 2);
    if (two[0] < '0' || two[0] > '9' || two[1] < '0' || two[1] > '9') return 0;
    return std::atoi(two.c_str());
  };
  const int hour = pair(0), minute = pair(2), second = digits.size() == 6 ? pair(4) : 0;
  if (hour > 23 || minute > 59 || second > 59) {
    ShowMessageBox(
        std::string(text) + "\r\n" + "轉換成時間的字申有錯 !"_b5 + "\r\n" + "時間的時、分或秒超出範圍"_b5,
        mtWarning, mbOK);
    // The 0 equals midnight, so FormatFlatTime turns a rejected time into blanks.
    return 0;
  }
  return EncodeTime(hour, minute, second, 0);
}

}  // namespace vyr
