/*
 * Turns one value into the Big5 bytes of one export field. Replacement rules, attribute rules and
 * number or date formatting shape the value; FitFieldValue and SeparateField bring it to the
 * field's length and close it with the separator. Numbers share SplitNumberText and QuantityText,
 * whose text "nil" marks a number that does not fit. No state is kept between calls: neighbouring
 * rows come in through BodyNumberCell and other fields through a FieldReference. The overflow flag
 * is set here but not cleared, so one flag can collect the result of several fields and has to
 * start as false.
 */
#include "exchange/export/ExportFieldRules.h"

#include <cmath>

#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextOperations.h"
#include "common/text/TextWrap.h"
#include "common/text/Wording.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// A text shorter than head compares unequal, so callers need no length check.
bool HasHead(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

bool HasTail(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// An empty value does not count, so an empty cell is not stretched into a rule.
bool MadeOnlyOf(const std::string& value, char c) {
  return !value.empty() && value.find_first_not_of(c) == std::string::npos;
}

// The braces of a fixed string removed and its reference "?<n>" or "?[n]"
// resolved into the tested value; the fixed string keeps what follows.
std::string ResolveBraced(std::string_view fixString, const std::string& value, const FieldReference& resolve,
                          std::string& tested) {
  // "{?<12>ABC}" leaves "?<12>ABC" here; the reference then asks resolve for kind '<' and number
  // 12, and "ABC" is returned. IsBracedFixString must hold first, or the length would run below
  // zero.
  std::string inner(fixString.substr(1, fixString.size() - 2));
  tested = value;
  if (HasHead(inner, "?<") || HasHead(inner, "?[")) {
    const char kind = inner[1];
    const std::size_t close = inner.find(kind == '<' ? '>' : ']');
    // Without the closing bracket the reference stays in the returned text and the value itself is
    // tested.
    if (close != std::string::npos) {
      const int number = TextToIntDef(Trim(inner.substr(2, close - 2)), 0);
      // With no resolver the tested text is empty, which meets S but not G.
      tested = resolve ? resolve(kind, number) : std::string();
      inner = inner.substr(close + 1);
    }
  }
  return inner;
}

std::string UnitOrPrefix(std::string_view value, double* number) {
  std::string prefix;
  std::string unit;
  double n = 0;
  SplitNumberText(value, prefix, n, unit);
  if (number) *number = n;
  return unit.empty() ? prefix : unit;
}

}  // namespace

double ExportNumberOf(std::string_view value) {
  std::string prefix;
  std::string unit;
  double number = 0;
  SplitNumberText(value, prefix, number, unit);
  return number;
}

std::string RightAlignedField(const std::string& text, int length) {
  if (length <= 0) return {};
  const int size = static_cast<int>(text.size());
  // Padding first gives substr at least length bytes to cut from: at length 5, "12" gives three
  // blanks and "12", while "1234567" gives "34567".
  const std::string padded = size < length ? SpaceString(length - size) + text : text;
  return padded.substr(padded.size() - static_cast<std::size_t>(length));
}

bool IsNumberAttribute(char attribute) {
  return std::string_view("N@&C45c").find(attribute) != std::string_view::npos;
}
bool IsTextAttribute(char attribute) {
  return std::string_view("AarSGg0").find(attribute) != std::string_view::npos;
}
bool IsDateAttribute(char attribute) {
  return std::string_view("123Ddt").find(attribute) != std::string_view::npos;
}

std::vector<ReplacementPair> ReadReplacementPairs(std::string_view fixString) {
  std::vector<ReplacementPair> pairs;
  std::string rest(fixString);
  while (pairs.size() < 10) {
    std::string texts[2];
    bool complete = true;
    for (std::string& text : texts) {
      // Big5Find is used because the second byte of a Big5 character can equal "[" or "]".
      const std::size_t open = Big5Find(rest, "[");
      const std::size_t close = open == std::string::npos ? open : Big5Find(rest, "]", open + 1);
      if (close == std::string::npos) {
        complete = false;
        break;
      }
      text = rest.substr(open + 1, close - open - 1);
      // Dropping what was read lets the next search start at the front. "[A][B][C]" gives the
      // single pair A to B, since C has no partner.
      rest = Trim(rest.substr(close + 1));
    }
    if (!complete) break;
    pairs.push_back({texts[0], texts[1]});
  }
  return pairs;
}

std::string ApplyReplacementPairs(std::string value, const std::vector<ReplacementPair>& pairs) {
  // Each pair works on the result of the one before: with A to B and then B to C, an "A" ends as
  // "C". An empty From has nothing to search for and is passed over.
  for (const ReplacementPair& pair : pairs)
    if (!pair.From.empty()) value = Big5ReplaceAll(value, pair.From, pair.To);
  return value;
}

std::string ApplyNameRules(std::string_view name, std::string value) {
  std::string rest(name);
  for (;;) {
    const std::size_t open = Big5Find(rest, "[/");
    if (open == std::string::npos) break;
    const std::size_t close = Big5Find(rest, "/]", open + 2);
    if (close == std::string::npos) break;
    // The text between the marks is "from/to". "[/A//]" holds "A/", an empty replacement, and so
    // deletes each "A".
    const std::string rule = rest.substr(open + 2, close - open - 2);
    rest = rest.substr(close + 2);
    const std::size_t slash = Big5Find(rule, "/");
    // A rule with no slash or an empty search text is skipped, and the rules after it still apply.
    if (slash == std::string::npos || slash == 0) continue;
    value = Big5ReplaceAll(value, rule.substr(0, slash), rule.substr(slash + 1));
  }
  return value;
}

// The marker words are compared in their localized wording. The size tests keep the inner length
// from running below zero; "前加[NT$]" turns "100" into "NT$100".
std::string ApplyPrefixSuffix(std::string value, std::string_view fixString) {
  if (!HasTail(fixString, "]")) return value;
  const std::string before = LocalizeWording("前加["_b5);
  const std::string after = LocalizeWording("後加["_b5);
  const auto inner = [&](const std::string& head) {
    return std::string(fixString.substr(head.size(), fixString.size() - head.size() - 1));
  };
  if (fixString.size() > before.size() && HasHead(fixString, before)) return inner(before) + value;
  if (fixString.size() > after.size() && HasHead(fixString, after)) return value + inner(after);
  return value;
}

bool IsBracedFixString(std::string_view fixString) {
  return fixString.size() >= 2 && fixString.front() == '{' && fixString.back() == '}';
}

std::string ApplyAttributeRule(char attribute, std::string value, int length, std::string_view fixString,
                               const FieldReference& resolve) {
  if (attribute == 'a') value = RemoveAllOf(value, ",");
  if (attribute == 'S' || attribute == 'G' || attribute == 'g') {
    // G asks for a number above 0 and g for the opposite, so zero, negative and unreadable values
    // all meet g.
    const auto met = [attribute](const std::string& tested) {
      if (attribute == 'S') return Trim(tested).empty();
      const bool above = ExportNumberOf(tested) > 0;
      return attribute == 'G' ? above : !above;
    };
    if (IsBracedFixString(fixString)) {
      std::string tested;
      const std::string rest = ResolveBraced(fixString, value, resolve, tested);
      // A braced string replaces the value when the test is met and otherwise leaves it as it was.
      // The plain form below differs: it blanks the value when the test fails.
      if (met(tested)) value = rest;
    } else {
      value = met(value) ? std::string(fixString) : std::string();
    }
  }
  value = ApplyPrefixSuffix(value, fixString);
  if (attribute == '0') {
    std::string both(fixString);
    // The fixed string holds two texts of equal byte length, the first for Y or 1 and the second
    // for anything else. "YN" splits into "Y" and "N"; "ABC" is padded and splits into "AB" and "C
    // ".
    if (both.empty()) both = "  ";
    if (both.size() % 2 == 1) both += ' ';
    const std::size_t half = both.size() / 2;
    const std::string upper = Big5UpperCase(Trim(value));
    value = upper == "Y" || upper == "1" ? both.substr(0, half) : both.substr(half);
  }
  // Alignment comes last so that an added prefix or suffix counts towards the length.
  if (attribute == 'r') value = RightAlignedField(value, length);
  return value;
}

std::string SeparateField(std::string value, const ExportOptions& options) {
  if (!options.Separated()) return value;
  value = Trim(value);
  // Trim is tested before the other options and writes no separator.
  if (options.Trim) return value;
  if (options.Tab) return value + '\t';
  if (options.Separator) return value + options.SeparatorText;
  // Quotes are doubled before the outer pair is added, or the outer ones would be doubled too:
  // 5"x3 becomes "5""x3" and then a comma.
  std::string quoted = Big5ReplaceAll(value, "\"", "\"\"");
  if (quoted.find_first_of("\",") != std::string::npos) quoted = '"' + quoted + '"';
  return quoted + ',';
}

std::string FitFieldValue(const std::string& value, int length, std::string_view fixString,
                          const ExportOptions& options) {
  // This way out skips the separator as well as the padding.
  if (IsBracedFixString(fixString) && Trim(value).empty()) return value;
  // A length of zero or less gives an empty text, which still gets its separator. When a separator
  // is on, SeparateField trims the padding off again.
  std::string text = length > 0 ? PadRightSpaces(FirstWrappedLine(value, length, false, false), length) : "";
  if (options.Partner) return Trim(text);
  return SeparateField(text, options);
}

// A single "-" is also a rule: at length 8 it becomes eight of them. A negative length counts as
// 0.
std::string StretchRuleValue(const std::string& value, int length) {
  if (MadeOnlyOf(value, '-')) return std::string(static_cast<std::size_t>(std::max(length, 0)), '-');
  if (MadeOnlyOf(value, 'v')) return std::string(static_cast<std::size_t>(std::max(length, 0)), 'v');
  return value;
}

std::string StripNumberByAttribute(const std::string& text, char attribute, int length, bool* overflow) {
  std::string digits = Trim(RemoveAllOf(text, ","));
  if (attribute == '5' || attribute == 'c') digits = RemoveAllOf(digits, ".");
  // This test also protects the subtraction below, which is unsigned: past this point digits is
  // not longer than length. "1,234.50" at length 8 gives "00123450" for c and "01234.50" for 4.
  if (digits == "nil" || static_cast<int>(digits.size()) > length) {
    if (overflow) *overflow = true;
    return RightAlignedField("nil", length);
  }
  const char fill = attribute == '4' || attribute == 'c' ? '0' : ' ';
  return std::string(static_cast<std::size_t>(length) - digits.size(), fill) + digits;
}

std::string FormatEntryNumber(std::string_view value, char part, int length, int decimalCode, char attribute,
                              std::string_view fixString, bool* overflow) {
  std::string prefix;
  std::string unit;
  double number = 0;
  SplitNumberText(value, prefix, number, unit);
  std::string text = QuantityText("", unit, decimalCode, number, length, "");
  if (attribute == 'C' || attribute == '4' || attribute == '5' || attribute == 'c')
    text = StripNumberByAttribute(text, attribute, length, overflow);
  else if (Trim(text) == "nil" && overflow)
    *overflow = true;
  // Part u puts the unit, or the prefix when there is none, before the trimmed number, so the
  // result no longer has the padding to length.
  if (part == 'u') text = (unit.empty() ? prefix : unit) + Trim(text);
  return ApplyPrefixSuffix(text, fixString);
}

std::string FormatBodyNumber(const BodyNumberCell& cell, int length, int decimalCode, char attribute,
                             char part, std::string_view fixString, bool* overflow) {
  const bool packingNumber = attribute == '@' || attribute == '&';
  // The "@" row above has already written this row's number in its place (see the packing branch
  // below), so writing it here would repeat it.
  if (cell.RowMode && packingNumber && cell.HasPrevious && HasHead(cell.Previous, "@")) return {};
  std::string text;
  std::string prefix;
  std::string unit;
  double number = 0;
  if (MadeOnlyOf(cell.Value, '-') || MadeOnlyOf(cell.Value, 'v')) {
    // In an "@" field a rule row is left blank; the other attributes draw the rule across the
    // field.
    text = attribute == '@' ? SpaceString(length) : StretchRuleValue(cell.Value, length);
  } else {
    SplitNumberText(cell.Value, prefix, number, unit);
    // A percentage is calculated as a fraction: 5% becomes 0.05.
    if (unit == "%") number /= 100;
    const std::string mark = Trim(cell.RowMark);
    // Zeroing the number sends rows marked S or T to the stored text at the end, unless part is n.
    if (attribute == '@' && (mark == "S" || mark == "T")) number = 0;
    const bool stripped = attribute == 'C' || attribute == 'c' || attribute == '4' || attribute == '5';
    // Part n formats a zero like any other number; for other parts a zero takes one of the
    // branches below.
    if (number != 0 || part == 'n') {
      if (cell.PackingTable && attribute == '&') {
        if (prefix != "@") {
          text = QuantityText("", unit, decimalCode, number, length, "");
        } else if (!cell.HasNext || HasHead(cell.Next, "@")) {
          // With no following row, or another "@" row below, there is no number to bring up.
          text = SpaceString(length);
        } else {
          // The "@" row shows the number of the row below it: "@12" followed by "240" writes 240
          // here, with the unit of that row.
          std::string nextPrefix;
          std::string nextUnit;
          double next = 0;
          SplitNumberText(cell.Next, nextPrefix, next, nextUnit);
          if (nextUnit == "%") next /= 100;
          text = QuantityText("", nextUnit, decimalCode, next, length, "");
        }
      } else {
        // The sign of the value takes the field's first column when that is
        // blank, as the partners' fixed-width files carry it.
        text = QuantityText("", unit, decimalCode, number, stripped ? length + 5 : length, "");
        // The five extra columns given above leave room for the separators removed here:
        // "1,234,567" passes at length 7 and becomes "1234567". The real length is enforced by
        // this call.
        if (stripped) text = StripNumberByAttribute(text, attribute, length, overflow);
        const bool signed_ = prefix == "-" || (prefix == "+" && !cell.NetWeightColumn);
        if (signed_ && !text.empty() && text[0] == ' ') text[0] = prefix[0];
      }
      // Stripped attributes have already reported their overflow in StripNumberByAttribute.
      if (!stripped && Trim(text) == "nil" && overflow) *overflow = true;
    } else if (attribute == 'N' && unit == "%") {
      text = QuantityText("", "", decimalCode, 0, length, "");
    } else if (attribute == '4' || attribute == 'c') {
      text = std::string(static_cast<std::size_t>(std::max(length, 0)), '0');
    } else if (attribute == '5') {
      text = RightAlignedField("0", length);
    } else if (attribute == '&') {
      text = SpaceString(length);
    } else {
      // A value that counts as zero may be words, so the stored text is written instead. When its
      // trimmed form is too long, the last length bytes are kept.
      const std::string stored = Trim(cell.Stored);
      text = static_cast<int>(stored.size()) > length ? stored.substr(stored.size() - length)
                                                      : PadRightSpaces(cell.Stored, length);
    }
  }
  if (part == 'u') text = (unit.empty() ? prefix : unit) + Trim(text);
  return ApplyPrefixSuffix(text, fixString);
}

std::string FormatBodyText(std::string value, bool previousStartsAt, char attribute, char part, int length,
                           std::string_view fixString, const FieldReference& resolve) {
  // Under an "@" row the unit is left out, as FormatBodyNumber leaves out the number.
  if (previousStartsAt && (part == 'U' || part == 'u')) return {};
  value = StretchRuleValue(value, length);
  if (part == 'U' || part == 'u') {
    double number = 0;
    const std::string unit = UnitOrPrefix(value, &number);
    // Without a number the whole value is kept in place of a unit. For "12 KG", part U gives "KG"
    // and part u gives "KG12".
    value = number != 0 ? unit : StretchRuleValue(value, length);
    if (part == 'u') value += GeneralFloatText(number);
  } else if (part == 'S') {
    // "8471.30-00" becomes "84713000". A rule of "-" is removed as well and leaves an empty value.
    value = RemoveAllOf(RemoveAllOf(value, "."), "-");
  }
  value = ApplyAttributeRule(attribute, value, length, fixString, resolve);
  // Fitting comes after the attribute rule so that added text stays inside the width.
  return FitToWidth(value, length);
}

TDateTime ParseExportTime(std::string_view text) {
  std::string value = Trim(text);
  std::size_t mark = value.find(':');
  if (mark == std::string::npos) mark = value.find('.');
  if (mark != std::string::npos) {
    // Searching back from the mark drops a date in front: "2024/05/06 14:30" leaves "14:30", which
    // is parsed as "1430".
    const std::size_t blank = value.rfind(' ', mark);
    if (blank != std::string::npos) value = value.substr(blank + 1);
  }
  value = RemoveAllOf(RemoveAllOf(RemoveAllOf(value, ":"), "."), " ");
  TDateTime time = 0;
  if (value.empty() || !ParseTimeText(value, time)) return 0;
  return time;
}

// The length picks the pattern, and a length not named takes the last one: attribute 1 at length 9
// still gives the ten characters of "yyyy/mm/dd". In these patterns "nn" is minutes and "mm" is
// the month.
std::string FormatDateValue(TDateTime value, int length, char attribute) {
  if (value == 0) return {};
  switch (attribute) {
    case '1': return FormatROCDate(length == 8 ? "yy/mm/dd" : "yyyy/mm/dd", value);
    case '2': return FormatROCDate("eee/mm/dd", value);
    case 'D': return FormatROCDate(length == 6 ? "yymmdd" : "yyyymmdd", value);
    // This is the one form fitted to length here, with blanks in front when it is short.
    case 'd': return RightAlignedField(FormatROCDate("eeemmdd", value), length);
    case '3':
      return FormatROCDate(length == 4   ? "hhnn"
                           : length == 5 ? "hh:nn"
                           : length == 6 ? "hhnnss"
                                         : "hh:nn:ss",
                           value);
    case 't':
      return FormatDateTimeGeneral(length == 19   ? "yyyy/mm/dd hh:nn:ss"
                                   : length == 17 ? "yy/mm/dd hh:nn:ss"
                                   : length == 15 ? "yyyymmdd hhnnss"
                                   : length == 12 ? "yymmddhhnnss"
                                                  : "yyyymmddhhnnss",
                                   value);
    default: return {};
  }
}

std::string MakeDataCode(int length, TDateTime now) {
  if (length == 9) {
    const int month = DecodeDate(now).Month;
    // Months 10 to 12 become A to C, so one character holds the month: 5 October 14:30:09 gives
    // "A05143009".
    const char letter = month <= 9 ? static_cast<char>('0' + month) : static_cast<char>('A' + month - 10);
    return letter + FormatDateTimeGeneral("ddhhnnss", now);
  }
  // Any other length gives 14 characters. Both forms go down to the second, so two calls within
  // one second return the same code.
  return "EX" + FormatDateTimeGeneral("yymmddhhnnss", now);
}

}  // namespace vyr
