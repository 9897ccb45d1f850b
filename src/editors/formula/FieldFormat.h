// Formatting a value typed, computed or copied into a body field by the
// field's attributes: numbers with unit and sign right-aligned in the field
// width, dates in ROC or Gregorian form, text aligned left, right or centred.
#pragma once

#include <functional>
#include <string>

#include "editors/formula/FieldAttributes.h"

namespace vyr {

// What the formatter needs of the row it formats for.
struct FieldFormatContext {
  // The field is the body's row-mark column: numbers are only right-aligned
  // and the row marks T, B, S and "-" stay unpadded.
  bool OnRowMarkField = false;
  // The unit of the nearest row above whose value has a number above 0, a
  // unit, and no prefix other than "@" or "#"; null when units are not
  // inherited (switch off, or the first row).
  std::function<std::string()> UnitFromAbove;
  // Singular (number not above 1, or singular asked) or plural text of a
  // unit by the Complex table; null when plural units are off. Returns the
  // unit unchanged when the table does not know it.
  std::function<std::string(const std::string& unit, bool singular)> PluralUnit;
  bool KeepUnitCase = false;  // setting UnitNotUppercase
};

// The text formatted by attr. Texts that cannot be read as a number or a
// date are kept as typed; a number too wide for the field shows "nil".
std::string FormatFieldText(const std::string& text, const TCellParam& attr,
                            const FieldFormatContext& context);

// A number followed by a unit, as the formula engine hands its results to
// FormatFieldText: plain digits, no trailing zeros.
std::string NumberWithUnit(double value, const std::string& unit);

// A number cell about to be edited: for the attributes A, C, T, R, m and r
// the text trimmed and without its thousands separators; other texts as
// they are.
std::string TextForEditing(const std::string& text, const std::string& attribute);

// Decimals code 108 keeps the decimals the user typed: when the typed and
// the formatted number are equal and above 0 and the typed number ends in
// "0" after a ".", its decimal part replaces the formatted one (prefix in
// front, a right unit after, padded to the unit length, the whole padded on
// the left to the formatted width when it fits). Other codes, and texts
// that do not qualify, give the formatted text.
std::string KeepTypedDecimals(int decimalCode, int unitLength, const std::string& unitPosition,
                              const std::string& formatted, const std::string& typed);

// Whether an item-body field shows its total-block rule lines through
// TotalRowDisplayText: defined for the items with a sum mode other than
// "X", and one of the summed amount and weight fields of the work's kind
// (imports 8, 11, 21, 30, 34, 45, 58, 64, 82, 83, 85, 86, 87, 98; exports
// 8, 11, 13, 22, 23).
bool UsesTotalRowDisplay(const std::string& ieType, int fieldNo, bool defined, const std::string& sumMode);

// What a body cell shows: its text, except the rule lines of the total block
// ("-" or "v" over the whole field size on rows marked "T" or "S"), which
// the declaration-style screens show empty.
std::string TotalRowDisplayText(const std::string& text, const std::string& rowMark, int fieldSize,
                                bool declarationScreen);

}  // namespace vyr
