// How one value becomes the bytes of one field of a flat EDI record: the
// text and number attributes with their numeric descriptor, the value
// transformations a layout row's Part asks for, and the date and time forms.
// Widths count Big5 bytes; nothing here reads settings or opens a window,
// except EDITimeTextValue, which tells the user about a time it cannot read.
#pragma once

#include <string>
#include <string_view>

#include "platform/system/Clock.h"

namespace vyr {

// The value cut Big5-safely to length bytes (a lead byte that would be the
// last byte is left out) and blank-filled to length; length 0 leaves it alone.
std::string FitFlatText(std::string_view value, int length);
// Blank-filled and cut to length bytes, a plain byte cut (length 0: empty).
std::string FitFlatBytes(std::string_view value, int length);

// The text attributes A _ a S s G Y.
std::string FormatFlatTextField(std::string_view value, char attribute, std::string_view fixString,
                                int length);

// The number attributes N 1 n 2 l L. overflow (when given) is set when the
// integer digits of the value do not fit the descriptor or the field: the
// field then holds fewer digits than the value, which customs would read as
// another amount. Decimals beyond the descriptor are cut without carry.
std::string FormatFlatNumberField(std::string_view value, std::string_view descriptor, char attribute,
                                  int length, bool* overflow = nullptr);
// padChar is '0', ' ' or '\0' (left-aligned).
std::string FormatNumberByDescriptor(std::string_view descriptor, char padChar, int length, double number,
                                     bool* overflow = nullptr);

// Part O: the first two characters, then the rest without blanks; two blanks
// between them when the rest has at most 10 characters.
std::string FormatDeclNoForEDI(std::string_view value);
// Part U: the unit (suffix) of a quantity text; the prefix when it has none
// and prefixWhenNoSuffix is set (the main pass; the record blocks take the
// suffix alone).
std::string FlatUnitOf(std::string_view value, bool prefixWhenNoSuffix);
// Part S: the tariff code without "." and "-".
std::string FlatTariffCode(std::string_view value);
// Part P: width bytes from byte startPos (from 1), a plain copy.
std::string FlatPiece(std::string_view value, int startPos, int width);

// A fixed text with "$0D$0A", "$0D" and "$0A" turned into CR LF, CR and LF.
std::string FlatFixedText(std::string_view fixString);

// D: yymmdd (length 6) or yyyymmdd (8), else blanks; d: the ROC date with
// zeros in front, its last length characters; both blank for no date.
std::string FormatFlatDate(char attribute, TDateTime date, int length);
// T: hhmm (length 4) or hhmmss (6); any other length gives asRead. A time of
// 00:00:00 is no time and gives blanks. Fitted to length.
std::string FormatFlatTime(TDateTime time, int length, std::string_view asRead);
// M B b m: the date-time forms, fitted; blanks for no value.
std::string FormatFlatDateTime(char attribute, TDateTime value, int length);
// 4 5 6: the send date (Gregorian, ROC) and time, fitted; blanks for no date.
std::string FormatFlatSendDate(char attribute, TDateTime sendDateTime, int length);
// #: "EX" and the date-time as YYMMDDHHMMSS, not fitted.
std::string FlatInterchangeCode(TDateTime now);

// A time of day from the digits of the text: hh, mm and, with exactly six
// digits, ss. An impossible time is shown to the user in a warning and
// gives 0.
TDateTime EDITimeTextValue(std::string_view text);

}  // namespace vyr
