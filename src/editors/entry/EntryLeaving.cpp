// Tidying a header entry's value as it is left.
#include "editors/entry/EntryLeaving.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/dates/EntryDates.h"
#include "common/text/Big5Text.h"
#include "common/text/FieldTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextOperations.h"
#include "editors/entry/EntryMemo.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The caret and each underscore stand for one character, so the short masks give the year two
// places and the long ones three; otherwise the pairs are alike, with two blanks between groups.
constexpr const char* kShortDateMask = "^_  ^_  ^_";
constexpr const char* kLongDateMask = "^__  ^_  ^_";
constexpr const char* kShortDateTimeMask = "^_  ^_  ^_  ^_  ^_";
constexpr const char* kLongDateTimeMask = "^__  ^_  ^_  ^_  ^_";

// For comparing and measuring masks only. The stored mask keeps its blanks, because they decide
// where the value's characters stand on the line below.
std::string StrippedMask(const std::string& line) { return Trim(RemoveUnquotedBlanks(line)); }

// The first line changed towards the fitted mask: widened or narrowed in
// place by one character, so that separators the user set stay.
std::string AdjustedMask(const std::string& old, const std::string& fitted) {
  // Four blanks is what both plain date masks hold, two gaps of two, so there is no spacing of the
  // user's to keep and the fitted mask is taken whole.
  if (std::count(old.begin(), old.end(), ' ') == 4) return fitted;
  // Measured without blanks the plain masks are 6 and 7 long, so a difference of one means that
  // the year group alone changed its width.
  const std::size_t oldLength = StrippedMask(old).size();
  const std::size_t newLength = StrippedMask(fitted).size();
  std::string mask = old;
  if (newLength == oldLength + 1) {
    // The leftmost group is the year. It grows into the blank behind it, so the later groups keep
    // their columns: "^_   ^_   ^_" becomes "^__  ^_   ^_". Without a blank there, the fitted mask
    // is returned instead.
    const std::size_t field = Big5Find(mask, "^_");
    if (field != std::string::npos && field + 2 < mask.size() && mask[field + 2] == ' ') {
      mask[field + 2] = '_';
      return mask;
    }
  } else if (newLength + 1 == oldLength) {
    // Narrowing is the reverse: the third place of the year becomes a blank and the line keeps its
    // length.
    const std::size_t field = Big5Find(mask, "^__");
    if (field != std::string::npos) {
      mask[field + 2] = ' ';
      return mask;
    }
  }
  return fitted;
}

// "100 1 2 10 30" as "100/1/2 10:30": the blanks of a date and time typed
// apart. Fewer than two blanks leave the text.
std::string DateTimeWithSeparators(const std::string& typed) {
  std::string text = Trim(typed);
  while (text.find("  ") != std::string::npos) text = Big5ReplaceAll(text, "  ", " ");
  if (std::count(text.begin(), text.end(), ' ') < 2) return text;
  // For "100 1 2 10 30" the blanks are at 3, 5, 7 and 10. The first two become slashes, the third
  // stays as the gap between date and time, and the fourth becomes the colon.
  std::vector<std::size_t> blanks;
  for (std::size_t at = 0; at < text.size(); ++at)
    if (text[at] == ' ') blanks.push_back(at);
  // A first word of five or more characters is not a year standing alone: "2010/1/2 10 30" has its
  // first blank at 8 and is left as it is.
  if (blanks[0] >= 5) return text;
  text[blanks[0]] = '/';
  text[blanks[1]] = '/';
  if (blanks.size() > 3) text[blanks[3]] = ':';
  return text;
}

}  // namespace

std::string ExpandEntryTabs(const std::string& line) {
  std::string expanded;
  for (std::size_t at = 0; at < line.size(); at += Big5CharSize(line, at)) {
    if (line[at] != '\t') {
      // Whole characters are copied, so both bytes of a Big5 character stay together.
      expanded.append(line, at, Big5CharSize(line, at));
      continue;
    }
    // The tab's position counted from 1 in the text as expanded so far.
    const std::size_t position = expanded.size() + 1;
    // "ab" and a tab: the tab is at position 3 and gives 6 blanks, so the next character is the
    // ninth. At position 8 it gives one blank and ends at the same column.
    expanded.append(position % 8 == 0 ? 1 : 9 - position % 8, ' ');
  }
  return TrimRight(expanded);
}

bool IsDateMask(const std::string& line) {
  const std::string mask = StrippedMask(line);
  return mask == StrippedMask(kShortDateMask) || mask == StrippedMask(kLongDateMask);
}

bool IsDateTimeMask(const std::string& line) {
  const std::string mask = StrippedMask(line);
  return mask == StrippedMask(kShortDateTimeMask) || mask == StrippedMask(kLongDateTimeMask);
}

bool FitDateUnderMask(std::vector<std::string>& lines, int entryNo) {
  if (lines.size() < 2 || !IsDateMask(lines[0])) return false;
  TDateTime date = 0;
  if (!ParseDateText(Trim(lines[1]), date)) return false;
  // The fitting works on copies, so a date that cannot be fitted leaves both lines as the user
  // typed them.
  std::string mask = lines[0];
  std::string value;
  if (!FitDateToPrintMask(DateToDisplayText(date), mask, value, entryNo)) return false;
  if (StrippedMask(mask) != StrippedMask(lines[0])) lines[0] = AdjustedMask(lines[0], mask);
  lines[1] = value;
  return true;
}

bool FitDateTimeUnderMask(std::vector<std::string>& lines) {
  if (lines.size() < 2 || !IsDateTimeMask(lines[0])) return false;
  TDateTime value = 0;
  // The text is first read as it stands. Only when that fails are separators put in and the parts
  // before and after the first blank read as date and time, with any blanks left in the time
  // removed.
  if (!ParseDateText(Trim(lines[1]), value)) {
    const std::string text = DateTimeWithSeparators(lines[1]);
    const std::size_t blank = text.find(' ');
    TDateTime date = 0;
    TDateTime time = 0;
    if (blank == std::string::npos || !ParseDateText(text.substr(0, blank), date) ||
        !ParseTimeText(RemoveAllOf(text.substr(blank + 1), " "), time))
      return false;
    value = date + time;
  }
  if (value <= 0) return false;
  // Unlike the plain date, the mask line is replaced whole here, so spacing the user gave it is
  // not kept.
  lines[0] = value <= EncodeDate(2010, 12, 31) ? kShortDateTimeMask : kLongDateTimeMask;
  lines[1] = FormatDateText("eee  mm  dd  hh  nn", value);
  return true;
}

void TidyEntryLines(std::vector<std::string>& lines, int entryNo) {
  // Dates are laid under their masks by the date fitting alone: a value that
  // is no date stays as typed.
  const bool dated = lines.size() >= 2 && (IsDateMask(lines[0]) || IsDateTimeMask(lines[0]));
  // Each fitting checks for its own kind of mask, so a date-time mask fails the first call and is
  // taken by the second. At most one of them changes the lines.
  if (dated && !FitDateUnderMask(lines, entryNo)) FitDateTimeUnderMask(lines);
  if (lines.size() >= 2 && !dated) {
    // The mask is passed as a copy and only the value is taken back, so the first line stays
    // unchanged whatever the filling does to its mask.
    std::string mask = lines[0];
    std::string value = lines[1];
    if (FillValueIntoMask(entryNo, mask, value)) lines[1] = value;
  }
  while (!lines.empty() && Trim(lines.back()).empty()) lines.pop_back();
  for (std::string& line : lines) line = ExpandEntryTabs(line);
}

std::string EntryLimitWarning(int entryNo, const std::vector<std::string>& lines, int width, int height) {
  const std::string head = "項次號碼："_b5 + std::to_string(entryNo) + "\r\n";
  const std::string tooHigh = "資料的行數已超過可輸入的行數 ("_b5 + std::to_string(height) + "行)。"_b5;
  // The limits of the master form count every line of the value, a print
  // mask in the first line included.
  const bool high = height >= 1 && static_cast<int>(lines.size()) > height;
  // A limit below 1 is no limit, and a line of exactly the width passes. When both limits are
  // broken, the height text is added to the width warning.
  if (width >= 1) {
    const bool wide = std::any_of(lines.begin(), lines.end(),
                                  [width](const std::string& line) { return Big5CharCount(line) > width; });
    if (wide)
      return head + "資料的字數已超過可輸入的字數 ("_b5 + std::to_string(width) + "字)。"_b5 +
             (high ? "\r\n" + tooHigh : std::string());
  }
  return high ? head + tooHigh : std::string();
}

std::string GrossWeightLine(const std::string& line) {
  if (line.empty()) return line;
  std::string prefix;
  std::string unit;
  double weight = 0;
  SplitNumberText(line, prefix, weight, unit);
  if (weight <= 0) return line;
  // The unit is added only when nothing stands around the number. With the rounding below,
  // "12.3456789" ends as 12.345679 and KGM, while a line with a prefix or unit keeps its own.
  if (Trim(prefix).empty() && Trim(unit).empty()) unit = "KGM";
  // Written plainly, without thousands separators, to six decimals at most.
  return prefix + FloatToPlainText(std::round(weight * 1e6) / 1e6) + unit;
}

void PutValueThroughMask(std::vector<std::string>& lines, const std::string& value, bool dateEntry) {
  if (lines.empty()) {
    lines.push_back(value);
    return;
  }
  // This refers into the list itself, so it must not be read after the push_back below, which may
  // move the strings.
  const std::string& mask = lines[0];
  if (Big5Find(mask, "^_") == std::string::npos) {
    lines[0] = value;
    return;
  }
  const std::string rest = dateEntry ? RemoveAllOf(value, "/") : value;
  // The characters go to the mask's places in order and the other columns stay blank. "100/01/02"
  // of a date entry is first cut to "1000102" and under "^__  ^_  ^_" becomes "100  01  02".
  std::string laid(200, ' ');
  std::size_t next = 0;
  for (std::size_t at = 0; at < mask.size() && at < laid.size() && next < rest.size(); ++at)
    if (mask[at] == '^' || mask[at] == '_') laid[at] = rest[next++];
  // What found no place follows directly, so nothing of the value is lost: "12345" under "^_"
  // stays "12345".
  laid = TrimRight(laid) + rest.substr(next);
  if (lines.size() < 2)
    lines.push_back(laid);
  else
    lines[1] = laid;
}

std::string JoinDeclarationNo(const std::string& first, const std::string& second, const std::string& third,
                              const std::string& fourth) {
  // The fixed width of the second part keeps the third at the same distance from the first, even
  // when the second is empty.
  return first + FitToWidth(second, 2) + third + fourth;
}

}  // namespace vyr
