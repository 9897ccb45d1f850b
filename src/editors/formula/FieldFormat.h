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

}  // namespace vyr
