/*
 * Turns a stored value and a print pattern into printed text by running both through a fixed chain
 * of steps. The early steps take a piece off the pattern and may rewrite the value: choice, cuts,
 * declaration number, date parts. The value is then split into leading text, number and trailing
 * text, which fill the text codes. FormatFieldByPattern counts the format places that remain to
 * choose the arguments for TryFormatText. Value and pattern change in place, so the order of the
 * steps matters.
 */
#include "common/printing/PrintPatterns.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "common/dates/DateFormats.h"
#include "common/dates/DateTimeTexts.h"
#include "common/dates/Dates.h"
#include "common/text/Big5Text.h"
#include "common/text/CodeTexts.h"
#include "common/text/FormatText.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

struct ValueParts {
  std::string Leading;
  double Number = 0;
  std::string Trailing;
};

ValueParts SplitValue(const std::string& value) {
  ValueParts parts;
  SplitNumberText(value, parts.Leading, parts.Number, parts.Trailing, true, true);
  return parts;
}

bool IsNil(const std::string& text) { return Big5UpperCase(text) == "NIL"; }

bool ReplaceFirstPattern(std::string& text, const std::string& code, const std::string& by) {
  const std::size_t pos = text.find(code);
  if (pos == std::string::npos) return false;
  text.replace(pos, code.size(), by);
  return true;
}

// Step 1: "?Z::A::B" and "?S::A::B" choose the pattern to go on with.
void ChoosePattern(const std::string& value, std::string& pattern) {
  if (pattern.rfind("?Z", 0) != 0 && pattern.rfind("?S", 0) != 0) return;
  const std::size_t first = pattern.find("::");
  if (first == std::string::npos) return;
  // A pattern without the second "::" is left as it is. With "?Z::none::%.2f", a value of 0 goes
  // on with "none" and 5 with "%.2f"; any further "::" belongs to the second choice.
  const std::size_t second = pattern.find("::", first + 2);
  if (second == std::string::npos) return;
  const std::string whenZero = pattern.substr(first + 2, second - first - 2);
  const std::string otherwise = pattern.substr(second + 2);
  const bool first_choice = pattern[1] == 'S' ? Trim(value).empty() : SplitValue(value).Number == 0;
  pattern = first_choice ? whenZero : otherwise;
}

// Removes the call of keyword from the pattern; true with its arguments when
// the pattern held one.
bool TakeCall(std::string& pattern, const std::string& keyword, std::string& inside) {
  // The search runs on an upper-cased copy so the keyword matches in any case, and its position is
  // then used in the original. For "SUBSTR(3,2)%s" the keyword takes 7 bytes and ")" is at 10, so
  // inside is "3,2" and "%s" remains.
  const std::size_t pos = Big5UpperCase(pattern).find(keyword);
  if (pos == std::string::npos) return false;
  std::size_t close = pattern.find(')', pos + keyword.size());
  if (close == std::string::npos) close = pattern.size();
  inside = pattern.substr(pos + keyword.size(), close - pos - keyword.size());
  pattern.erase(pos, close == pattern.size() ? std::string::npos : close - pos + 1);
  return true;
}

// Text that is no number, or is a million or more either way, gives -1, which ApplyFunctions
// rejects together with 0.
int ReadCount(const std::string& text) {
  std::int64_t n = 0;
  return TryTextToInt(Trim(text), n) && n < 1000000 && n > -1000000 ? static_cast<int>(n) : -1;
}

// Step 2: SUBSTR, SUBDECLNO, SUBCCCODE and SUBDATE, each at most once.
void ApplyFunctions(std::string& value, std::string& pattern) {
  static const char* const kCuts[3] = {"SUBSTR(", "SUBDECLNO(", "SUBCCCODE("};
  for (int kind = 0; kind < 3; ++kind) {
    std::string inside;
    // The call is gone from the pattern even when its arguments are unusable; the value then stays
    // uncut. Each cut works on what the cut before it left.
    if (!TakeCall(pattern, kCuts[kind], inside)) continue;
    const std::size_t comma = inside.find(',');
    const int start = ReadCount(inside.substr(0, comma));
    const int count = comma == std::string::npos ? -1 : ReadCount(inside.substr(comma + 1));
    if (start <= 0 || count <= 0) continue;
    if (kind == 1) value = DeclNoFromEntryValue(value);
    if (kind == 2) value = StripCodePunctuation(value);
    value = CopyBytes(value, start, count);
  }
  std::string format;
  if (!TakeCall(pattern, "SUBDATE(", format)) return;
  format = Trim(format);
  if (!format.empty() && format.back() == '"')
    format = format.size() < 2 ? "" : format.substr(1, format.size() - 2);
  TDateTime date = 0;
  if (!ParseDateText(value, date)) {
    // Text that is no plain date gets a second try as date and time; if that yields nothing above
    // 0, the value stays as it was.
    date = DateTimeTextToValue(value);
    if (!(date > 0)) return;
  }
  value = FormatDateText(format, date);
}

// Step 3: "%DeclNo" fills the five blank-separated parts of a declaration
// number into the pattern's text places.
void ApplyDeclNo(std::string& value, std::string& pattern) {
  if (pattern.rfind("%DeclNo", 0) != 0) return;
  pattern.erase(0, 7);
  std::string rest = value;
  std::string parts[5];
  for (std::string& part : parts) {
    const std::size_t blank = rest.find(' ');
    if (blank == std::string::npos) {
      part = rest;
      rest.clear();
    } else {
      part = Trim(rest.substr(0, blank));
      rest = Trim(rest.substr(blank + 1));
    }
  }
  // Four parts: the number has no second part, which prints as two blanks.
  if (parts[4].empty()) {
    // The shift runs from the last part down so nothing is overwritten before it is moved: "AA 13
    // 456 00789" becomes AA, two blanks, 13, 456, 00789.
    parts[4] = parts[3];
    parts[3] = parts[2];
    parts[2] = parts[1];
    parts[1] = "  ";
  }
  std::string formatted;
  if (TryFormatText(pattern, {parts[0], parts[1], parts[2], parts[3], parts[4]}, formatted))
    value = formatted;
}

// Step 4: date parts replace the whole pattern when the value is a date.
void ApplyDateParts(std::string& value, std::string& pattern) {
  static const char* const kCodes[6] = {"%eee", "%mm", "%dd", "%MM", "%DD", "%yyyy"};
  bool any = false;
  for (const char* code : kCodes) any = any || pattern.find(code) != std::string::npos;
  TDateTime date = 0;
  if (!any || !ParseDateText(value, date)) return;
  const DateParts parts = DecodeDate(date);
  char twoDigits[16];
  std::string text = pattern;
  // Each pass replaces one code and starts over, until no code is left. The inserted numbers hold
  // no percent sign, so this ends: for 5 March 2026 "%eee/%MM/%dd" becomes "115/03/5".
  for (bool replaced = true; replaced;) {
    replaced = false;
    for (int i = 0; i < 6 && !replaced; ++i) {
      std::string by;
      switch (i) {
        case 0: by = std::to_string(parts.Year - 1911); break;
        case 1: by = std::to_string(parts.Month); break;
        case 2: by = std::to_string(parts.Day); break;
        case 3: std::snprintf(twoDigits, sizeof twoDigits, "%02d", parts.Month), by = twoDigits; break;
        case 4: std::snprintf(twoDigits, sizeof twoDigits, "%02d", parts.Day), by = twoDigits; break;
        default: by = std::to_string(parts.Year); break;
      }
      replaced = ReplaceFirstPattern(text, kCodes[i], by);
    }
  }
  value = text;
  // With an empty pattern the later steps find no code and no format place, so the value is
  // returned as built here.
  pattern.clear();
}

// Steps 6 and 7: "%lsn...%" and "%...nts%" show the number only above 0.
void ApplyConditionalNumber(ValueParts& parts, std::string& pattern) {
  const std::size_t lsn = pattern.find("%lsn");
  if (lsn != std::string::npos) {
    const std::size_t end = pattern.find('%', lsn + 4);
    if (end != std::string::npos) {
      // Above 0, "%lsn.2f%" becomes "%ls%.2f": the closing percent sign goes and the n turns into
      // the start of a number place. At 0 or below, everything after "%ls" up to and including the
      // closing sign is cut, leaving "%ls".
      if (parts.Number > 0) {
        pattern.erase(end, 1);
        pattern[lsn + 3] = '%';
      } else {
        pattern.erase(lsn + 3, end - lsn - 2);
      }
    }
  }
  const std::size_t nts = pattern.find("nts%");
  if (nts == std::string::npos || nts == 0) return;
  const std::size_t open = pattern.rfind('%', nts - 1);
  if (open == std::string::npos) return;
  // Above 0, "%.2nts%" becomes "%.2n%ts", with "%ts" added at the end of the whole pattern.
  // Otherwise the number place is cut out and "%ts" remains.
  if (parts.Number > 0) {
    pattern.erase(nts + 1, 3);
    pattern += "%ts";
  } else {
    if (!parts.Leading.empty() && parts.Trailing.empty()) parts.Trailing = parts.Leading;
    pattern.erase(nts + 3, 1);
    pattern.erase(open + 1, nts + 1 - (open + 1));
  }
}

// Step 8: the value and its leading and trailing texts, first occurrence only.
bool ApplyTextCodes(const std::string& value, ValueParts& parts, std::string& pattern) {
  bool changed = false;
  const bool upper = pattern.find("%V") != std::string::npos;
  if (upper || pattern.find("%v") != std::string::npos) {
    std::string working = value;
    // "%V" keeps a value of NIL whole, whereas "%v" goes on to cut the leading and trailing texts
    // out of it.
    if (!(upper && IsNil(Trim(value)))) {
      std::size_t pos = working.find(parts.Leading);
      if (!parts.Leading.empty() && pos != std::string::npos) working.erase(pos, parts.Leading.size());
      pos = working.find(parts.Trailing);
      if (!parts.Trailing.empty() && pos != std::string::npos) working.erase(pos, parts.Trailing.size());
    }
    changed = ReplaceFirstPattern(pattern, upper ? "%V" : "%v", Trim(working)) || changed;
  }
  if (pattern.find("%ls") != std::string::npos) {
    changed = ReplaceFirstPattern(pattern, "%ls", parts.Leading) || changed;
  } else if (pattern.find("%Ls") != std::string::npos) {
    // Cleared in parts itself, so the format arguments chosen later see the empty text too.
    if (IsNil(parts.Leading)) parts.Leading.clear();
    changed = ReplaceFirstPattern(pattern, "%Ls", parts.Leading) || changed;
  }
  if (pattern.find("%ts") != std::string::npos) {
    changed = ReplaceFirstPattern(pattern, "%ts", parts.Trailing) || changed;
  } else if (pattern.find("%Ts") != std::string::npos) {
    if (IsNil(parts.Trailing)) parts.Trailing.clear();
    changed = ReplaceFirstPattern(pattern, "%Ts", parts.Trailing) || changed;
  }
  return changed;
}

// Blanks outside double quotes removed, the text right-aligned in its length:
// a negative number in parentheses stands flush right.
std::string CloseUpParentheses(const std::string& text) {
  std::string packed;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (c != ' ' || quoted) packed += c;
  }
  // "(  1,234)" becomes "  (1,234)": the two blanks inside move to the front and the length stays
  // 9.
  return std::string(text.size() - packed.size(), ' ') + packed;
}

}  // namespace

void FormatFieldByPattern(const std::string& value, const std::string& pattern, std::string& result) {
  std::string work = value;
  std::string format = pattern;
  ChoosePattern(work, format);
  ApplyFunctions(work, format);
  ApplyDeclNo(work, format);
  ApplyDateParts(work, format);
  ValueParts parts = SplitValue(work);
  ApplyConditionalNumber(parts, format);
  const bool changed = ApplyTextCodes(work, parts, format);

  // Step 9: at most three format places decide the arguments.
  std::string kinds;
  // Collects the conversion letters, so "%.2f %s" gives "fs"; "%%" is a literal percent sign and
  // is skipped. Places on both sides of ";" count, so "%.2f;(%.2f)" gives "ff" and takes the
  // two-place branch below.
  for (std::size_t i = 0; i < format.size() && kinds.size() < 3; ++i) {
    if (format[i] != '%') continue;
    if (i + 1 < format.size() && format[i + 1] == '%') {
      ++i;
      continue;
    }
    const std::size_t end = format.find_first_of("dufgmns", i + 1);
    if (end == std::string::npos) break;
    kinds += format[end];
    i = end;
  }
  if (kinds.empty()) {
    // The changed flag lets a text code that was replaced by nothing print as empty, where an
    // untouched empty pattern prints the value.
    result = !format.empty() || changed ? format : work;
    return;
  }
  const bool whole = kinds.find_first_of("du") != std::string::npos;
  const bool hasNumber = kinds.find_first_not_of('s') != std::string::npos;
  const std::size_t semicolon = format.find(';');
  double number = parts.Number;
  if (semicolon != std::string::npos) {
    // A negative value takes the part after ";" with its number not negated, so showing the sign
    // is left to that part. Without ";" the number itself is negated.
    if (parts.Leading == "-")
      format = format.substr(semicolon + 1);
    else
      format.erase(semicolon);
  } else if (parts.Leading == "-") {
    number = -number;
  }
  // One d or u among the places makes the number an integer, cut toward zero: 12.9 becomes 12.
  const FormatArg numberArg = whole ? FormatArg(static_cast<std::int64_t>(number)) : FormatArg(number);
  const bool firstIsText = kinds[0] == 's';
  std::vector<FormatArg> args;
  if (kinds.size() == 1) {
    args = {firstIsText ? FormatArg(work) : numberArg};
  } else if (kinds.size() == 2) {
    if (!firstIsText)
      args = {numberArg, parts.Trailing};
    else if (kinds[1] == 's')
      args = {parts.Leading, parts.Trailing};
    else
      args = {parts.Leading, numberArg};
  } else {
    if (firstIsText)
      args = {parts.Leading, numberArg, parts.Trailing};
    else
      args = {numberArg, parts.Leading, parts.Trailing};
  }
  std::string formatted;
  if (!TryFormatText(format, args, formatted)) {
    result = work;
    return;
  }
  if (hasNumber && parts.Leading == "-" && formatted.size() >= 2 && formatted.front() == '(' &&
      formatted.back() == ')')
    formatted = CloseUpParentheses(formatted);
  result = formatted;
}

}  // namespace vyr
