// Values as fields store them: a text value brought into the form of a body
// field's type (exchange forms, invoice and packing transfer), a value made
// safe for a CSV field, a search outside double quotes, and the place a
// sender's check message names.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// The value in the form of a field of type fieldType ("R"/"m" numbers with
// decimals and unit, "A"/"T" right-aligned texts, "D" ROC and "d" Gregorian
// dates, "L" without leading blanks, "C" centred); unitPosition "R" puts the
// unit at the right end of the field. Unreadable numbers and dates leave
// the value as it is.
void ConvertValueForFieldType(const std::string& value, const std::string& fieldType,
                              const std::string& unitPosition, const std::string& fieldName,
                              const std::string& itemNoFieldName, int fieldLength, int unitLength,
                              int decimals, bool dozenOption, std::string& result);

// Every double quote doubled; with markLeadingZero a value of digits and
// points beginning with "0" gets "'" in front (a spreadsheet keeps the zeros).
void CsvEscapeValue(const std::string& value, bool markLeadingZero, std::string& result);

// The 1-based position of part in text outside double quotes; 0 when none.
int PosOutsideQuotes(const std::string& part, const std::string& text);

// From the caret's line upwards, the first check message ("[錯誤]" or
// "[警告]" ... "(part;item;field)"): the item number (+100000 for a line,
// 行) or the header entry number (an item "E" + number), the part and the
// field. 6 when a place was found, else 0.
int ParseCheckMessageAtCaret(const std::vector<std::string>& lines, int caretLine, int& itemNo, int& entryNo,
                             std::string& part, std::string& fieldName);

}  // namespace vyr
