/*
 * Reshapes text for fields of a fixed width, escapes CSV values, and finds positions in quoted
 * text and in check messages. The conversion works in steps on one result that starts as the value
 * itself: number to text, then alignment or date form, then the unit at the right end, then
 * trimming or centring. A step that does not apply leaves the result of the step before. Widths
 * are bytes of Big5 text, so cuts go through SafeTail or Big5SafeHead.
 */
#include "common/datafile/FieldValueConversion.h"

#include <cmath>
#include <cstdlib>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/Wording.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The last n bytes of a text, starting on a character boundary.
std::string SafeTail(const std::string& text, std::size_t n) {
  if (text.size() <= n) return text;
  // When the cut falls inside a two-byte character the start moves past it, so the result can be a
  // byte shorter than n.
  std::size_t start = text.size() - n;
  while (start < text.size() && !IsBig5CharBoundary(text, start)) ++start;
  return text.substr(start);
}

std::string PadOrCut(const std::string& text, int width) {
  if (width <= 0) return {};
  // The cut can come out a byte short, and the blanks then fill it to exactly width.
  std::string cut(Big5SafeHead(text, static_cast<std::size_t>(width)));
  return cut + std::string(static_cast<std::size_t>(width) - cut.size(), ' ');
}

}  // namespace

void ConvertValueForFieldType(const std::string& value, const std::string& fieldType,
                              const std::string& unitPosition, const std::string& fieldName,
                              const std::string& itemNoFieldName, int fieldLength, int unitLength,
                              int decimals, bool dozenOption, std::string& result) {
  // Tells a typed zero from a text that gave no number: both can end with number 0, but only the
  // typed one begins with "0".
  const bool zeroLead = Trim(value).rfind('0', 0) == 0;
  const bool itemNoField = fieldName == itemNoFieldName;
  std::string type = fieldType;
  if ((type == "R" || type == "m") && itemNoField) type = "A";
  const bool numeric = type == "R" || type == "m";
  result = value;
  double number = 0;
  std::string unit;
  char sign = 0;
  if (numeric) {
    std::string prefix;
    SplitNumberTextEx(value, prefix, number, unit, Global.UnitNotUppercase, dozenOption, true);
    // The sign comes off first so that a mark behind it is still recognised, as with the prefix
    // "-@".
    if (!prefix.empty() && (prefix[0] == '-' || prefix[0] == '+')) {
      sign = prefix[0];
      prefix.erase(0, 1);
    }
    const bool markPrefix = prefix.empty() || prefix == "@" || prefix == "#" || prefix == "!";
    if (markPrefix && !(number == 0 && !zeroLead)) {
      result = QuantityToText(prefix, unit, decimals, number, fieldLength, dozenOption, type);
      if (sign && !result.empty()) result[0] = sign;
    }
  }
  if (type == "A" || type == "T") {
    // These marks in the item-number field stay as they are, neither padded nor cut.
    const bool rowMark = itemNoField && (result == "T" || result == "B" || result == "S" || result == "-");
    if (!rowMark && fieldLength > 0) {
      if (static_cast<int>(result.size()) < fieldLength)
        result = std::string(static_cast<std::size_t>(fieldLength) - result.size(), ' ') + result;
      // With a length of 5, "12" becomes three blanks and "12", while "1234567" keeps its end,
      // "34567".
      result = SafeTail(result, static_cast<std::size_t>(fieldLength));
    }
  }
  if (type == "D" || type == "d") {
    TDateTime date = 0;
    if (ParseDateText(value, date)) {
      if (type == "D") {
        result = FormatDateText("eee/mm/dd", date);
      } else {
        // A two-digit year read as a Gregorian one was an ROC year.
        const DateParts parts = DecodeDate(date);
        TDateTime moved = 0;
        // The year 1915 becomes 2004. A day the moved year lacks, such as 29 February 1916 moved
        // to 2005, fails to encode and the date stays.
        if (parts.Year < 1960 && TryEncodeDate(parts.Year + 89, parts.Month, parts.Day, moved)) date = moved;
        result = FormatDateTimeGeneral("yyyy/mm/dd", date);
      }
    }
  }
  if (numeric && Big5UpperCase(unitPosition) == "R" && (number > 0 || (number == 0 && zeroLead))) {
    std::string unitText = PadOrCut(unit, unitLength);
    // A sign is blanked so that Trim leaves it out of the width; it goes back below only over a
    // blank, not over a digit.
    if (!result.empty() && (result[0] == '-' || result[0] == '+')) result[0] = ' ';
    if (unitLength + static_cast<int>(Trim(result).size()) > fieldLength) {
      result = FitNumberText(Trim(result), fieldLength - unitLength);
      if (result == "nil") {
        // The unit is blanked too: with lengths 10 and 3 the tail cut below leaves four blanks,
        // "nil" and three blanks.
        result = std::string(static_cast<std::size_t>(std::max(fieldLength, 0)), ' ') + "nil";
        unitText = std::string(unitText.size(), ' ');
      }
    }
    // With lengths 10 and 3, "1234.50" padded to 10 bytes and "PCS" join to 13 bytes, and the last
    // 10 are "1234.50PCS".
    result = SafeTail(result + unitText, static_cast<std::size_t>(std::max(fieldLength, 0)));
    if (sign && !result.empty() && result[0] == ' ') result[0] = sign;
  }
  if (type == "L") result = TrimLeft(result);
  if (type == "C") {
    const std::string trimmed = Trim(result);
    if (static_cast<int>(trimmed.size()) >= fieldLength) {
      result = trimmed;
    } else {
      // Half the free width goes in front and nothing is filled behind: "abc" in a length of 10
      // gets three blanks.
      const std::size_t front = static_cast<std::size_t>(fieldLength - static_cast<int>(trimmed.size())) / 2;
      result =
          std::string(Big5SafeHead(std::string(front, ' ') + trimmed, static_cast<std::size_t>(fieldLength)));
    }
  }
}

void CsvEscapeValue(const std::string& value, bool markLeadingZero, std::string& result) {
  result = value;
  if (markLeadingZero && !value.empty() && value[0] == '0' &&
      value.find_first_not_of("0123456789.") == std::string::npos)
    result = "'" + value;
  result = Big5ReplaceAll(result, "\"", "\"\"");
}

int PosOutsideQuotes(const std::string& part, const std::string& text) {
  if (part.empty()) return 0;
  bool inside = false;
  for (std::size_t pos = 0; pos < text.size(); pos += Big5CharSize(text, pos)) {
    // Tested before the quote is counted, so a part beginning with an opening quote is found.
    // Searching "a,b",c for a comma gives 6, the one after the closing quote.
    if (!inside && text.compare(pos, part.size(), part) == 0) return static_cast<int>(pos) + 1;
    if (text[pos] == '"') inside = !inside;
  }
  return 0;
}

int ParseCheckMessageAtCaret(const std::vector<std::string>& lines, int caretLine, int& itemNo, int& entryNo,
                             std::string& part, std::string& fieldName) {
  const std::string errorMark = LocalizeWording("[錯誤]"_b5);
  const std::string warningMark = LocalizeWording("[警告]"_b5);
  const std::string bodyWord = LocalizeWording("表身"_b5);
  std::string item;
  int last = std::min(caretLine, static_cast<int>(lines.size()) - 1);
  for (int i = last; i >= 0 && item.empty(); --i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    if (line.rfind(errorMark, 0) != 0 && line.rfind(warningMark, 0) != 0) continue;
    const std::size_t open = Big5Find(line, "(");
    if (open == std::string::npos) continue;
    const std::size_t semicolon = Big5Find(line, ";", open);
    if (semicolon == std::string::npos) continue;
    const std::size_t second = Big5Find(line, ";", semicolon + 1);
    const std::size_t close = Big5Find(line, ")", semicolon + 1);
    if (second != std::string::npos && (close == std::string::npos || second < close)) {
      part = line.substr(open + 1, semicolon - open - 1);
      item = line.substr(semicolon + 1, second - semicolon - 1);
      fieldName =
          close == std::string::npos ? line.substr(second + 1) : line.substr(second + 1, close - second - 1);
    } else if (close != std::string::npos && line.substr(semicolon + 1, close - semicolon - 1) == bodyWord) {
      // A message that names only the body, with no item or field, stands for field X1 of the
      // first item.
      part = line.substr(open + 1, semicolon - open - 1);
      fieldName = "X1";
      item = "第1項"_b5;
    }
  }
  if (item.empty()) return 0;
  // Set only once a place is found; until then both numbers keep what the caller gave. One of the
  // two stays -1.
  itemNo = -1;
  entryNo = -1;
  if (item[0] == 'E') {
    entryNo = std::atoi(item.c_str() + 1);
  } else {
    std::string prefix, unit;
    double number = 0;
    SplitNumberText(item, prefix, number, unit);
    itemNo = static_cast<int>(std::trunc(number));
    if (unit == LocalizeWording("行"_b5)) itemNo += 100000;
    if (itemNo <= 0) fieldName.clear();
  }
  return itemNo > 0 || entryNo > 0 ? mrYes : 0;
}

}  // namespace vyr
