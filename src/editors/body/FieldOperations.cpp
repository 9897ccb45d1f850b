/*
 * Fills a target column of the line-item table row by row, from another column or from an
 * expression, working on the cell texts rather than on typed numbers. ApplyFieldOperation settles
 * the row range, moves the cursor to a row, splits its texts into prefix, number and unit,
 * computes, and stores the text that the editor's formatter returns. A simple operation converts
 * the unit, applies the operator and then rounds dozens, in that order. A compound one goes to
 * EvaluateFieldExpression, which reads the editor's current row, so the cursor must stand on the
 * wanted row before the call.
 */
#include "editors/body/FieldOperations.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/declaration/CartonRanges.h"
#include "common/formulas/MathExpression.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TableWording.h"
#include "editors/body/BodyEditor.h"
#include "editors/formula/UnitConversions.h"
#include "platform/db/DataSet.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

struct SplitValue {
  std::string Prefix, Unit;
  double Number = 0;
};

// Blanks around the text are dropped first. Global.UnitNotUppercase goes along to the splitter,
// and the comparison with the typed source unit in ApplyFieldOperation depends on the same
// setting.
SplitValue SplitFieldOperand(const std::string& text) {
  SplitValue value;
  SplitNumberText(Trim(text), value.Prefix, value.Number, value.Unit, Global.UnitNotUppercase);
  return value;
}

bool IsHeadingOrTotalMark(const std::string& mark) { return mark == "B" || mark == "S" || mark == "T"; }

// The unit pairs (operand, source) whose results are counted in dozens.
bool IsDozenConversion(const std::string& operandUnit, const std::string& sourceUnit) {
  return (operandUnit == "DZB" && sourceUnit == "EAC") || (operandUnit == "DZN" && sourceUnit == "CAS") ||
         (operandUnit == "DZN" && sourceUnit == "PCE");
}

// A fraction a hair below the next dozen rounds up; with the dozen notation
// the pieces are written as hundredths (2.5 dozen: 2.06).
double ToDozens(double n, bool useDoz) {
  // For example 2.9995 has the whole part 2 and a fraction above 0.999, so it becomes 3 and no
  // fraction is left to write as pieces.
  double whole = std::floor(n);
  if (n - whole > 0.999) n = whole = whole + 1;
  const double fraction = n - whole;
  if (useDoz && fraction > 0) n = whole + static_cast<double>(RoundHalfAway(fraction * 12)) / 100;
  return n;
}

// Asks about a conversion ratio of 0 until Yes or No is given for all.
class ZeroRatioQuestion {
 public:
  // A plain Yes or No holds for one row, while the two answers for all are kept in forAll_ and
  // returned without asking again. The object lives for one run of ApplyFieldOperation, so the
  // next run starts asking anew.
  bool UseZero() {
    if (forAll_ != 0) return forAll_ == mrYesToAll;
    static const std::string question =
        "經由數量換算表(CCCRatio)換算得到的值是 0。\r\n是否以 0 值繼續計算 ?\r\n\r\n按 [是]、[全部是] 以 "
        "0 "
        "值計算。\r\n按 [否]、[全部否] 以原值計算。"_b5;
    const int answer = ShowMessageBox(question, mtInformation, mbYes | mbNo | mbYesToAll | mbNoToAll);
    if (answer == mrYesToAll || answer == mrNoToAll) forAll_ = answer;
    return answer == mrYes || answer == mrYesToAll;
  }

 private:
  int forAll_ = 0;
};

// Multiplies n by the ratio found for the two units: with a ratio of 12, 2 becomes 24. Without a
// table, without one of the units or without a matching ratio, n comes back unchanged. A ratio of
// 0 gives 0 if the user accepts it and the unconverted n if not.
double ConvertByRatio(DataSet* ratioTable, const std::string& operandUnit, const std::string& sourceUnit,
                      double n, ZeroRatioQuestion& question) {
  if (ratioTable == nullptr || operandUnit.empty() || sourceUnit.empty()) return n;
  StatRatio ratio = LookupCCCRatio(ratioTable, operandUnit, sourceUnit, "");
  // Mode 0 stands for no match. The second lookup passes the source unit as the last argument
  // instead of the third, and runs when the first found nothing.
  if (ratio.Mode == 0) ratio = LookupCCCRatio(ratioTable, operandUnit, "", sourceUnit);
  if (ratio.Mode == 0) return n;
  if (ratio.Ratio != 0 || question.UseZero()) return ratio.Ratio * n;
  return n;
}

// Whatever is not +, - or * counts as division, so the operator must be one of the four that
// ReadFieldOperatorInput lets through.
double ApplyOperator(char op, double n, double c) {
  switch (op) {
    case '+': return n + c;
    case '-': return n - c;
    case '*': return n * c;
    // A division by 0 comes to 0, which empties the target.
    default: return c == 0 ? 0 : n / c;
  }
}

// Accepts digits alone, without sign or blanks. The limit of nine digits keeps std::stoi within
// the range of int, as 999999999 still fits, so it cannot throw here.
bool ReadEntryReferenceNo(const std::string& text, int& value) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
  value = std::stoi(text);
  return true;
}

// The value of header entry n as plain text; the number itself when there
// is no such entry.
std::string EntryReferenceText(BodyEditor& editor, int entryNo, double& number) {
  // The number is returned beside the text because the caller tests it for being above 0. With no
  // entry 12 in the table, "<12>" therefore counts as the value 12.
  number = 0;
  if (entryNo <= 0) return "0";
  DataSet* entry = editor.EntryTable;
  if (entry == nullptr || !entry->Locate("EntryNo", {Variant(entryNo)})) {
    number = entryNo;
    return std::to_string(entryNo);
  }
  number = SplitFieldOperand(entry->FieldByName("Data").AsString()).Number;
  return FloatToPlainText(number);
}

}  // namespace

bool EvaluateFieldExpression(BodyEditor& editor, const std::string& expression, double& value,
                             std::string& prefix) {
  // Works on a copy in which one reference after another is replaced by its number, until plain
  // arithmetic is left. With F5 holding 20PCE and F6 holding 3, "(F5+10)*F6/5" becomes
  // "(20+10)*3/5" and yields 18.
  std::string e = expression;
  prefix.clear();
  value = 0;
  bool aboveZero = false;
  // Stays empty for body types other than P, so that their fields are all read as ordinary
  // quantities.
  const std::string cartonField =
      editor.CurBodyType() == "P" ? Global.Roles.BodyField("PK01") : std::string();
  for (;;) {
    double number = 0;
    std::string replacement;
    // The search is for a capital F, which is why ReadFieldOperatorInput turns the expression into
    // upper case. Field references are used up before the first "<" is looked for.
    std::size_t start = Big5Find(e, "F");
    std::size_t end = start;
    if (start != std::string::npos) {
      end = start + 1;
      while (end < e.size() && std::isdigit(static_cast<unsigned char>(e[end])) != 0) ++end;
      const std::string field = e.substr(start, end - start);
      const std::string text = Trim(editor.GetFieldText(field));
      if (!cartonField.empty() && field == cartonField) {
        int first = 0, last = 0;
        std::string cartonPrefix, cartonSuffix;
        // The return value alone is used; the range limits and the texts around them are required
        // by the call and dropped.
        number = text.empty() ? 0 : ParseCartonRange(text, first, last, cartonPrefix, cartonSuffix);
      } else {
        const SplitValue split = SplitFieldOperand(text);
        number = split.Number;
        if (split.Prefix == "#") prefix = "#";
      }
      replacement = FloatToPlainText(number);
    } else {
      start = Big5Find(e, "<");
      const std::size_t close = start == std::string::npos ? start : e.find('>', start);
      // Ends the loop when no "<" with a closing ">" is left. A lone "<" stays in the text and is
      // left to the evaluator.
      if (close == std::string::npos) break;
      end = close + 1;
      int entryNo = 0;
      // A reference that is not a plain number becomes entry 0, which is replaced by "0".
      if (!ReadEntryReferenceNo(e.substr(start + 1, close - start - 1), entryNo)) entryNo = 0;
      replacement = EntryReferenceText(editor, entryNo, number);
    }
    // Constants do not count here: "10*2" has no reference above 0 and makes the function return
    // false.
    if (number > 0) aboveZero = true;
    e.replace(start, end - start, replacement);
  }
  if (!aboveZero) return false;
  value = EvaluateMathExpression(e);
  // The parse state is that of the evaluation just made, so no other evaluation may come between.
  // The value has been set even when this returns false, so callers must test the result first.
  return !LastMathParse().ParseError && !LastMathParse().MathError;
}

bool ApplyFieldOperation(BodyEditor& editor, const FieldOperation& operation, DataSet* ratioTable) {
  DataSet& body = editor.DataTable();
  if (editor.ReadOnlyData || body.IsEmpty()) return false;
  if (body.FindField(operation.SourceField) == nullptr || body.FindField(operation.TargetField) == nullptr)
    return false;
  // Record numbers count from 1, and the last row is included.
  int first = 1, last = body.RecordCount();
  if (operation.RowRange == 2) first = body.RecNo();
  if (operation.RowRange == 3) {
    if (editor.BlockStart < 1 || editor.BlockEnd < editor.BlockStart) return false;
    first = editor.BlockStart;
    // The block's end is cut to the row count, since the block may reach beyond the rows now
    // present.
    last = std::min(editor.BlockEnd, last);
  }

  // Opened after the refusals, so a refused call starts no batch. It lasts until the function
  // returns and so covers the closing cursor move too.
  BatchUpdate batch(editor);
  const std::string& target = operation.TargetField;
  const TCellParam targetAttr = editor.LoadFieldAttributes(target);
  ZeroRatioQuestion zeroRatio;
  // Kept outside the loop on purpose of the simple operation's unit choice: a row whose target has
  // no unit takes the one used before it. If one row's target holds 5PCE and the next is empty,
  // the next result gets PCE as well.
  std::string resultUnit;
  for (int row = first; row <= last; ++row) {
    body.SetRecNo(row);
    editor.ShowProgress(row - first + 1, last - first + 1);
    const std::string source = editor.GetFieldText(operation.SourceField);
    // Copying comes before the skip tests, so empty sources and heading rows are copied too, and
    // an empty source can clear its target.
    if (operation.ExpressionKind == FieldOperation::Copy) {
      editor.SetFieldText(target, editor.FormatFieldText(source, target));
      continue;
    }
    if (Trim(source).empty() || IsHeadingOrTotalMark(GetInheritedFieldValue(body, editor.RowMarkField())))
      continue;
    const SplitValue from = SplitFieldOperand(source);
    // The typed unit gets the same treatment of capitals as the unit split from the cell;
    // otherwise "pce" typed in the dialog would miss cells read as PCE.
    if (operation.OnlySourceUnit &&
        from.Unit != (Global.UnitNotUppercase ? operation.SourceUnit : Big5UpperCase(operation.SourceUnit)))
      continue;
    SplitValue to = SplitFieldOperand(editor.GetFieldText(target));
    // A "#" on the source passes to the target's prefix, which the simple operation puts in front
    // of its result.
    if (from.Prefix == "#") to.Prefix = "#";
    // Text in front of the number, with none behind it, is taken as the unit: "PCE5" gives the
    // unit PCE and an empty prefix. A "#" is a mark and stays a prefix.
    if (!to.Prefix.empty() && to.Prefix != "#" && to.Unit.empty()) {
      to.Unit = to.Prefix;
      to.Prefix.clear();
    }
    std::string text;
    if (operation.ExpressionKind == FieldOperation::Simple) {
      if (!operation.ResultUnit.empty())
        resultUnit = operation.ResultUnit;
      else if (!to.Unit.empty())
        resultUnit = to.Unit;
      else if (resultUnit.empty())
        resultUnit = targetAttr.DefaultUnit;
      // A source not above 0 leaves the target as it is, but the unit chosen above still carries
      // over to later rows.
      if (from.Number <= 0) continue;
      // The conversion goes by the unit typed in the operation, not by resultUnit: a unit taken
      // from the target or its default merely labels the result.
      double n = ConvertByRatio(ratioTable, operation.ResultUnit, from.Unit, from.Number, zeroRatio);
      n = ApplyOperator(operation.Operator, n, operation.Operand);
      // Runs after the operator, so the rounding applies to the final figure: 2.5 becomes 2.06
      // when the target uses the dozen notation.
      if (IsDozenConversion(operation.ResultUnit, from.Unit)) n = ToDozens(n, targetAttr.UseDOZ);
      if (n != 0) text = editor.FormatFieldText(to.Prefix + FloatToPlainText(n) + resultUnit, target);
    } else {
      // The unit is chosen afresh for the row: the typed one, then the target's, the source's and
      // the field's default. The prefix comes from the fields in the expression, not from the
      // target.
      std::string unit = operation.ResultUnit;
      if (unit.empty()) unit = to.Unit;
      if (unit.empty()) unit = from.Unit;
      if (unit.empty()) unit = targetAttr.DefaultUnit;
      double value = 0;
      std::string prefix;
      // An expression that fails or comes to 0 leaves the target alone.
      if (!EvaluateFieldExpression(editor, operation.Expression, value, prefix) || value == 0) continue;
      text = editor.FormatFieldText(prefix + FloatToPlainText(value) + unit, target);
    }
    editor.SetFieldText(target, text);
  }
  editor.ShowProgress(0, 0);
  body.SetRecNo(first);
  return true;
}

}  // namespace vyr
