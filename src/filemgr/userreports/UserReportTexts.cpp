/*
 * Turns values and patterns into the strings a user report prints or exports. A number item goes
 * through FormatNumberItem, which leaves the currency tokens in, then ConvertNumberItemText, which
 * replaces them; NumberItemSheetFormat compares the printed result with the mask to find a cell
 * format. The other functions stand alone, and none keeps state between calls. Strings are Big5
 * bytes, so sizes and positions count bytes.
 */
#include "filemgr/userreports/UserReportTexts.h"

#include <algorithm>

#include "common/files/TextFiles.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "platform/report/DisplayMask.h"
#include "platform/report/ReportTextExport.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

std::string PageNumberPattern(std::string_view pattern, long long value) {
  const std::string number = std::to_string(value);
  if (pattern == "#") return number;
  const std::size_t start = pattern.find('#');
  if (start == std::string_view::npos) return std::string(pattern);
  std::size_t end = start;
  while (end < pattern.size() && pattern[end] == '#') ++end;
  // A lone "#" inside other text takes the whole number, however long; only two or more fix the
  // width. With "P-###" 7 gives "P-007", and with "##" 1234 gives "34".
  const std::size_t places = end - start;
  std::string digits = number;
  if (places > 1) {
    if (digits.size() < places) digits.insert(0, places - digits.size(), '0');
    digits = digits.substr(digits.size() - places);
  }
  return std::string(pattern.substr(0, start)) + digits + std::string(pattern.substr(end));
}

std::string FillPatternMask(std::string_view valueText, std::string_view maskText) {
  const std::string value = Trim(valueText);
  const std::string mask = Trim(maskText);
  // The 30 spare places let a value longer than its mask run on behind it. Only separators are
  // copied from the mask, so its other characters do not print: "1234" with "##/##/####" gives
  // "12/34/".
  std::string out(std::max(mask.size(), value.size() + 30), ' ');
  for (std::size_t i = 0; i < mask.size(); ++i)
    if (mask[i] == '/' || mask[i] == '\\') out[i] = mask[i];
  std::size_t at = 0;
  for (char c : value) {
    while (at < out.size() && (out[at] == '/' || out[at] == '\\')) ++at;
    if (at >= out.size()) break;
    out[at++] = c;
  }
  return Trim(out);
}

bool CountHiddenBeforeLastPage(const std::string& countText, int printedRows) {
  const std::string text = Trim(countText);
  // Anything but plain digits, such as "-5", counts as not hidden. "120" is hidden at 80 printed
  // rows and shown at 120.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  return TextToIntDef(text, 0) > printedRows;
}

std::string ReplacePageTokens(std::string_view text, int page, int totalPages) {
  std::string out(text);
  const auto replace = [&out](std::string_view token, int number) {
    // The upper-cased copy serves the search only, so the other letters keep their case. It is
    // made anew for each token, as the first replacement may shift the second.
    const std::size_t at = Big5Find(Big5UpperCase(out), token);
    if (at != std::string::npos) out.replace(at, token.size(), std::to_string(number));
  };
  replace("%CP", page);
  replace("%TP", totalPages);
  return out;
}

std::string ReplaceCompanyTokens(const std::string& title, const std::string& shortName,
                                 const std::string& fullName) {
  const std::string shortToken = LocalizeWording("[公司簡稱]"_b5);
  const std::string fullToken = LocalizeWording("[公司全名]"_b5);
  const std::size_t shortAt = Big5Find(title, shortToken);
  const std::size_t fullAt = Big5Find(title, fullToken);
  if (shortAt == std::string::npos && fullAt == std::string::npos) return title;
  // Name and place are chosen separately: a full-name token anywhere picks the full name, even
  // when the later token, the one replaced, is the short one. An empty short name falls back to
  // the full name.
  std::string name = fullAt != std::string::npos ? fullName : shortName;
  if (name.empty()) name = fullName;
  if (name.empty()) return title;
  const bool fullLater = shortAt == std::string::npos || (fullAt != std::string::npos && fullAt > shortAt);
  const std::size_t at = fullLater ? fullAt : shortAt;
  const std::size_t length = fullLater ? fullToken.size() : shortToken.size();
  return title.substr(0, at) + name + title.substr(at + length);
}

namespace {

// Where the number part of a number item's mask starts: after its last %s
// (currency code) or %t (NTD).
std::size_t NumberFormatStart(std::string_view mask) {
  std::size_t formatStart = 0;
  // Testing at + 1 against the size keeps an empty mask from wrapping below zero. "%s#,##0" gives
  // 2; without a token the result is 0.
  for (std::size_t at = 0; at + 1 < mask.size(); ++at)
    if (mask[at] == '%' && (mask[at + 1] == 's' || mask[at + 1] == 't')) formatStart = at + 2;
  return formatStart;
}

}  // namespace

std::string FormatNumberItem(const ReportValue& value, std::string_view mask) {
  if (value.IsNull()) return {};
  const std::size_t formatStart = NumberFormatStart(mask);
  const std::string_view format = mask.substr(formatStart);
  double number = 0;
  std::string text;
  // A value that is not a number prints its own text behind the same prefix.
  if (ReportValueAsNumber(value, number))
    text = format.empty() ? FormatReportValue(value, {}) : FormatNumberMask(number, format);
  else
    text = value.Text;
  return std::string(mask.substr(0, formatStart)) + text;
}

std::optional<std::string> NumberItemSheetFormat(std::string_view mask, const std::string& printed,
                                                 double number) {
  const std::string_view format = mask.substr(NumberFormatStart(mask));
  const std::string shown = format.empty() ? FormatReportValue(ReportValue::FromNumber(number), {})
                                           : FormatNumberMask(number, format);
  if (shown.empty() || printed.size() < shown.size() ||
      printed.compare(printed.size() - shown.size(), shown.size(), shown) != 0)
    return std::nullopt;
  const std::string prefix = printed.substr(0, printed.size() - shown.size());
  // The prefix is put between double quotes, so one that holds a quote cannot be written. Printed
  // "USD1,234" with shown "1,234" leaves the prefix USD.
  if (prefix.find('"') != std::string::npos) return std::nullopt;
  const std::string quoted = prefix.empty() ? std::string() : "\"" + prefix + "\"";
  // An empty string is a result of its own, unlike nullopt: the number matched and has no format
  // to set.
  if (format.empty()) return quoted.empty() ? std::string() : quoted + "General";
  return quoted + std::string(format);
}

std::string ConvertNumberItemText(std::string text, bool hasCurrency, const std::string& currency) {
  const std::size_t open = Big5Find(text, "!<");
  if (open != std::string::npos) {
    const std::size_t close = Big5Find(text, ">!", open + 2);
    if (close != std::string::npos) {
      // Text that is not a number counts as 0 and empties the item. What follows ">!" is dropped:
      // "A!<3>!B" gives "A3", "A!<0>!B" nothing.
      const int n = TextToIntDef(Trim(std::string_view(text).substr(open + 2, close - open - 2)), 0);
      text = n > 0 ? text.substr(0, open) + std::to_string(n) : std::string();
    }
  }
  const std::size_t code = Big5Find(text, "%s");
  if (code != std::string::npos && hasCurrency) text.replace(code, 2, currency);
  const std::size_t ntd = Big5Find(text, "%t");
  if (ntd != std::string::npos) text.replace(ntd, 2, "NTD");
  return text;
}

std::string DropMarkerLine(const std::string& memo) {
  const std::vector<std::string> lines = SplitTextLines(memo);
  if (lines.empty()) return memo;
  std::string first = lines.front();
  std::erase(first, ' ');
  // The second byte of a Big5 character can equal "^" or "_", so a plain byte search could match
  // inside one.
  if (Big5Find(first, "^_") == std::string::npos && Big5Find(first, "^^") == std::string::npos) return memo;
  std::vector<std::string> rest(lines.begin() + 1, lines.end());
  std::string out = JoinTextLines(rest);
  // Takes off the line break expected behind the last joined line; the size test covers a memo
  // with nothing after its marker line.
  if (out.size() >= 2) out.resize(out.size() - 2);
  return out;
}

void PutExportText(std::string& line, int start, int length, const std::string& text, bool number) {
  if (start < 1 || length < 1 || line.empty()) return;
  std::string piece;
  if (number) {
    std::string digits = text;
    std::erase(digits, ',');
    if (digits.size() >= static_cast<std::size_t>(length))
      piece = digits.substr(digits.size() - static_cast<std::size_t>(length));
    else
      piece = std::string(static_cast<std::size_t>(length) - digits.size(), ' ') + digits;
  } else {
    piece = std::string(Big5SafeHead(text, static_cast<std::size_t>(length)));
  }
  const std::size_t column = static_cast<std::size_t>(start - 1);
  // The last position stays free: a line of 80 takes text in its first 79. The test for an empty
  // line above keeps this subtraction from wrapping.
  const std::size_t last = line.size() - 1;
  if (column >= last) return;
  piece = std::string(Big5SafeHead(piece, last - column));
  PutTextAtColumn(line, column, piece);
}

}  // namespace vyr
