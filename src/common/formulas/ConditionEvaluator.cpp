/*
 * Decides textual conditions such as [1]>5 AND <2>=3 against a body table and an entry table, and
 * splits IF statements into their parts. EvalConditionText reduces parentheses and
 * EvalLogicalChain the AND/OR chain inside them, both writing decided parts back into the text as
 * TRUE or FALSE instead of building a tree. EvalComparison cuts up a single comparison, and
 * ResolveConditionOperand turns its operands into texts. The returned bool tells whether the text
 * could be decided; the answer itself travels in an out parameter.
 */
#include "common/formulas/ConditionEvaluator.h"
#include "common/text/TextOperations.h"

#include <algorithm>
#include <limits>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextTables.h"
#include "platform/db/DataSet.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Lives for one evaluation and owns nothing. EntryTable may be null; an entry reference then reads
// as empty text.
struct ConditionContext {
  const std::string& RowMarkField;
  DataSet* EntryTable;
  DataSet* BodyTable;
};

// ASCII letters only: the trail byte of a Chinese character stays as it is.
std::string UpperAscii(std::string_view text) { return Big5UpperCase(text); }

void Warn(const std::string& message) {
  if (!Global.SumPassRunning) ShowMessageBox(message, mtWarning, mbOK);
}

bool IsBoolLiteral(std::string_view text, bool& value) {
  const std::string trimmed = Trim(text);
  value = trimmed == "TRUE";
  return value || trimmed == "FALSE";
}

struct LogicalOperator {
  std::size_t Pos = std::string::npos;
  std::size_t Length = 0;
  int Kind = 0;  // 1 AND, 2 OR
};

// The first occurrence of word outside double quotes, on a character boundary.
std::size_t FindUnquoted(const std::string& text, std::string_view word, std::size_t from) {
  // The scan starts at the beginning even when from is later, so the quote state and the character
  // boundaries are right by the time a match may count.
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); i += Big5CharSize(text, i)) {
    if (text[i] == '"') quoted = !quoted;
    if (!quoted && i >= from && text.compare(i, word.size(), word) == 0) return i;
  }
  return std::string::npos;
}

// An AND or OR counts only between blanks, quotes, parentheses or the ends of
// comparisons and references. Only the first occurrence of each word is
// examined, so a word such as ORIGIN outside quotes hides a later OR.
LogicalOperator FindLogicalOperator(const std::string& upper, std::size_t from = 0) {
  auto valid = [&](std::size_t pos, std::size_t length) {
    if (pos == std::string::npos || pos == 0 || pos + length >= upper.size()) return false;
    static constexpr std::string_view kBefore = " \"()>]";
    static constexpr std::string_view kAfter = " \"()<[";
    return kBefore.find(upper[pos - 1]) != std::string_view::npos &&
           kAfter.find(upper[pos + length]) != std::string_view::npos;
  };
  LogicalOperator result;
  const std::size_t andPos = FindUnquoted(upper, "AND", from);
  const std::size_t orPos = FindUnquoted(upper, "OR", from);
  if (valid(andPos, 3)) result = {andPos, 3, 1};
  if (valid(orPos, 2) && orPos < result.Pos) result = {orPos, 2, 2};
  return result;
}

bool ResolveConditionOperand(const std::string& operand, const ConditionContext& context, std::string& value);

// Decides one comparison: left operand, operator, right operand.
bool EvalComparison(const std::string& text, const ConditionContext& context, bool& result) {
  // Slot 0 takes the left operand, slot 1 the operator and slot 2 the right operand: [1]>=5 ends
  // as [1], >= and 5. Moving to the next slot without advancing i lets the same character be read
  // again under that slot's rules.
  std::array<std::string, 3> slots;
  int slot = 0;
  bool quoted = false;
  bool reference = false;
  bool reachedRight = false;
  std::size_t i = 0;
  while (i < text.size() && slot < 3) {
    const std::size_t size = Big5CharSize(text, i);
    const char c = text[i];
    std::string& current = slots[slot];
    if (slot == 2) reachedRight = true;
    if (quoted) {
      current.append(text, i, size);
      if (c == '"') {
        // A doubled quote inside quotes does not end the operand. Both are kept here, and
        // ResolveConditionOperand folds them into one: "A""B" becomes A"B.
        if (i + 1 < text.size() && text[i + 1] == '"') {
          current += '"';
          i += 2;
          continue;
        }
        quoted = false;
        ++slot;
      }
      i += size;
      continue;
    }
    if (c == '"') {
      if (!current.empty()) {
        ++slot;
        continue;
      }
      current += c;
      quoted = true;
      ++i;
      continue;
    }
    if (slot == 1) {
      const bool digitFollows = i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9';
      // As the first character here, < belongs to the operator, as in [1]<5. Later in the slot,
      // with a digit after it, it opens an entry reference, as in [1]=<2>.
      if (c == ' ' || c == '!' || c == '=' || c == '>' || (c == '<' && (current.empty() || !digitFollows))) {
        current += c;
        ++i;
      } else {
        slot = 2;  // the right operand starts with this character
      }
      continue;
    }
    if (c == '[' || c == '<') {
      if (!current.empty() && !reference) {
        ++slot;
        continue;
      }
      current += c;
      reference = true;
      ++i;
      continue;
    }
    if ((c == ']' || c == '>') && reference) {
      current += c;
      reference = false;
      ++slot;
      ++i;
      continue;
    }
    if (c == '>' || c == '!' || c == '=') {
      ++slot;  // read again as the start of the operator
      continue;
    }
    current.append(text, i, size);
    i += size;
  }
  if (slot == 2) reachedRight = true;
  // Text that ends before a right operand begins, such as [1]=, is refused; comparing with nothing
  // needs an empty pair of quotes.
  if (!reachedRight) return false;
  const std::string op = Trim(slots[1]);
  const auto& operators = ComparisonOperators();
  const auto found = std::find(operators.begin(), operators.end(), op);
  if (found == operators.end()) return false;
  // The code is the operator's place in the ComparisonOperators table plus one, so the cases below
  // depend on that table's order: 1 to 6 compare numbers, 7 and above compare texts.
  const int code = static_cast<int>(found - operators.begin()) + 1;

  std::array<std::string, 2> values;
  bool resolved = true;
  // Both operands are resolved even when the left one fails, so each bad one gets its own message.
  for (int k = 0; k < 2; ++k) {
    const std::string& operand = slots[k == 0 ? 0 : 2];
    if (!ResolveConditionOperand(operand, context, values[k])) {
      Warn(Trim(operand) + kCrLf + "不合語法或無此資料 !"_b5);
      resolved = false;
    }
  }
  if (!resolved) return false;

  if (code >= 7) {
    result = (values[0] == values[1]) == (code == 7);
    return true;
  }
  std::array<double, 2> numbers{};
  for (int k = 0; k < 2; ++k) {
    std::string prefix, unit;
    SplitNumberText(values[k], prefix, numbers[k], unit, Global.UnitNotUppercase, true);
  }
  switch (code) {
    case 1: result = numbers[0] > numbers[1]; break;
    case 2: result = numbers[0] < numbers[1]; break;
    case 3: result = numbers[0] == numbers[1]; break;
    case 4: result = numbers[0] >= numbers[1]; break;
    case 5: result = numbers[0] <= numbers[1]; break;
    default: result = numbers[0] != numbers[1]; break;
  }
  return true;
}

// A part of a chain: a literal TRUE or FALSE, or a comparison decided as
// written (not upper-cased).
bool DecidePart(const std::string& part, const ConditionContext& context, bool& value) {
  if (IsBoolLiteral(part, value)) return true;
  return EvalComparison(part, context, value);
}

// A condition without parentheses: AND and OR have equal rank and apply from
// left to right; every comparison is evaluated.
bool EvalLogicalChain(std::string text, const ConditionContext& context, bool& result) {
  // Each pass turns one comparison into a literal; the guard only protects
  // against a text that would not shrink.
  for (std::size_t pass = 0; pass <= 2 * text.size() + 4; ++pass) {
    text = Trim(text);
    const std::string upper = UpperAscii(text);
    const LogicalOperator first = FindLogicalOperator(upper);
    if (first.Kind == 0) {
      // A lone comparison is decided on the upper-cased text, quoted parts included, unlike the
      // parts of a chain.
      if (IsBoolLiteral(upper, result)) return true;
      return EvalComparison(upper, context, result);
    }
    const LogicalOperator second = FindLogicalOperator(upper, first.Pos + first.Length);
    if (second.Kind != 0) {
      bool value = false;
      // Deciding everything before the second operator first gives the left-to-right order: TRUE
      // OR TRUE AND FALSE becomes TRUE AND FALSE, and so FALSE.
      if (!EvalLogicalChain(text.substr(0, second.Pos), context, value)) return false;
      text = (value ? "TRUE " : "FALSE ") + text.substr(second.Pos);
      continue;
    }
    const std::string left = Trim(text.substr(0, first.Pos));
    const std::string right = Trim(text.substr(first.Pos + first.Length));
    bool leftValue = false;
    bool rightValue = false;
    if (!IsBoolLiteral(left, leftValue)) {
      if (!DecidePart(left, context, leftValue)) return false;
      // The blank after the literal keeps the operator recognisable, since FindLogicalOperator
      // wants a separator before it.
      text = (leftValue ? "TRUE " : "FALSE ") + text.substr(first.Pos);
      continue;
    }
    if (!IsBoolLiteral(right, rightValue)) {
      if (!DecidePart(right, context, rightValue)) return false;
      text = text.substr(0, first.Pos + first.Length) + (rightValue ? " TRUE" : " FALSE");
      continue;
    }
    result = first.Kind == 1 ? (leftValue && rightValue) : (leftValue || rightValue);
    return true;
  }
  return false;
}

// The first character picks the kind of operand: a quote gives the text inside, < an entry number,
// [ a body field, and anything else stands for itself. False means malformed; an empty operand is
// a valid empty text.
bool ResolveConditionOperand(const std::string& operand, const ConditionContext& context,
                             std::string& value) {
  const std::string text = Trim(operand);
  value.clear();
  if (text.empty()) return true;
  const char first = text.front();
  if (first == '"') {
    value = text.size() >= 2 && text.back() == '"'
                ? Big5ReplaceAll(text.substr(1, text.size() - 2), "\"\"", "\"")
                : text;
    return true;
  }
  if (first == '<') {
    if (text.size() < 3 || text.back() != '>') return false;
    const std::string digits = text.substr(1, text.size() - 2);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
    // Nine digits fit an int, so cutting a longer number keeps std::stoi from throwing.
    const int entryNo = std::stoi(digits.substr(0, 9));
    value = context.EntryTable ? Trim(ReadEntryFieldLine(*context.EntryTable, entryNo, 0)) : std::string();
    return true;
  }
  if (first == '[') {
    if (text.size() < 2 || text.back() != ']') return false;
    const std::string inside = text.substr(1, text.size() - 2);
    const std::size_t comma = inside.find(',');
    const std::size_t point = inside.find('.');
    if (comma == std::string::npos && point == std::string::npos) {
      value = ReadBodyFieldText(context.BodyTable, "F" + Trim(inside));
      return true;
    }
    // [n.part,row]: the dot part comes first.
    const std::size_t fieldEnd = std::min(comma, point);
    // In [12.A,3] the field is 12, the dot part A and the row 3. A point after the comma belongs
    // to the row text, so [3,1.5] has no dot part.
    std::string dotPart, rowPart;
    if (point < comma) {
      dotPart = inside.substr(point + 1, comma == std::string::npos ? std::string::npos : comma - point - 1);
    }
    if (comma != std::string::npos) rowPart = Trim(inside.substr(comma + 1));
    std::string prefix, unit;
    double fieldNo = 0;
    const std::string fieldText = Trim(inside.substr(0, fieldEnd));
    if (fieldText.find_first_not_of("0123456789") != std::string::npos ||
        !SplitNumberText(fieldText, prefix, fieldNo, unit)) {
      fieldNo = 0;
    }
    // Digits that no field number can be are a bad operand like any other.
    if (fieldNo > std::numeric_limits<int>::max()) return false;
    bool noNumber = false;
    EvalFormulaOperand(context.BodyTable, context.EntryTable, kOperandBodyField, context.RowMarkField,
                       fieldNo, Trim(dotPart), rowPart, value, noNumber);
    value = Trim(value);
    return true;
  }
  value = text;
  return true;
}

}  // namespace

// Without an ELSE, elsePart stays empty and the split can still succeed. On false the out
// parameters may hold parts already found.
bool SplitIfThenElse(const std::string& statement, std::string& condition, std::string& thenPart,
                     std::string& elsePart) {
  condition.clear();
  thenPart.clear();
  elsePart.clear();
  // The added blank lets an ELSE at the very end match, so that statement fails for its empty else
  // part; it also keeps front() valid for an empty statement.
  std::string text = TrimLeft(statement) + " ";
  if (text.front() == '@' || text.front() == '$') text.erase(0, 1);
  const std::string upper = UpperAscii(text);
  if (upper.compare(0, 3, "IF ") != 0) return false;

  std::size_t thenStart = std::string::npos;
  std::size_t elseAt = std::string::npos;
  bool quoted = false;
  // The first THEN outside quotes ends the condition, while each later ELSE replaces the one
  // before. IF a THEN IF b THEN c ELSE d gives IF b THEN c as the then part and d as the else
  // part.
  for (std::size_t i = 3; i < text.size(); i += Big5CharSize(text, i)) {
    if (text[i] == '"') quoted = !quoted;
    if (quoted || text[i] != ' ') continue;
    if (thenStart == std::string::npos) {
      if (upper.compare(i, 6, " THEN ") == 0) {
        condition = text.substr(3, i - 3);
        thenStart = i + 6;
        i += 4;  // the blank after THEN may begin an ELSE
      }
    } else if (upper.compare(i, 6, " ELSE ") == 0) {
      elseAt = i;
      i += 4;
    }
  }
  if (thenStart == std::string::npos) return false;
  condition = Trim(condition);
  if (elseAt == std::string::npos) {
    thenPart = Trim(text.substr(thenStart));
    return !condition.empty() && !thenPart.empty();
  }
  // In IF a THEN ELSE b the two words share a blank, so elseAt is one less than thenStart and the
  // then part is empty.
  thenPart = elseAt >= thenStart ? Trim(text.substr(thenStart, elseAt - thenStart)) : std::string();
  elsePart = Trim(text.substr(elseAt + 6));
  return !condition.empty() && !thenPart.empty() && !elsePart.empty();
}

// Returns whether the condition could be decided; result is false on failure. An empty condition
// counts as bad syntax. A bad operand brings up its own message before the one for the whole
// condition.
bool EvalConditionText(const std::string& condition, const std::string& rowMarkField, DataSet* entryTable,
                       bool& result, DataSet* bodyTable) {
  std::string message = condition + kCrLf + "指令不合語法 !"_b5;
  result = false;
  const ConditionContext context{rowMarkField, entryTable, bodyTable};
  std::string text = Trim(condition);

  int opening = 0;
  int closing = 0;
  bool quoted = false;
  // Stepping byte by byte is enough here, because quotes and parentheses lie below the range of
  // Big5 trail bytes.
  for (const char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '(') ++opening;
    if (c == ')') ++closing;
  }
  bool valid = true;
  if (opening != closing) {
    message += kCrLf + "左右小括弧 \"(\" 及 \")\" 的個數不相等 !"_b5;
    valid = false;
  }
  // Innermost parentheses first, each decided part becoming TRUE or FALSE.
  while (valid) {
    std::size_t close = std::string::npos;
    quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '"') quoted = !quoted;
      if (!quoted && text[i] == ')') {
        close = i;
        break;
      }
    }
    if (close == std::string::npos) {
      valid = EvalLogicalChain(text, context, result);
      break;
    }
    // The nearest opening parenthesis before the first closing one bounds an innermost pair. Equal
    // counts do not guarantee one: )( passes the count and fails here.
    std::size_t open = std::string::npos;
    quoted = false;
    for (std::size_t i = close; i-- > 0;) {
      if (text[i] == '"') quoted = !quoted;
      if (!quoted && text[i] == '(') {
        open = i;
        break;
      }
    }
    if (open == std::string::npos) {
      valid = false;
      break;
    }
    std::string inner = Trim(text.substr(open + 1, close - open - 1));
    if (inner != "TRUE" && inner != "FALSE") {
      bool value = false;
      if (!EvalLogicalChain(inner, context, value)) {
        valid = false;
        break;
      }
      inner = value ? "TRUE" : "FALSE";
    }
    // Blanks around the literal keep a neighbouring AND or OR recognisable: ([1]=1)AND([2]=2)
    // becomes TRUE AND([2]=2), then TRUE AND TRUE when both hold. Each pass removes one pair, so
    // the loop ends.
    text = Trim(Trim(text.substr(0, open)) + " " + inner + " " + Trim(text.substr(close + 1)));
  }
  if (!valid) {
    result = false;
    Warn(message);
  }
  return valid;
}

}  // namespace vyr
