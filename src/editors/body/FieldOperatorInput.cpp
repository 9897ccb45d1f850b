/*
 * Turns the typed answers of the dialog into a FieldOperation, or into a message and the control
 * to return to. The checks run in a fixed order and the first that fails ends the reading. The
 * result is built in a local copy and handed over after the last check, so a refusal leaves the
 * caller's operation untouched.
 */
#include "editors/body/FieldOperatorInput.h"

#include "common/text/QuantityTexts.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

std::string OperatorTextWithoutBlanks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

FieldOperatorCheck RefuseFieldOperator(const std::string& message, FieldOperatorFocus focus) {
  return FieldOperatorCheck{message, focus};
}

}  // namespace

FieldOperatorCheck ReadFieldOperatorInput(const FieldOperatorInput& input, FieldOperation& operation) {
  FieldOperation out;
  if (!input.CopyOnly) {
    const std::string simple = Trim(input.SimpleText);
    const std::string compound = Trim(input.ExpressionText);
    if (simple.empty() && compound.empty())
      return RefuseFieldOperator("必須先輸入運算式 !"_b5, FieldOperatorFocus::Simple);
    if (input.OnlySourceUnit && Trim(input.SourceUnitText).empty())
      return RefuseFieldOperator("必須先輸入來源單位 !"_b5, FieldOperatorFocus::SourceUnit);
    if (!simple.empty()) {
      const std::string text = OperatorTextWithoutBlanks(simple);
      const char op = text.empty() ? '\0' : text[0];
      if (op != '+' && op != '-' && op != '*' && op != '/')
        return RefuseFieldOperator("運算符號必須是 +、-、*、/ 四者之一 !"_b5, FieldOperatorFocus::Simple);
      std::string before, after;
      double number = 0;
      // The unit may stand on either side of the number: "*5PCE" and "*PCE5" both give the operand
      // 5 and the unit PCE, the text behind the number winning if both are present.
      SplitNumberTextEx(text.substr(1), before, number, after, false, false, true);
      out.ExpressionKind = FieldOperation::Simple;
      out.Operator = op;
      out.Operand = number;
      out.ResultUnit = after.empty() ? before : after;
    } else {
      out.ExpressionKind = FieldOperation::Compound;
      // Capitals are needed because EvaluateFieldExpression looks for "F"; typed as "f5 + 10", the
      // expression is kept as "F5+10".
      out.Expression = Big5UpperCase(OperatorTextWithoutBlanks(compound));
      out.ResultUnit = input.UnitText;
    }
    out.OnlySourceUnit = input.OnlySourceUnit;
    out.SourceUnit = Trim(input.SourceUnitText);
  } else {
    out.ExpressionKind = FieldOperation::Copy;
  }
  // Stands outside the branches because a copy needs both fields as well.
  if (input.SourceFieldNo <= 0 || input.TargetFieldNo <= 0)
    return RefuseFieldOperator("必須先選取來源欄位及目的欄位 !"_b5, FieldOperatorFocus::Fields);
  out.SourceField = "F" + std::to_string(input.SourceFieldNo);
  out.TargetField = "F" + std::to_string(input.TargetFieldNo);
  out.RowRange = input.RowRange;
  out.AutoSum = input.AutoSum;
  operation = out;
  return {};
}

}  // namespace vyr
