// Text helpers on header-field values: hexadecimal digits, blank clean-up,
// upper-casing outside quotes for tag searches, laying a raw value into a
// field's print mask, and the manufacturer block of a declaration.
#pragma once

#include <array>
#include <string>

namespace vyr {

class DataSet;

// The value of the first character as a hexadecimal digit: "0"-"9" and
// "A"-"F"; anything else (lower-case letters too) 0.
int HexDigitValue(const std::string& text);
// The character of the first two hexadecimal digits (a missing digit is 0).
char HexPairToChar(const std::string& text);

// Full-width blanks become blanks, runs of blanks one blank, the ends trimmed.
std::string CollapseBlanks(const std::string& text);

// Letters a-z outside double quotes upper-cased byte by byte (a trail byte in
// that range too, so the text and a tag treated alike still match).
std::string UpperCaseOutsideQuotes(const std::string& text);

// Lays a raw value into the field's print mask ("^" and "_" mark the
// character positions, other characters are separators left blank). True
// when the value was laid out (value replaced); false leaves both texts
// padded with blanks to the same length. Declaration numbers (EY39) get their
// two blanks after the first two characters; the "/" of date fields goes.
bool FillValueIntoMask(int entryNo, std::string& mask, std::string& value);

// Byte lengths of the eight manufacturer items (Chinese name, English name,
// Chinese address, English address, business number, telephone, fax,
// e-mail): 220, 220, 220, 220, 50, 20, 20, 50 unless the trade-facilitation
// field map gives others.
std::array<int, 8>& ManufacturerItemLengths();

// The manufacturer block read from the header fields of the open Entry
// table. mode 0 follows the master form's switch FI56, 1 takes the fixed
// fields, 2 the manufacturer role fields. asLabels gives one "caption：value"
// line per item; otherwise one print line of padded items.
std::string ComposeManufacturerText(DataSet& entry, int mode, bool keepEnglish, bool keepChineseBeside,
                                    bool asLabels);

}  // namespace vyr
