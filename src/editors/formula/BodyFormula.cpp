// Statements, assignments, sums and blocks of the body formula language, and
// the operations on tariff codes, square metres, copies and fixed texts.
#include "editors/formula/BodyFormula.h"

#include <cmath>
#include <exception>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/formulas/ConditionEvaluator.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/formulas/MathExpression.h"
#include "common/text/CodeTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/formula/AmountOperations.h"
#include "editors/formula/CodeFieldFit.h"
#include "editors/formula/FieldFormat.h"
#include "editors/formula/HsCodeConversion.h"
#include "editors/formula/ItemOperations.h"
#include "editors/formula/PackingOperations.h"
#include "editors/formula/StatQuantity.h"
#include "editors/formula/TallyOperations.h"
#include "editors/formula/UnitConversions.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The cut comes before the upper-casing and accepts statements shorter than three characters.
std::string Head3(const std::string& statement) { return Big5UpperCase(statement.substr(0, 3)); }

// A formula whose first three characters read "IF", "@IF" or "$IF" is one
// IF statement to its end, so that its THEN and ELSE parts may hold several
// statements; "IF(" or "IF[" is cut at ";" like any other statement.
bool IsIfHead(const std::string& text) {
  // Trim makes "IF " with a blank equal to "IF", while "IF(" stays different. Behind "@" or "$"
  // the bracket would be the fourth character, so "$IF(" still passes.
  const std::string head = Trim(Head3(text));
  return head == "IF" || head == "@IF" || head == "$IF";
}

// A block line is an IF statement whenever it begins with the word; the
// splitter then decides whether it has a condition and parts.
bool BeginsWithIf(const std::string& text) { return Head3(text).rfind("IF", 0) == 0; }

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

const std::string& Sigma() {
  // Built once, at the first call. The callers erase Sigma().size() bytes, so the sign and its
  // opening bracket go together whatever their length in the encoding.
  static const std::string sigma = "Σ("_b5;
  return sigma;
}

// The scroll handlers of the body table, put back after the evaluator has
// walked the rows (it takes them off while it moves).
class ScrollHandlersKept {
 public:
  // The handlers are copied on entry and restored by the destructor, which covers early returns
  // and exceptions as well. The data set must outlive this object, as only a reference is held.
  explicit ScrollHandlersKept(DataSet& set)
      : set_(set), before_(set.Events.BeforeScroll), after_(set.Events.AfterScroll) {}
  ~ScrollHandlersKept() {
    set_.Events.BeforeScroll = before_;
    set_.Events.AfterScroll = after_;
  }
  ScrollHandlersKept(const ScrollHandlersKept&) = delete;
  ScrollHandlersKept& operator=(const ScrollHandlersKept&) = delete;

 private:
  DataSet& set_;
  DataSetEvent before_, after_;
};

// An IF part run during the "$" re-run: each statement without its "$" gets
// one, so that bare assignments and nested IFs of a "$IF" run too. A "#" or
// "@" statement keeps its own prefix behind the "$" ("$#5") and so runs
// nothing: "#" statements are not re-run, and "@" ones never run while the
// sum pass does.
std::string DollarPart(const std::string& part) {
  // For example, "[1]=2; $[2]=3" becomes "$[1]=2;$[2]=3". Empty statements may leave doubled
  // semicolons, which RunFormular skips.
  std::string text;
  std::size_t start = 0;
  while (start <= part.size()) {
    const std::size_t end = part.find(';', start);
    std::string statement = Trim(part.substr(start, end == std::string::npos ? end : end - start));
    if (!statement.empty() && statement[0] != '$') statement.insert(0, "$");
    if (!text.empty()) text += ';';
    text += statement;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return text;
}

bool ParseStatementInteger(const std::string& text, std::int64_t& value) {
  const std::string t = Trim(text);
  return !t.empty() && TryTextToInt(t, value);
}

}  // namespace

int FormulaArguments::FieldOr(int index, int fallback) const {
  const double n = Number[static_cast<std::size_t>(index)];
  // The range is checked before the cast because the argument is a double; written as a negation,
  // the test also sends a NaN to the fallback. A fraction is cut, so 7.9 means field 7.
  if (n == kArgumentNotGiven || n == 0 || !(n >= 1 && n <= 99999)) return fallback;
  return static_cast<int>(n);
}

// Reads two forms. "1(3,5,7)" gives operation 1 with the numbers 3, 5 and 7 in args, while
// "50,[3]=[1]*[2]" gives operation 50 and the text behind the comma in argumentText. A result of 0
// means that there is nothing to run. The caller must reset args first, since slots without a
// value are not touched.
int ParseOperationCall(const std::string& rest, FormulaArguments& args, std::string& argumentText) {
  argumentText.clear();
  std::string numberText = rest;
  // Shorter texts have no room for a number, a separator and an argument, so they are read as a
  // bare number.
  if (rest.size() >= 3) {
    std::size_t open = rest.find('(');
    const std::size_t comma = rest.find(',');
    // A comma in front of the bracket means the second form; the bracket then belongs to the
    // expression and must not be taken for an argument list.
    if (comma != std::string::npos && open != std::string::npos && comma < open) open = std::string::npos;
    if (open == std::string::npos) {
      if (comma != std::string::npos) {
        argumentText = rest.substr(comma + 1);
        numberText = rest.substr(0, comma);
      }
    } else {
      numberText = rest.substr(0, open);
      const std::size_t close = rest.find(')', open);
      // Without a closing bracket the operation still runs, but with no arguments given.
      if (close != std::string::npos) {
        const std::string inside = rest.substr(open + 1, close - open - 1);
        std::size_t start = 0;
        // Pieces after the fourth are ignored. An empty piece holds its place, so in "8(5,,10)"
        // the 10 lands in the third slot and the second number stays not given.
        for (std::size_t slot = 0; slot < 4 && start <= inside.size(); ++slot) {
          const std::size_t end = inside.find(',', start);
          const std::string piece = Trim(inside.substr(start, end == std::string::npos ? end : end - start));
          args.Text[slot] = piece;
          double value = 0;
          // A piece that is no number is kept in Text alone, which is how operation 34 receives
          // its fixed text.
          if (!piece.empty() && TryTextToFloat(piece, value)) args.Number[slot] = value;
          if (end == std::string::npos) break;
          start = end + 1;
        }
      }
    }
  }
  std::int64_t number = 0;
  if (!ParseStatementInteger(numberText, number) || number < 0 || number > 9999) return 0;
  return static_cast<int>(number);
}

// Splits an operand such as "[3.x,2]" into number 3, dot part "x" and row part "2". Square
// brackets give kind 1, a body field; angle brackets give kind 2, a header field; anything else
// must be a plain number and is kind 3. On false the operand may be partly filled and must not be
// used.
bool ParseFormulaOperand(const std::string& piece, FormulaOperand& operand) {
  operand = FormulaOperand{};
  const std::string text = Trim(piece);
  const std::size_t lb = text.find('['), rb = text.find(']');
  const std::size_t lt = text.find('<'), gt = text.find('>');
  std::string inside;
  if (lb != std::string::npos && rb != std::string::npos && lb < rb) {
    operand.Kind = 1;
    inside = text.substr(lb + 1, rb - lb - 1);
  } else if (lt != std::string::npos && gt != std::string::npos && lt < gt) {
    operand.Kind = 2;
    inside = text.substr(lt + 1, gt - lt - 1);
  } else {
    operand.Kind = 3;
    return TryTextToFloat(text, operand.Number);
  }
  // The upper-case copy serves only for the comparison and the cut is made in the original, so the
  // case of the other parts survives. "UNIT+3" sets the switch to -1 and "3+UNIT" sets it to 1.
  std::string upper = Big5UpperCase(inside);
  if (upper.rfind("UNIT+", 0) == 0) {
    operand.UnitSwitch = -1;
    inside = inside.substr(5);
  } else if (EndsWith(upper, "+UNIT")) {
    operand.UnitSwitch = 1;
    inside = inside.substr(0, inside.size() - 5);
  }
  // The row part is cut off before the dot is looked for, so a dot behind the comma stays in the
  // row part.
  const std::size_t comma = inside.find(',');
  if (comma != std::string::npos) {
    operand.RowPart = Trim(inside.substr(comma + 1));
    inside = inside.substr(0, comma);
  }
  const std::size_t dot = inside.find('.');
  if (dot != std::string::npos) {
    operand.DotPart = Trim(inside.substr(dot + 1));
    inside = inside.substr(0, dot);
  }
  std::int64_t number = 0;
  // Field and entry numbers beyond any field are refused like any other bad operand.
  if (!ParseStatementInteger(inside, number) || number < 0 || number > 99999) return false;
  operand.Number = static_cast<double>(number);
  return true;
}

BodyFormula::BodyFormula(BodyEditor& editor) : editor_(editor) {
  // A default that reads the block from its memo; another source can be assigned to ReadBlock, and
  // RunBlock gives up when it is empty.
  ReadBlock = [](const std::string& name, std::vector<std::string>& lines) {
    return ReadBlockMemo(name, lines);
  };
}

// The way in for a whole formula: it is cut into statements, and each goes to
// ExecFormularStatement. IF parts and lines of blocks come back here, so the method can be running
// several times at once.
void BodyFormula::RunFormular(const std::string& formula) {
  editor_.AfterScrollFromScroll = true;
  DataSet& body = editor_.DataTable();
  // An empty table has no row to compute, except while its first one is being inserted.
  if (body.IsEmpty() && body.State() != DataSetState::Insert) return;
  const std::string mark = Trim(editor_.GetFieldText(editor_.RowMarkField()));
  // Rows with these marks run no formulas.
  if (mark == "T" || mark == "B" || mark == "S") return;
  std::string rest = Trim(formula);
  while (!rest.empty()) {
    std::string statement;
    if (IsIfHead(rest)) {
      // An IF takes all that is left, as the semicolons behind it may belong to its parts;
      // RunIfStatement sends the chosen part back here to be cut.
      statement = rest;
      rest.clear();
    } else {
      const std::size_t semicolon = rest.find(';');
      // Without a semicolon the position is npos, and substr then takes the whole rest.
      statement = rest.substr(0, semicolon);
      rest = semicolon == std::string::npos ? std::string() : TrimLeft(rest.substr(semicolon + 1));
    }
    statement = Trim(statement);
    if (statement.empty()) continue;
    // While the memo is on, a statement with exactly the same text runs once. When the memo is
    // full, new statements still run but are no longer remembered, so they can repeat.
    if (MemoOn) {
      bool seen = false;
      for (const std::string& done : memo_) seen = seen || done == statement;
      if (seen) continue;
      if (memo_.size() < kMemoSize) memo_.push_back(statement);
    }
    ExecFormularStatement(statement);
  }
}

// Decides by the first character. Prefixed statements become operations, assignments or blocks;
// what is left is tried as a bracket statement and then as an IF. A statement that fits nothing
// has no effect.
void BodyFormula::ExecFormularStatement(const std::string& statement) {
  if (statement.empty()) return;
  const std::string head = Head3(statement);
  const char first = statement[0];
  if (DollarRerun && first != '$') return;
  const bool sumPass = Global.SumPassRunning;
  // "$IF" and "@IF" are left out here so that they reach RunIfStatement at the end. During the sum
  // pass "@" is no operation either and is dropped further down.
  const bool operation =
      first == '#' || (first == '$' && head != "$IF") || (first == '@' && !sumPass && head != "@IF");
  if (operation) {
    // Args is shared by all operations, so values of the previous call would otherwise show up as
    // arguments of this one.
    Args.Reset();
    const std::string rest = statement.substr(1);
    // A prefix may also stand before an assignment or a block, as in "#[3]=[1]" or "${NAME}".
    if (!rest.empty() && (rest[0] == '[' || rest[0] == '{')) {
      RunBracketStatement(rest);
      return;
    }
    std::string argumentText;
    const int number = ParseOperationCall(rest, Args, argumentText);
    if (number > 0) ExecFormularOp(number, argumentText);
    return;
  }
  if (first == '@' && sumPass) return;
  if (RunBracketStatement(statement)) return;
  RunIfStatement(statement, false);
}

// Returns whether the condition could be evaluated; result has a meaning only then.
bool BodyFormula::EvalCondition(const std::string& condition, bool& result) {
  DataSet& body = editor_.DataTable();
  ScrollHandlersKept kept(body);
  try {
    // The header table is opened on first need and stays open.
    if (editor_.EntryTable != nullptr && !editor_.EntryTable->Active()) editor_.EntryTable->Open();
  } catch (const DbError&) {
    // The condition reads no header value then.
  }
  return EvalConditionText(condition, editor_.RowMarkField(), editor_.EntryTable, result, &body);
}

// In a block a statement that does not split as an IF is run as ordinary statements, and outside
// one it is ignored. The chosen part goes to RunBlockBody or RunFormular accordingly.
void BodyFormula::RunIfStatement(const std::string& statement, bool asBlockBody) {
  std::string condition, thenPart, elsePart;
  if (!SplitIfThenElse(statement, condition, thenPart, elsePart)) {
    if (asBlockBody) RunBlockBody(statement);
    return;
  }
  bool result = false;
  // A condition that cannot be evaluated runs neither part, not even the ELSE.
  if (!EvalCondition(condition, result)) return;
  std::string part = result ? thenPart : elsePart;
  if (asBlockBody) {
    RunBlockBody(part);
    return;
  }
  // ExecFormularStatement drops statements without "$" during the re-run, so the part has to be
  // given the prefix first.
  if (DollarRerun) part = DollarPart(Trim(part));
  RunFormular(part);
}

// Tells by its result whether the text was taken; on false ExecFormularStatement goes on to try it
// as an IF.
bool BodyFormula::RunBracketStatement(const std::string& text) {
  if (text.empty()) return false;
  if (text[0] == '[') {
    const std::size_t sigma = text.find(Sigma());
    if (sigma == std::string::npos) {
      ExecFormularOp(52, text);
      return true;
    }
    // A sum must end with its bracket here. "[5]=Σ([2]*[3])" loses the sign and both brackets and
    // is passed on as "[5]=[2]*[3]".
    if (text.back() != ')') return false;
    std::string rest = text.substr(0, text.size() - 1);
    rest.erase(sigma, Sigma().size());
    ExecFormularOp(53, rest);
    return true;
  }
  if (text[0] == '{' && text.back() == '}') {
    ExecFormularOp(54, text);
    return true;
  }
  return false;
}

// The one place where operations are started, with suspended numbers sorted out first. Operations
// 50 to 54 work on argumentText, while the others listed read Args. Exceptions end here, so a
// failed operation does not stop the statements after it.
void BodyFormula::ExecFormularOp(int number, const std::string& argumentText) {
  if (IsBodyStepSuspended(number)) return;
  // The formulas rerun after a lookup ask nothing and start no second pass.
  if (AfterLookup && number == 200) return;
  try {
    switch (number) {
      case 1: ComputeItemAmount(*this); break;
      case 2: SquareMetreQuantity(false); break;
      case 3: FormatTariffCode(); break;
      case 4: ComputeRateAmount(*this); break;
      case 5: NetWeightFromQuantity(); break;
      case 6: ComputeStatQuantity(*this); break;
      case 7: CopyKeepingUnit(); break;
      case 8: CopyCurrentField(*this); break;
      case 9: CopyImportTerms(*this); break;
      case 10:
      case 11:
      case 12:
      case 13:
      case 14:
      case 15: PackingPerCarton(*this, number); break;
      case 16:
      case 17: PackingWeightsFromNet(*this, number); break;
      case 18: PackingVolume(*this); break;
      case 21: PackingCartonSubtotal(*this); break;
      case 22:
      case 23:
      case 24:
      case 25: PackingSubtotal(*this, number); break;
      case 26: ComputeWineTaxRate(*this); break;
      case 27: TaxMethod(); break;
      case 28: ComputeDutyValue(*this); break;
      case 29: AskGoodsTaxRate(*this); break;
      case 30: PackingTally(*this); break;
      case 31: PackingTextile(*this); break;
      case 32: PackingTallyConversion(*this); break;
      case 33: PackingShoeSizes(*this); break;
      case 34: FixedText(); break;
      case 36: RememberPreferenceFlag(*this); break;
      case 55: LookupOtherField(*this); break;
      case 56: CopyTextDown(*this); break;
      case 50: MultiplyOrAdd(argumentText, true); break;
      case 51: MultiplyOrAdd(argumentText, false); break;
      case 52: Assign(argumentText); break;
      case 53: SumOverItem(argumentText); break;
      case 54: RunBlock(argumentText); break;
      default:
        // A number not listed is offered to OtherOperation with its text, and is ignored when no
        // handler is set.
        if (OtherOperation) OtherOperation(*this, number, argumentText);
    }
  } catch (const DbError&) {
    // The operation stops; what it wrote stays.
  } catch (const std::exception&) {
  }
}

// Gives the number as the result and the field's text and emptiness through the references. The
// scroll handlers are kept because a row part can make the evaluator move through the table.
double BodyFormula::OperandValue(const FormulaOperand& operand, std::string& text, bool& empty) {
  DataSet& body = editor_.DataTable();
  ScrollHandlersKept kept(body);
  empty = false;
  const int mode = operand.Kind == 1   ? kOperandBodyField
                   : operand.Kind == 2 ? kOperandHeaderField
                                       : kOperandNumber;
  return EvalFormulaOperand(&body, editor_.EntryTable, mode, editor_.RowMarkField(), operand.Number,
                            operand.DotPart, operand.RowPart, text, empty);
}

// Handles plain products and sums without the expression parser. In "[3]=[1+UNIT]*[2]", with 5 PCE
// in field 1 and 4 in field 2, field 3 receives 20 with the unit PCE.
void BodyFormula::MultiplyOrAdd(const std::string& text, bool multiply) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos) return;
  FormulaOperand target;
  if (!ParseFormulaOperand(text.substr(0, equals), target)) return;
  std::vector<FormulaOperand> operands;
  const std::string right = text.substr(equals + 1);
  const char joint = multiply ? '*' : '+';
  std::size_t start = 0;
  while (start <= right.size()) {
    const std::size_t end = right.find(joint, start);
    FormulaOperand operand;
    // One unreadable operand ends the operation before any value is read or written.
    if (!ParseFormulaOperand(right.substr(start, end == std::string::npos ? end : end - start), operand))
      return;
    operands.push_back(operand);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Starts from the value that changes nothing, 1 for a product and 0 for a sum.
  double result = multiply ? 1 : 0;
  bool anyEmpty = false;
  int unitSwitch = 0;
  for (const FormulaOperand& operand : operands) {
    std::string valueText;
    bool empty = false;
    const double value = OperandValue(operand, valueText, empty);
    anyEmpty = anyEmpty || empty;
    if (operand.UnitSwitch != 0) unitSwitch = operand.UnitSwitch;
    result = multiply ? result * value : result + value;
  }
  // Header fields and plain numbers can be parsed on the left side, but only a body field is
  // written.
  if (target.Kind != 1) return;
  std::string unit;
  // The unit comes from the first operand, whichever operand carries the switch, and only for the
  // "+UNIT" form.
  if (unitSwitch > 0 && !operands.empty() && operands.front().Kind == 1) {
    std::string prefix;
    double n = 0;
    std::string valueText;
    bool empty = false;
    // The loop above did not keep the texts, so the first operand is read again for its unit.
    OperandValue(operands.front(), valueText, empty);
    SplitNumberText(valueText, prefix, n, unit, Global.UnitNotUppercase);
  }
  WriteNumber(target, result, unit, anyEmpty);
}

// Puts values in place of the operands so that the result can be evaluated. With 4 in field 1 and
// -2 in field 2, "[1]*[2]+3" becomes "4*(-2)+3". For a text assignment the values are inserted as
// quoted texts. anyEmpty is only ever set, so the caller has to start it at false.
std::string BodyFormula::ReplaceOperands(const std::string& expression, bool textAssignment, bool& anyEmpty) {
  std::string text = expression;
  std::size_t from = 0;
  std::vector<std::pair<double, bool>> seen;
  for (;;) {
    std::size_t open = text.find('[', from);
    std::size_t close = open == std::string::npos ? open : text.find(']', open);
    if (close == std::string::npos) {
      open = text.find('<', from);
      close = open == std::string::npos ? open : text.find('>', open);
    }
    if (open == std::string::npos || close == std::string::npos) break;
    FormulaOperand operand;
    // An operand that already stands between quotes must not bring a second pair.
    const bool quoted =
        open > 0 && text[open - 1] == '"' && close + 1 < text.size() && text[close + 1] == '"';
    std::string replacement;
    if (!ParseFormulaOperand(text.substr(open, close - open + 1), operand)) {
      // An operand that cannot be read becomes an empty text or 0, so the rest of the expression
      // can still be evaluated.
      replacement = textAssignment ? "\"\"" : "0";
    } else {
      std::string valueText;
      bool empty = false;
      const double value = OperandValue(operand, valueText, empty);
      if (empty) {
        anyEmpty = true;
        for (auto& earlier : seen)
          if (earlier.first == value) earlier.second = true;
      }
      seen.emplace_back(value, empty);
      std::string plain = Trim(valueText);
      while (EndsWith(plain, "||")) plain = TrimRight(plain.substr(0, plain.size() - 2));
      if (quoted) {
        replacement = plain;
      } else if (textAssignment) {
        replacement = "\"" + plain + "\"";
      } else if (value <= 0 && !operand.DotPart.empty()) {
        // With a dot part and no positive number, the text itself is inserted instead of the
        // number.
        replacement = plain;
      } else {
        // The brackets keep the minus apart from an operator before it: "5-[2]" with -2 becomes
        // "5-(-2)".
        replacement = value < 0 ? "(" + FloatToPlainText(value) + ")" : FloatToPlainText(value);
      }
    }
    text.replace(open, close - open + 1, replacement);
    // The search goes on behind the inserted value, so brackets inside a field's content are not
    // taken for operands.
    from = open + replacement.size();
  }
  return text;
}

// Evaluates "[target]=expression" or "[target]:=text" and returns the number, or 0 for texts and
// errors. With write false nothing is stored and no message appears; SumOverItem uses this to add
// up rows.
double BodyFormula::Assign(const std::string& text, bool write) {
  const bool sumPass = Global.SumPassRunning;
  if (text.find("==") != std::string::npos) {
    if (!sumPass && write) ShowMessageBox(text + "\r\n" + "沒有等式符號 = 或 := 。"_b5, mtWarning, mbOK);
    return 0;
  }
  // ":=" is looked for first because it contains "=" as well; the length of the sign then decides
  // how much is skipped on the right side.
  const std::size_t textAssign = text.find(":=");
  const std::size_t equals = textAssign != std::string::npos ? textAssign : text.find('=');
  if (equals == std::string::npos) return 0;
  FormulaOperand target;
  const bool targetRead = ParseFormulaOperand(text.substr(0, equals), target);
  std::string right = Trim(text.substr(equals + (textAssign != std::string::npos ? 2 : 1)));
  bool anyEmpty = false;
  if (textAssign != std::string::npos) {
    const std::string value = EvalTextConcat(ReplaceOperands(right, true, anyEmpty));
    if (write && targetRead && target.Kind == 1) WriteText(target, value);
    return 0;
  }
  std::string unit;
  // A quoted text at the end is the unit: in [3]=[1]*2"PCE" the unit is PCE and [1]*2 is left to
  // compute. The quotes must go, as the rest is evaluated as arithmetic.
  if (!right.empty() && right.back() == '"') {
    const std::size_t opening = right.rfind('"', right.size() - 2);
    if (opening != std::string::npos && right.size() >= 2) {
      unit = right.substr(opening + 1, right.size() - opening - 2);
      right = Trim(right.substr(0, opening));
    }
  }
  const double value = EvaluateMathExpression(ReplaceOperands(right, false, anyEmpty));
  // The error flags belong to the evaluation just made, so they are checked before the value is
  // used.
  const MathParseState& state = LastMathParse();
  if (state.ParseError || state.MathError) {
    if (!sumPass && write) ShowMessageBox(text + "\r\n" + "運算式語法錯誤 !"_b5, mtWarning, mbOK);
    return 0;
  }
  // The value is returned even when the target is unreadable or is no body field.
  if (write && targetRead && target.Kind == 1) WriteNumber(target, value, unit, anyEmpty);
  return value;
}

void BodyFormula::WriteNumber(const FormulaOperand& target, double value, const std::string& unitText,
                              bool anyEmpty) {
  // The number was parsed as an integer but is held as a double; 3 gives "F3".
  const std::string field = "F" + FloatToPlainText(target.Number);
  const TCellParam& attr = editor_.LoadFieldAttributes(field);
  // A field with attribute "r" accepts zero and negative results but refuses a result with an
  // empty operand. Other fields accept only positive results, even if an operand was empty.
  if (attr.Attribute == "r" ? anyEmpty : value <= 0) return;
  std::string unit = unitText;
  if (unit.empty()) {
    std::string prefix;
    double n = 0;
    // Without a unit of its own the result keeps the one already in the target field. It is read
    // from the current row, not from the row part.
    SplitNumberText(editor_.GetFieldText(field), prefix, n, unit, Global.UnitNotUppercase);
  }
  const std::string text = editor_.FormatFieldText(NumberWithUnit(value, unit), field);
  editor_.SetFieldAtRow(field, text, target.RowPart);
  editor_.RememberFieldValue(field, text);
}

// Unlike WriteNumber this also stores an empty text, so a text assignment can clear a field.
void BodyFormula::WriteText(const FormulaOperand& target, const std::string& text) {
  const std::string field = "F" + FloatToPlainText(target.Number);
  const TCellParam& attr = editor_.LoadFieldAttributes(field);
  std::string stored = text;
  // True for one of these signs followed by a digit, as in "+5"; the length is tested first
  // because the second character is read. In fields with attribute "R" or "m" such a text is
  // formatted as a number, and any other text is stored as it is.
  const bool signedNumber = text.size() >= 2 && std::string("!#'+-").find(text[0]) != std::string::npos &&
                            text[1] >= '0' && text[1] <= '9';
  if ((attr.Attribute == "R" || attr.Attribute == "m") && signedNumber)
    stored = editor_.FormatFieldText(text, field);
  editor_.SetFieldAtRow(field, stored, target.RowPart);
  editor_.RememberFieldValue(field, stored);
}

// Sums the right side over the rows of one item and writes the total into the item's first row. If
// row 4 bears the item number, rows 5 and 6 have no mark and row 7 is the next item, a call from
// any of rows 4 to 6 adds rows 4 to 6 and writes in row 4.
void BodyFormula::SumOverItem(const std::string& text) {
  DataSet& body = editor_.DataTable();
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos) return;
  FormulaOperand target;
  if (!ParseFormulaOperand(text.substr(0, equals), target) || target.Kind != 1) return;
  // The walk leaves the current row, so a pending edit is posted first and its values count in the
  // sum.
  if (body.State() == DataSetState::Edit || body.State() == DataSetState::Insert) body.Post();
  const int current = body.RecNo();
  if (current <= 0) return;
  body.DisableControls();
  ScrollHandlersKept kept(body);
  double sum = 0;
  int first = 0;
  try {
    // Goes up until a row has an item number; if none is found, first stays 0 and nothing is
    // written.
    for (int row = current; row >= 1 && first == 0; --row) {
      body.SetRecNo(row);
      if (IsItemNumberMark(Trim(editor_.GetFieldText(editor_.RowMarkField())))) first = row;
    }
    if (first > 0) {
      for (int row = first; row <= body.RecordCount(); ++row) {
        body.SetRecNo(row);
        const std::string mark = Trim(editor_.GetFieldText(editor_.RowMarkField()));
        // The first marked row after the start ends the item; the starting row passes because its
        // own mark is the item number.
        if (!mark.empty() && (row != first || !IsItemNumberMark(mark))) break;
        // The operands are read from the row just moved to, which is why the table has to be
        // moved.
        sum += Assign(text, false);
      }
      // A total of 0 or less leaves the field as it was.
      if (sum > 0) {
        body.SetRecNo(first);
        FormulaOperand firstRowTarget = target;
        // The table already stands on the target row, and a row part would lead away from it.
        firstRowTarget.RowPart.clear();
        WriteNumber(firstRowTarget, sum, {}, false);
      }
    }
    body.SetRecNo(current);
  } catch (const DbError&) {
    body.EnableControls();
    // Passed on to ExecFormularOp, which ends the operation there.
    throw;
  }
  body.EnableControls();
}

// Runs the lines of a named block. A line may call a further block, so blockDepth_ counts the
// nesting and stops a block that calls itself; the sum pass stops without a message.
void BodyFormula::RunBlock(const std::string& text) {
  const std::size_t open = text.find('{'), close = text.find('}');
  if (open == std::string::npos || close == std::string::npos || close < open) return;
  const std::string name = Trim(text.substr(open + 1, close - open - 1));
  if (blockDepth_ >= kMaxBlockDepth) {
    if (!Global.SumPassRunning)
      ShowMessageBox("區塊 {"_b5 + name + "} 層層呼叫自己，已停止執行。"_b5, mtWarning, mbOK);
    return;
  }
  std::vector<std::string> lines;
  // Leaves before the depth is raised, so an unknown block does not upset the count.
  if (!ReadBlock || !ReadBlock(name, lines)) return;
  ++blockDepth_;
  try {
    for (const std::string& raw : lines) {
      std::string line = Trim(raw);
      // Lines beginning with "*" are notes and are not run.
      if (line.empty() || line[0] == '*') continue;
      if (line[0] == '@') {
        if (Global.SumPassRunning) continue;
        // Without the "@" these lines take the IF or assignment branch for blocks; "@5" keeps it
        // and goes to RunFormular as an operation.
        if (Head3(line) == "@IF" || line.rfind("@[", 0) == 0) line.erase(0, 1);
      }
      // These lines pass the row mark, memo and "$" checks of RunFormular. Plain assignments go
      // through RunBlockBody straight to operation 52, so they run in a block during the re-run
      // without a "$" of their own.
      if (line[0] == '#' || line[0] == '@' || line[0] == '$') {
        RunFormular(line);
      } else if (BeginsWithIf(line)) {
        RunIfStatement(line, true);
      } else {
        RunBlockBody(line);
      }
    }
  } catch (...) {
    // The depth is lowered on this way out too, or later calls would reach the limit too early.
    --blockDepth_;
    throw;
  }
  --blockDepth_;
}

// Runs the statements of a block line or of an IF part inside a block. What has no special
// beginning is treated as an assignment, and Assign ignores it when it holds no equals sign.
void BodyFormula::RunBlockBody(const std::string& body) {
  std::size_t start = 0;
  while (start <= body.size()) {
    const std::size_t end = body.find(';', start);
    const std::string statement = Trim(body.substr(start, end == std::string::npos ? end : end - start));
    if (!statement.empty()) {
      const std::size_t sigma = statement.find(Sigma());
      if (sigma != std::string::npos) {
        std::string rest = statement;
        // Here the closing bracket of a sum may be missing, unlike in RunBracketStatement.
        if (rest.back() == ')') rest.pop_back();
        rest.erase(sigma, Sigma().size());
        ExecFormularOp(53, rest);
      } else if (statement[0] == '{') {
        RunBracketStatement(statement);
      } else if (statement[0] == '#' || statement[0] == '$') {
        RunFormular(statement);
      } else if (statement[0] == '@') {
        if (!Global.SumPassRunning) RunFormular(statement);
      } else {
        ExecFormularOp(52, statement);
      }
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

// "F0" stands for a role without a field; callers test for it before writing, and WriteFormatted
// ignores it.
std::string BodyFormula::RoleField(const char* code) const {
  const std::string field = Global.Roles.BodyField(code);
  return field.empty() ? std::string("F0") : field;
}

// Returns the number without applying a sign, which is reported in the prefix; unit and prefix may
// be null when they are not wanted.
double BodyFormula::FieldNumber(const std::string& field, std::string* unit, std::string* prefix) {
  std::string p, u;
  double n = 0;
  SplitNumberText(editor_.GetFieldText(field), p, n, u, Global.UnitNotUppercase);
  if (unit != nullptr) *unit = u;
  if (prefix != nullptr) *prefix = p;
  return n;
}

// Every write gives the editor the same text twice, for the field and for its remembered value, so
// the two agree.
void BodyFormula::WriteFormatted(const std::string& field, const std::string& text) {
  if (field == "F0") return;
  std::string formatted = editor_.FormatFieldText(text, field);
  const TCellParam& attr = editor_.CurAttr();
  formatted = KeepTypedDecimals(attr.Decimal, attr.UnitLength, attr.UnitPosition, formatted, text);
  editor_.SetFieldText(field, formatted);
  editor_.RememberFieldValue(field, formatted);
}

// Gives the code its punctuation and, with first argument 1, may replace it by a mapped one. The
// formatted code is written first, so it stays when the mapping brings nothing.
void BodyFormula::FormatTariffCode() {
  const std::string field = RoleField("IV25");
  const std::string code = Trim(editor_.GetFieldText(field));
  if (code.empty()) return;
  // A code cut at the field's end would be another code: it stays as typed.
  const std::string formatted = FormatCCCCode(StripCodePunctuation(code));
  if (!CodeFitsField(editor_, field, formatted)) return;
  WriteFormatted(field, formatted);
  // A code the map leaves as it is (an 11-digit code, one not in the map,
  // a choice cancelled) keeps the dots it was just given.
  if (Args.Given(0) && Args.Number[0] == 1 && HsMapEnabled) {
    // The mapping starts from the code as typed and returns exactly that when there is no result,
    // which is what the comparison below relies on.
    const std::string mapped = MapHS2002To2007(code);
    if (mapped != code && CodeFitsField(editor_, field, mapped)) WriteFormatted(field, mapped);
  }
}

std::string BodyFormula::MapHS2002To2007(const std::string& code) {
  if (HsMapDatabase.empty()) return code;
  const std::string result = ChooseHS2007Code(HsMapDatabase, StripCodePunctuation(code), hsChoices_);
  if (result.empty()) return code;
  return FormatCCCCode(result);
}

// Looks up the weight of one unit and multiplies it: 20 units at 0.5 give 10 KGM. Nothing is
// written without a quantity, a unit or a positive weight in the table.
void BodyFormula::NetWeightFromQuantity() {
  if (!Params.Operation5On || Qty2NetWTable == nullptr) return;
  const std::string quantityField =
      Args.FieldOr(0, 0) > 0 ? "F" + std::to_string(Args.FieldOr(0, 0)) : RoleField("IV09");
  const std::string weightField =
      Args.FieldOr(1, 0) > 0 ? "F" + std::to_string(Args.FieldOr(1, 0)) : RoleField("IV24");
  if (weightField == "F0") return;
  std::string unit;
  const double quantity = FieldNumber(quantityField, &unit);
  if (quantity <= 0 || unit.empty()) return;
  DataSet& table = *Qty2NetWTable;
  if (!table.Active()) table.Open();
  if (!table.Locate("QtyUnit", {Variant(unit)})) return;
  const double weight = table.FieldByName("Weight").AsFloat();
  if (weight <= 0) return;
  // A third argument of 1 puts "+" before the weight.
  const bool designated = Args.Given(2) && Args.Number[2] == 1;
  WriteFormatted(weightField, (designated ? "+" : "") + NumberWithUnit(quantity * weight, "KGM"));
}

void BodyFormula::SquareMetreQuantity(bool forced) {
  SquareMetreInput in;
  std::string prefix;
  in.Width = FieldNumber(RoleField("IV10"), &in.WidthUnit);
  in.Quantity = FieldNumber(RoleField("IV22"), &in.QuantityUnit);
  if (in.Width <= 0 || in.Quantity <= 0) return;
  std::string statUnit;
  FieldNumber(RoleField("IV27"), &statUnit, &prefix);
  // A unit standing alone in the field, without a number, can be read as the prefix, so that is
  // tried next. Only then is the unit asked for by tariff code.
  if (statUnit.empty()) statUnit = Trim(prefix);
  if (statUnit.empty()) {
    std::string weightUnit;
    GetCCCodeUnits(*this, StripCodePunctuation(editor_.GetFieldText(RoleField("IV25"))), statUnit,
                   weightUnit);
  }
  // For any other statistical unit an area makes no sense, and the field stays as it is.
  if (statUnit != "MTK" && statUnit != "MTQ") return;
  const std::string target = RoleField("IV27");
  if (in.QuantityUnit == "PCE") {
    // For pieces the second argument is the missing factor: 10 pieces, width 2 and argument 3 give
    // 60 MTK. Without it nothing is written.
    if (Args.Given(1)) WriteFormatted(target, NumberWithUnit(in.Quantity * in.Width * Args.Number[1], "MTK"));
    return;
  }
  // Only the whole dozens count here; the pieces in the decimals are cut off.
  if (IsDozenUnit(in.QuantityUnit)) in.Quantity = std::floor(in.Quantity);
  // A quantity given by weight needs these two fields to be turned into an area, so they are read
  // only then.
  if (in.QuantityUnit == "KGM" || in.QuantityUnit == "LBR") {
    in.YardsPerGram = FieldNumber(RoleField("IV73"));
    in.GramsPerSquareMetre = FieldNumber(RoleField("IV83"));
  }
  in.HeaderWidthUnit = Params.WidthUnit;
  in.Metric = forced || !Args.Given(0) || !Params.WidthUnit.empty();
  in.YardFactor = Args.Given(0) ? Args.Number[0] : 0;
  const std::optional<double> metres = SquareMetres(in);
  // An empty result means that no area could be worked out, and the target keeps its text.
  if (metres) WriteFormatted(target, NumberWithUnit(*metres, "MTK"));
}

void BodyFormula::CopyKeepingUnit() {
  const std::string source =
      Args.FieldOr(0, 0) > 0 ? "F" + std::to_string(Args.FieldOr(0, 0)) : RoleField("IV09");
  const std::string target =
      Args.FieldOr(1, 0) > 0 ? "F" + std::to_string(Args.FieldOr(1, 0)) : RoleField("IV01");
  if (target == "F0") return;
  const std::string sourceText = Trim(editor_.GetFieldText(source));
  // An empty source clears the target, whereas a source without a positive number further down
  // leaves it alone.
  if (sourceText.empty()) {
    editor_.SetFieldText(target, "");
    editor_.RememberFieldValue(target, "");
    return;
  }
  std::string sourceUnit, targetUnit, targetPrefix;
  const double value = FieldNumber(source, &sourceUnit);
  FieldNumber(target, &targetUnit, &targetPrefix);
  // A target that holds only a unit can have it read as the prefix. The target's unit wins: 12 PCE
  // copied into a field with SET becomes 12 SET.
  if (targetUnit.empty()) targetUnit = targetPrefix;
  if (value <= 0) return;
  WriteFormatted(target, NumberWithUnit(value, targetUnit.empty() ? sourceUnit : targetUnit));
}

// Without arguments it is switched on and reads field 23. A positive number there writes "31", any
// other text "50", and an empty source writes nothing.
void BodyFormula::TaxMethod() {
  const int sw = Args.Given(0) ? static_cast<int>(Args.Number[0]) : 1;
  const int sourceNo = Args.Given(1) ? static_cast<int>(Args.Number[1]) : 23;
  const bool always = Args.Given(2) && Args.Number[2] == 1;
  if (sw != 1 || sourceNo <= 0) return;
  const std::string source = "F" + std::to_string(sourceNo);
  if (Trim(editor_.GetFieldText(source)).empty()) return;
  const std::string target = RoleField("IV33");
  // A method already entered is kept unless the third argument is 1.
  if (!always && !Trim(editor_.GetFieldText(target)).empty()) return;
  WriteFormatted(target, FieldNumber(source) > 0 ? "31" : "50");
}

void BodyFormula::FixedText() {
  const int mode = Args.Given(1) ? static_cast<int>(Args.Number[1]) : 0;
  // The last digit of the mode chooses between overwriting (0) and filling only an empty field
  // (1).
  if (mode % 10 != 0 && mode % 10 != 1) return;
  // Modes 10 and 11 work in any row; the others need a positive item number in the row mark.
  if (mode != 10 && mode != 11) {
    std::int64_t item = 0;
    if (!ParseStatementInteger(editor_.GetFieldText(editor_.RowMarkField()), item) || item <= 0) return;
  }
  const int fieldNo = Args.FieldOr(0, 0);
  const std::string field = "F" + std::to_string(fieldNo);
  // The number comes from the formula, so the field may not exist in this table.
  if (fieldNo <= 0 || editor_.DataTable().FindField(field) == nullptr) return;
  if (mode % 10 == 1 && !Trim(editor_.GetFieldText(field)).empty()) return;
  // The fourth argument names a field that must be filled before the text is written.
  if (Args.Given(3) && Trim(editor_.GetFieldText("F" + std::to_string(Args.FieldOr(3, 0)))).empty()) return;
  // The text was cut out by ParseOperationCall, so it cannot contain a comma or a closing bracket.
  // A missing third argument writes an empty text.
  editor_.SetFieldText(field, Args.Text[2]);
  editor_.RememberFieldValue(field, Args.Text[2]);
}

}  // namespace vyr
