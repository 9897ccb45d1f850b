// The field formatter of the line-item editor and the formula engine.
#include "editors/formula/FieldFormat.h"

#include <algorithm>

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextOperations.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

int Bytes(const std::string& text) { return static_cast<int>(text.size()); }

// Exactly width bytes: blanks in front, the last width bytes kept.
std::string AlignRight(const std::string& text, int width) {
  // A width of -1 means the field has no width. With width 5 "12" becomes "   12"; with width 4
  // "123456" becomes "3456".
  if (width < 0) return text;
  return RightChars(SpaceString(width) + text, width);
}

// The unit padded with blanks or cut, on a character boundary, to width.
std::string FitUnit(const std::string& unit, int width) {
  // A cut that would split a two-byte character leaves the head one byte short; the padding fills
  // it, so the columns stay aligned.
  if (width <= 0) return std::string();
  return PadRightSpaces(std::string(Big5SafeHead(unit, static_cast<std::size_t>(width))), width);
}

// Completes the unit of one text and remembers that it did, even when the unit stayed empty.
// FormatFieldNumber has two places where completion can fall due and asks Done so that it runs
// once. It keeps references to the attributes and the context, so it must not outlive the call
// that made it.
class UnitCompletion {
 public:
  UnitCompletion(const TCellParam& attr, const FieldFormatContext& context)
      : attr_(attr), context_(context) {}

  // Fills an empty unit from the rows above, else the default unit, and
  // turns it singular or plural by the number.
  void Complete(std::string& unit, double number, bool alwaysSingular) {
    done_ = true;
    if (unit.empty() && context_.UnitFromAbove) unit = context_.UnitFromAbove();
    if (unit.empty()) unit = attr_.DefaultUnit;
    if (!unit.empty() && context_.PluralUnit) unit = context_.PluralUnit(unit, alwaysSingular || number <= 1);
  }
  bool Done() const { return done_; }

 private:
  const TCellParam& attr_;
  const FieldFormatContext& context_;
  bool done_ = false;
};

// Formats an "r" field, the kind that may hold a negative number. The text is split into prefix,
// number and unit, the number is written without either, and the parts are joined again and
// aligned in the field width.
std::string FormatSignedFieldNumber(const std::string& text, const TCellParam& attr,
                                    const FieldFormatContext& context) {
  std::string prefix, unit;
  double number = 0;
  SplitNumberTextEx(text, prefix, number, unit, context.KeepUnitCase, attr.UseDOZ, true);
  // When prefix and unit make up the whole text, blanks aside, nothing was left over for a number,
  // so the 0 is no typed value and the text is kept. An empty text ends here too.
  if (number == 0 && RemoveAllOf(Trim(text), " ") == RemoveAllOf(prefix + unit, " ")) return text;
  // The sign stays in the prefix: the number is written bare behind it.
  const bool unitRight = Big5UpperCase(attr.UnitPosition) == "R";
  UnitCompletion completion(attr, context);
  // The singular is asked for whatever the number is, unlike in FormatFieldNumber.
  if (unitRight && attr.UnitLength > 0) completion.Complete(unit, number, true);
  const std::string numberText = Trim(QuantityToText("", "", attr.Decimal, number, -1, attr.UseDOZ, "r"));
  if (unitRight) {
    unit = FitUnit(unit, attr.UnitLength);
    if (prefix != "-") prefix.clear();
  }
  std::string result = prefix + numberText + unit;
  if (attr.FieldLength != -1) {
    // The separators give way first, because AlignRight drops leading bytes of a text that is too
    // long. "-1,234,567PCS " has 14 bytes; without commas it has 12 and fits a field of 12.
    if (Bytes(result) > attr.FieldLength) result = RemoveAllOf(result, ",");
    result = AlignRight(result, attr.FieldLength);
  }
  return result;
}

// Formats "R" and "m" fields. The sign is kept apart from the prefix and gets its place last,
// because the width left for it is known only after number and unit are set.
std::string FormatFieldNumber(const std::string& text, const std::string& attrLetter, const TCellParam& attr,
                              const FieldFormatContext& context) {
  const bool typedZero = !Trim(text).empty() && Trim(text)[0] == '0';
  std::string prefix, unit;
  double number = 0;
  SplitNumberTextEx(text, prefix, number, unit, context.KeepUnitCase, attr.UseDOZ, true);
  // A minus keeps the text as typed: only "r" fields hold negative numbers.
  std::string sign;
  // A leading "+" or "'" is taken off first, so that the check below sees only the rest: the
  // prefix "+@" passes as sign "+" and prefix "@".
  if (!prefix.empty() && (prefix[0] == '+' || prefix[0] == '\'')) {
    sign = prefix.substr(0, 1);
    prefix.erase(0, 1);
  }
  if (!prefix.empty() && prefix != "@" && prefix != "#" && prefix != "!") return text;
  // A number of 0 is formatted only when the text begins with "0" and has no prefix. Otherwise the
  // 0 may just mean that no number was found, and the text is kept.
  if (!(number > 0) && !(number == 0 && typedZero && prefix.empty())) return text;

  const bool unitRight = Big5UpperCase(attr.UnitPosition) == "R";
  UnitCompletion completion(attr, context);
  if (unitRight && number > 0 && attr.UnitLength > 0) completion.Complete(unit, number, false);
  std::string result =
      QuantityToText(prefix, unit, attr.Decimal, number, attr.FieldLength, attr.UseDOZ, attrLetter);
  // The sign takes the place of a leading blank, so the width does not change.
  if (!sign.empty() && !result.empty() && result[0] == ' ') result[0] = sign[0];

  if (!unitRight) {
    // The sign found no blank in front, so the text is built again with the sign as part of the
    // prefix.
    if (!sign.empty() && Trim(result).substr(0, 1) != sign)
      result = QuantityToText(sign + prefix, unit, attr.Decimal, number, attr.FieldLength, attr.UseDOZ,
                              attrLetter);
    return result;
  }
  // This is reached for a typed 0, which the completion above leaves out; its unit is filled only
  // after the number text was made.
  if (!completion.Done() && attr.UnitLength > 0) completion.Complete(unit, number, false);
  unit = FitUnit(unit, attr.UnitLength);
  // The sign is taken out again because the width check below counts it separately; left in, it
  // would count twice.
  if (!sign.empty() && !result.empty() && result[0] == sign[0]) result[0] = ' ';
  if (attr.FieldLength < 0) return Trim(sign + result) + unit;
  // With field length 10, unit length 4 and sign "+", "12,345" needs 6 + 1 + 4 = 11 bytes, so the
  // number is refitted into 10 - 4 = 6. The blanks before "nil" keep it right-aligned once the
  // unit is added and the front is cut.
  if (attr.FieldLength < Bytes(Trim(result)) + Bytes(sign) + attr.UnitLength) {
    result = FitNumberText(Trim(result), attr.FieldLength - attr.UnitLength);
    if (result == "nil") result = SpaceString(attr.FieldLength) + "nil";
  }
  // Where the check above found room, only leading blanks drop off: "    12,345" and "PCS " in a
  // field of 10 give "12,345PCS ".
  result = RightChars(result + unit, attr.FieldLength);
  if (sign.empty()) return result;
  // The sign goes to the left edge of the field, not next to the digits.
  if (!result.empty() && result[0] == ' ') {
    result[0] = sign[0];
    return result;
  }
  // With no blank in front, sign, number and unit are fitted together. If that gives "nil", blanks
  // as wide as the unit follow it, so it stands in the number's place.
  result = FitNumberText(sign + Trim(result), attr.FieldLength);
  if (result == "nil")
    return RightChars(SpaceString(attr.FieldLength) + "nil" + SpaceString(attr.UnitLength), attr.FieldLength);
  return AlignRight(result, attr.FieldLength);
}

std::string FormatFieldDate(const std::string& text, bool roc) {
  TDateTime date = 0;
  if (!ParseDateText(RemoveAllOf(text, " "), date) || date <= 0) return text;
  if (roc) return FormatROCDate(Global.DateFormatText, date);
  DateParts parts = DecodeDate(date);
  // Two-digit years read as ROC years of the 1900s belong to this century.
  if (parts.Year < 1960) {
    TDateTime moved = 0;
    // A typed year 5 read as a ROC year is 1916, and 1916 + 89 = 2005. When the day does not exist
    // in the moved year, as 29 February 1916 in 2005, the date stays as read.
    if (TryEncodeDate(parts.Year + 89, parts.Month, parts.Day, moved)) date = moved;
  }
  return FormatDateText("yyyy/mm/dd", date);
}

}  // namespace

std::string FormatFieldText(const std::string& text, const TCellParam& attr,
                            const FieldFormatContext& context) {
  std::string letter = attr.Attribute == "W" ? "X" : attr.Attribute;
  // This must come before the number branches, or the row-mark column would be formatted as a
  // quantity with a unit. As "A" it is only aligned.
  if ((letter == "R" || letter == "m") && context.OnRowMarkField) letter = "A";
  if (letter == "R" || letter == "m") return FormatFieldNumber(text, letter, attr, context);
  if (letter == "r") return FormatSignedFieldNumber(text, attr, context);
  if (letter == "A" || letter == "T") {
    const std::string mark = Trim(text);
    if (context.OnRowMarkField && (mark == "T" || mark == "B" || mark == "S" || mark == "-")) return text;
    return AlignRight(text, attr.FieldLength);
  }
  if (letter == "D") return FormatFieldDate(text, true);
  if (letter == "d") return FormatFieldDate(text, false);
  if (letter == "L") return TrimLeft(text);
  if (letter == "C") {
    const std::string trimmed = Trim(text);
    // "ABC" in a field of 10 gets (10 - 3) / 2 = 3 blanks in front, and the cut at 10 leaves 4
    // behind. With less than two bytes free, or no field width, the trimmed text is returned
    // without padding.
    const int pad = (attr.FieldLength - Bytes(trimmed)) / 2;
    if (pad < 1) return trimmed;
    return std::string(Big5SafeHead(SpaceString(pad) + trimmed + SpaceString(attr.FieldLength),
                                    static_cast<std::size_t>(attr.FieldLength)));
  }
  return text;
}

std::string NumberWithUnit(double value, const std::string& unit) { return FloatToPlainText(value) + unit; }

std::string TextForEditing(const std::string& text, const std::string& attribute) {
  static const std::string kNumberAttributes[] = {"A", "C", "T", "R", "m", "r"};
  if (std::find(std::begin(kNumberAttributes), std::end(kNumberAttributes), attribute) ==
      std::end(kNumberAttributes))
    return text;
  std::string plain = Trim(text);
  std::erase(plain, ',');
  return plain;
}

namespace {

// The number of a quantity text as written, its prefix and unit taken off.
std::string BareNumberText(const std::string& text, const std::string& prefix, const std::string& unit) {
  std::string number = Trim(text);
  // Prefix and unit come off only where they match byte for byte; a unit the split had altered
  // would stay in the number. "@1.50PCS" with "@" and "PCS" gives "1.50".
  if (!prefix.empty() && number.starts_with(prefix)) number.erase(0, prefix.size());
  if (!unit.empty() && number.ends_with(unit)) number.erase(number.size() - unit.size());
  return Trim(number);
}

}  // namespace

std::string KeepTypedDecimals(int decimalCode, int unitLength, const std::string& unitPosition,
                              const std::string& formatted, const std::string& typed) {
  if (decimalCode != 108) return formatted;
  std::string fPrefix, fUnit, tPrefix, tUnit;
  double fNumber = 0, tNumber = 0;
  SplitNumberText(formatted, fPrefix, fNumber, fUnit, true);
  SplitNumberText(typed, tPrefix, tNumber, tUnit, true);
  // If formatting rounded the number, the typed decimals would show another value than the
  // formatted one, so they are not put back.
  if (fNumber != tNumber || fNumber <= 0) return formatted;
  const std::string typedNumber = BareNumberText(typed, tPrefix, tUnit);
  const std::size_t typedDot = typedNumber.find('.');
  if (typedDot == std::string::npos || typedNumber.back() != '0') return formatted;
  std::string number = BareNumberText(formatted, fPrefix, fUnit);
  const std::size_t dot = number.find('.');
  // The whole part comes from the formatted text, which keeps its separators: "1,234.5" formatted
  // from a typed "1234.50" becomes "1,234.50".
  number = (dot == std::string::npos ? number : number.substr(0, dot)) + typedNumber.substr(typedDot);
  std::string result = fPrefix + number;
  if (unitPosition == "R") {
    std::string unit = fUnit;
    if (static_cast<int>(unit.size()) < unitLength) unit.resize(static_cast<std::size_t>(unitLength), ' ');
    result += unit;
  }
  // Besides keeping the field width, this keeps the unsigned subtraction below from wrapping
  // around.
  if (result.size() > formatted.size()) return formatted;
  return std::string(formatted.size() - result.size(), ' ') + result;
}

bool UsesTotalRowDisplay(const std::string& ieType, int fieldNo, bool defined, const std::string& sumMode) {
  if (!defined || sumMode == "X") return false;
  static constexpr int kImport[] = {8, 11, 21, 30, 34, 45, 58, 64, 82, 83, 85, 86, 87, 98};
  static constexpr int kExport[] = {8, 11, 13, 22, 23};
  if (ieType == "I") return std::find(std::begin(kImport), std::end(kImport), fieldNo) != std::end(kImport);
  if (ieType == "E") return std::find(std::begin(kExport), std::end(kExport), fieldNo) != std::end(kExport);
  return false;
}

std::string TotalRowDisplayText(const std::string& text, const std::string& rowMark, int fieldSize,
                                bool declarationScreen) {
  if (!declarationScreen) return text;
  const std::string mark = Trim(rowMark);
  if (mark != "T" && mark != "S") return text;
  // A rule line fills the field: with size 5 "-----" is hidden, while a typed "--" is shown. The
  // test also keeps empty texts from the check below, which would hold for them.
  if (fieldSize <= 0 || static_cast<int>(text.size()) != fieldSize) return text;
  const auto only = [&text](char c) {
    return std::all_of(text.begin(), text.end(), [c](char x) { return x == c; });
  };
  return only('-') || only('v') ? std::string() : text;
}

}  // namespace vyr
