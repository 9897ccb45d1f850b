// How one field of a text export format turns a value into the text written
// into a line: the replacement rules of its name and fixed string, the rule of
// its attribute, numbers by decimal code, dates by length, and the fitting
// and separating of the field.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/export/ExportOptions.h"
#include "platform/system/Clock.h"

namespace vyr {

// Attribute groups.
bool IsNumberAttribute(char attribute);  // N @ & C 4 5 c
bool IsTextAttribute(char attribute);    // A a r S G g 0
bool IsDateAttribute(char attribute);    // 1 2 3 D d t

// The number of a value split into prefix, number and unit; 0 when it does
// not read as a number.
double ExportNumberOf(std::string_view value);

// Blanks on the left, the last length bytes kept.
std::string RightAlignedField(const std::string& text, int length);

struct ReplacementPair {
  std::string From;
  std::string To;
};

// Up to ten "[from][to]" pairs read one after the other from a fixed string;
// reading stops at the first pair that lacks a bracket.
std::vector<ReplacementPair> ReadReplacementPairs(std::string_view fixString);
std::string ApplyReplacementPairs(std::string value, const std::vector<ReplacementPair>& pairs);

// The rules "[/from/to/]" held in a field name, applied to the value in turn.
std::string ApplyNameRules(std::string_view name, std::string value);

// A fixed string "前加[text]" puts the text before the value, "後加[text]" after it.
std::string ApplyPrefixSuffix(std::string value, std::string_view fixString);

// True for a fixed string that begins with "{" and ends with "}".
bool IsBracedFixString(std::string_view fixString);

// Resolves the tested value of a braced fixed string: kind '<' names a header
// entry, '[' a body column of the current row.
using FieldReference = std::function<std::string(char kind, int number)>;

// The rules of attributes a, S, G, g, the prefix and suffix, 0 and r, in that order.
std::string ApplyAttributeRule(char attribute, std::string value, int length, std::string_view fixString,
                               const FieldReference& resolve = {});

// The field with its separator: trimmed when any separator is on; TAB, the
// separator text or CSV quoting with a comma after it; unchanged in fixed width.
std::string SeparateField(std::string value, const ExportOptions& options);

// The field as written into the line: a blank value under a braced fixed
// string unchanged; otherwise the first line of the value wrapped to length,
// padded; trimmed for the partner network, else separated.
std::string FitFieldValue(const std::string& value, int length, std::string_view fixString,
                          const ExportOptions& options);

// A value made only of "-" or only of "v" stretched to length; any other value unchanged.
std::string StretchRuleValue(const std::string& value, int length);

// A number text of attribute C, 4, 5 or c: thousands separators (and for 5
// and c the decimal point) removed, padded with blanks (C, 5) or zeros (4, c)
// to length. A number that does not fit gives the overflow mark "nil"
// right-aligned in length and sets overflow; it is never cut.
std::string StripNumberByAttribute(const std::string& text, char attribute, int length, bool* overflow);

// A number of a header value by part, decimal code and attribute.
std::string FormatEntryNumber(std::string_view value, char part, int length, int decimalCode, char attribute,
                              std::string_view fixString, bool* overflow);

// The body cell a number field reads: its value (trimmed, pairs of Part R
// applied), the stored text and the neighbouring rows of the same column.
struct BodyNumberCell {
  std::string Value;
  std::string Stored;
  std::string RowMark;
  bool HasPrevious = false;
  std::string Previous;
  bool HasNext = false;
  std::string Next;
  bool RowMode = false;
  bool PackingTable = false;
  bool NetWeightColumn = false;
};

std::string FormatBodyNumber(const BodyNumberCell& cell, int length, int decimalCode, char attribute,
                             char part, std::string_view fixString, bool* overflow);

// A text of a body value; value is already cut or merged by the caller.
// previousStartsAt: in row mode, the previous row's column starts with "@".
std::string FormatBodyText(std::string value, bool previousStartsAt, char attribute, char part, int length,
                           std::string_view fixString, const FieldReference& resolve = {});

// The time of a header value: a part before a blank ahead of ":" (else ".")
// dropped, then ":", "." and blanks removed; 0 when it is no time.
TDateTime ParseExportTime(std::string_view text);

// A date, time or date-time in the form of the attribute and length; blank for 0.
std::string FormatDateValue(TDateTime value, int length, char attribute);

// The interchange control code of a run: with length 9 the month letter and
// "ddhhmmss", else "EX" and "yymmddhhmmss".
std::string MakeDataCode(int length, TDateTime now);

}  // namespace vyr
