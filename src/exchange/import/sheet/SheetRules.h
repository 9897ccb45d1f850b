// The rule lines of a sheet (C, CL) conversion table and the composite
// expressions they may take their value from.
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct SheetRule {
  // The header entry number, or the body field number n of F<n>.
  int Target = 0;
  // The 1-based CSV column; 0 the constant Text; -1 the Expression.
  int Column = 0;
  bool FromReference = false;
  std::string Expression;
  // Up to four letters: kind, case option, collected values, repeat filter.
  std::string Mode;
  std::string Text;
  int MaxLength = 0;
  int Offset = 0;
  std::string OffsetFlags;
  std::string Condition;
  int SkipIndex = -1;
  std::string ReplaceFrom, ReplaceTo;
  int JoinTarget = -1;
  int JoinKind = 0;  // 1 "J", 2 "j"
  bool JoinPending = false;
};

// A rule line read item by item (commas inside brackets and quotes do not
// separate). False when the line is no rule: a first item that is no whole
// number or is -1, or a source that is neither empty, a column, an
// expression in parentheses nor (with the reference mode on) R<n>.
bool ParseSheetRule(const std::string& line, bool referenceMode, SheetRule& rule);

// One part of a composite expression: a literal (Column -1) or a column
// with its letter ("I", "i", "B", "b", "W", "C" or empty), cut to From and
// Length when both are given, Width for "W", "C" and a literal's W<n>.
struct MixPart {
  int Column = -1;
  std::string Text;
  int From = -1;
  int Length = -1;
  int Width = -1;
};

// The parts of an expression separated by "." outside quotes and
// parentheses: "literal" (a doubled quote is one quote) with an optional
// W<n>, (c.f.l), c with a letter, cW<n>, cC<n>. False with the offending
// part in error when a part is none of these.
bool ParseMixExpression(const std::string& expression, std::vector<MixPart>& parts, std::string& error);

}  // namespace vyr
