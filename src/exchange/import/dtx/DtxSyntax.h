// The common syntax of import conversion tables: keyword lines, field rules
// (a bracketed target and comma-separated items), value-operator chains,
// replace lists, comma lists, and the Big5 and blank routines the readers
// apply to values. Every search steps over two-byte characters.
#pragma once

#include <string>
#include <string_view>

namespace vyr {

// True when the line begins with "::", the name and "::" in any letter case;
// the name is given in upper case.
bool MatchDTXKeyword(std::string_view line, std::string_view name);

// A whole number of the table (blanks around it allowed); false for any other text.
bool ReadDTXInteger(std::string_view text, int& value);
// The whole number, or the fallback for any other text.
int DTXIntegerOr(std::string_view text, int fallback);

// The text of a keyword line from a 1-based column on (empty past the end).
std::string DTXValueFrom(std::string_view line, int column);

// A YES/NO switch value written right after its keyword: true for YES, false
// for NO; any other text leaves the switch alone (false returned by the
// function, the switch unchanged).
bool ReadDTXYesNo(std::string_view line, std::string_view keyword, bool& value);

// A rule line in parsed form.
struct DtxFieldRef {
  int Target = 0;      // header entry or body field number; -1 for the data file's name
  int Start = 0;       // first column; 0 a constant or nothing; -1 an operator chain
  std::string Source;  // "*" and the constant, or the chain without its outer parentheses
  int Length = 0;
  int Width = -1;  // "W" gives -2
  std::string Option;
  int NumberA = -1;
  int NumberB = -1;
  std::string ReplaceLists;
  int Column = 0;
};

// False when the line is no field rule (no bracketed target, or a target that
// is neither a whole number nor FNAME/FN).
bool ParseDTXFieldRef(std::string_view line, DtxFieldRef& ref);

// The texts inside the first and the second pair of square brackets.
void ExtractBracketText(std::string_view text, std::string& first, std::string& second);

// The columns start..start+length-1 (from 1) of the line. A slice that would
// begin on the second byte of a Chinese character, or end on its first, gets
// a blank in that byte, so no character is split and the width stays.
std::string SliceColumns(std::string_view line, int start, int length);

// Evaluates an operator chain ("(1.2).(\"-\").(5.5)", with ".E" for the
// empty-unless-found ending) against a source line; numeric turns each slice
// into the number found in it.
std::string ApplyDTXValueOps(std::string_view line, std::string_view chain, bool numeric);

// Applies the replace pairs of the two "||"-separated lists in order.
std::string ApplyDTXReplace(std::string_view text, std::string_view fromList, std::string_view toList);

// The n-th (from 1) item of a comma list; commas inside square brackets or
// double quotes do not separate. Empty when there is no such item.
std::string GetDTXListItem(std::string_view line, int n);

// Empty when the text holds any byte of 128 or more, else the text.
std::string EmptyIfBig5Text(std::string_view text);
// Chinese characters become two blanks each; with keepSingleBytes they are
// dropped, the rest closes up and blanks fill the former length.
std::string MaskBig5Chars(std::string_view text, bool keepSingleBytes);
// Trimmed; a run of blanks stays as one blank only between two ASCII letters
// or digits.
std::string SqueezeBlanks(std::string_view text);
// Every full-width blank becomes two blanks; the result trimmed.
std::string ReplaceWideBlanks(std::string_view text);

}  // namespace vyr
