// The answers of the field-arithmetic dialog ("四則運算及拷貝") and their
// check: a copy of one field into another, a simple operation ("*5PCE") or
// an expression over the row's fields ("(F5+10)*F6/5").
#pragma once

#include <string>

namespace vyr {

// What the column command does, as the dialog hands it over.
struct FieldOperation {
  enum Kind { Copy = 0, Simple = 1, Compound = 2 };
  int ExpressionKind = Simple;
  std::string SourceField, TargetField;  // "F" and the number
  int RowRange = 1;                      // 1 every row, 2 from the cursor down, 3 the block
  bool AutoSum = true;
  char Operator = '+';     // simple: + - * /
  double Operand = 0;      // simple: the number after the operator
  std::string ResultUnit;  // simple: the operand's unit; compound: the unit typed for it
  std::string Expression;  // compound: without blanks, upper case
  bool OnlySourceUnit = false;
  std::string SourceUnit;
};

// The dialog's controls as typed.
struct FieldOperatorInput {
  std::string SimpleText;      // "1. 簡單運算式"
  std::string ExpressionText;  // "2. 複合運算式"
  std::string UnitText;        // "單位"
  bool OnlySourceUnit = false;
  std::string SourceUnitText;
  bool CopyOnly = false;
  int SourceFieldNo = 0;  // the fields chosen in the lists; 0 none
  int TargetFieldNo = 0;
  int RowRange = 1;
  bool AutoSum = true;
};

// Which control a refused input sends the user back to.
enum class FieldOperatorFocus { None, Simple, SourceUnit, Fields };

struct FieldOperatorCheck {
  std::string Message;  // empty when the input was taken
  FieldOperatorFocus Focus = FieldOperatorFocus::None;
};

// Reads the input into the operation; a refused input gives the message to
// show and leaves the dialog open. Copy only skips the expression checks. A
// simple operation wins over an expression; a choice without both fields is
// refused.
FieldOperatorCheck ReadFieldOperatorInput(const FieldOperatorInput& input, FieldOperation& operation);

}  // namespace vyr
