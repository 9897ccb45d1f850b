/*
 * Turns one rule line of a conversion table into a SheetRule and splits a composite expression
 * into its MixPart pieces. ParseSheetRule reads the items of the line in order and stores a source
 * in parentheses only as raw text; ParseMixExpression cuts such text at its separating dots and
 * has ParseOnePart decide what each piece is. Nothing is kept between calls, and both parsers
 * clear their output first. A refusal is a false return, after which the output may be partly
 * filled and must not be used.
 */
#include "exchange/import/sheet/SheetRules.h"

#include <algorithm>

#include "common/text/QuantityTexts.h"
#include "exchange/import/dtx/DtxSyntax.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

bool IsDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// "12" or "12W5": the column and what follows its digits.
bool SplitColumnPart(const std::string& part, int& column, std::string& rest) {
  std::size_t digits = 0;
  while (digits < part.size() && part[digits] >= '0' && part[digits] <= '9') ++digits;
  if (digits == 0) return false;
  column = std::stoi(part.substr(0, digits));
  rest = part.substr(digits);
  return true;
}

// The first character chooses the form: a quote starts a literal, parentheses hold a cut column,
// anything else must begin with a column number. So 12W5 gives Column 12, Text "W" and Width 5,
// while "NO"W6 gives Text NO and Width 6 with Column left at -1.
bool ParseOnePart(const std::string& raw, MixPart& part) {
  const std::string text = Trim(raw);
  part = MixPart{};
  if (text.empty()) return false;
  if (text.front() == '"') {
    // A literal: up to the closing quote, doubled quotes kept as one.
    std::size_t at = 1;
    std::string literal;
    for (; at < text.size(); at += Big5CharSize(text, at)) {
      if (text[at] != '"') {
        literal.append(text, at, Big5CharSize(text, at));
        continue;
      }
      if (at + 1 < text.size() && text[at + 1] == '"') {
        literal += '"';
        // Steps onto the second quote of the pair, which the loop then passes, so "5"" PIPE" is
        // read as 5" PIPE.
        ++at;
        continue;
      }
      break;
    }
    // The text ended before a closing quote was met, so the part is refused.
    if (at >= text.size()) return false;
    part.Text = literal;
    const std::string after = Trim(text.substr(at + 1));
    if (after.empty()) return true;
    if ((after[0] == 'W' || after[0] == 'w') && IsDigits(after.substr(1))) {
      part.Width = std::stoi(after.substr(1));
      return true;
    }
    return false;
  }
  if (text.front() == '(' && text.back() == ')') {
    const std::string inside = text.substr(1, text.size() - 2);
    std::vector<std::string> numbers;
    std::size_t start = 0;
    for (std::size_t dot = inside.find('.'); dot != std::string::npos; dot = inside.find('.', start)) {
      numbers.push_back(Trim(inside.substr(start, dot - start)));
      start = dot + 1;
    }
    numbers.push_back(Trim(inside.substr(start)));
    if (numbers.size() != 3) return false;
    for (const std::string& number : numbers)
      if (!IsDigits(number)) return false;
    part.Column = std::stoi(numbers[0]);
    part.From = std::stoi(numbers[1]);
    part.Length = std::stoi(numbers[2]);
    // Only the column has to be above 0; (3.5.10) gives Column 3, From 5 and Length 10.
    return part.Column > 0;
  }
  std::string rest;
  if (!SplitColumnPart(text, part.Column, rest) || part.Column <= 0) return false;
  if (rest.empty()) return true;
  const char letter = rest[0];
  // Only the capitals count here, so 5w3 is refused, although the width after a literal may be
  // written with either case.
  if ((letter == 'W' || letter == 'C') && IsDigits(rest.substr(1))) {
    part.Text = std::string(1, letter);
    part.Width = std::stoi(rest.substr(1));
    return true;
  }
  if (rest.size() == 1 && (letter == 'I' || letter == 'i' || letter == 'B' || letter == 'b')) {
    part.Text = rest;
    return true;
  }
  return false;
}

}  // namespace

bool ParseMixExpression(const std::string& expression, std::vector<MixPart>& parts, std::string& error) {
  parts.clear();
  error.clear();
  std::string current;
  bool quoted = false;
  int depth = 0;
  // An empty piece is refused by ParseOnePart, so a leading, trailing or doubled dot fails the
  // whole expression. An empty expression fails with an empty error, so callers must go by the
  // return value.
  auto flush = [&] {
    MixPart part;
    if (!ParseOnePart(current, part)) {
      error = Trim(current);
      return false;
    }
    parts.push_back(part);
    current.clear();
    return true;
  };
  for (std::size_t at = 0; at < expression.size(); at += Big5CharSize(expression, at)) {
    const char c = expression[at];
    const std::size_t size = Big5CharSize(expression, at);
    // A doubled quote flips the flag twice and so stays inside the literal. 1."NO."W4.(3.5.10) is
    // cut into three parts, as the dots in quotes and parentheses do not separate.
    if (size == 1 && c == '"') quoted = !quoted;
    if (size == 1 && !quoted && c == '(') ++depth;
    if (size == 1 && !quoted && c == ')' && depth > 0) --depth;
    if (size == 1 && !quoted && depth == 0 && c == '.') {
      if (!flush()) return false;
      continue;
    }
    current.append(expression, at, size);
  }
  return flush();
}

// Only the target and the source can refuse a line; the later items fall back to their defaults
// when they cannot be read.
bool ParseSheetRule(const std::string& line, bool referenceMode, SheetRule& rule) {
  rule = SheetRule{};
  if (!ReadDTXInteger(GetDTXListItem(line, 1), rule.Target) || rule.Target == -1) return false;
  const std::string source = Trim(GetDTXListItem(line, 2));
  const std::size_t open = source.find('(');
  const std::size_t close = source.rfind(')');
  if (source.empty()) {
    rule.Column = 0;
  } else if (ReadDTXInteger(source, rule.Column)) {
  } else if (open != std::string::npos && close != std::string::npos && open < close) {
    rule.Column = -1;
    // Runs from the first "(" to the last ")", so inner parentheses survive: (1.(3.5.10)) leaves
    // 1.(3.5.10).
    rule.Expression = source.substr(open + 1, close - open - 1);
  } else if (referenceMode && (source[0] == 'R' || source[0] == 'r')) {
    if (!ReadDTXInteger(source.substr(1), rule.Column) || rule.Column <= 0) return false;
    rule.FromReference = true;
  } else {
    return false;
  }
  rule.Mode = Trim(GetDTXListItem(line, 3));
  rule.Text = GetDTXListItem(line, 4);
  rule.MaxLength = std::max(0, DTXIntegerOr(GetDTXListItem(line, 5), 0));
  const std::string offset = Trim(GetDTXListItem(line, 6));
  if (!offset.empty()) {
    std::string prefix, letters;
    double number = 0;
    SplitNumberTextEx(offset, prefix, number, letters, false, false, true);
    rule.Offset = number > 0 ? static_cast<int>(number) : 0;
    // Letters behind the number are kept as written; only without them does the text before the
    // number, in upper case, supply the flags.
    rule.OffsetFlags = letters.empty() ? Big5UpperCase(prefix) : letters;
  }
  std::string condition = GetDTXListItem(line, 7);
  // "[!k]" counts only before the item's first "]".
  const std::size_t skip = Big5Find(condition, "[!");
  const std::size_t skipEnd = Big5Find(condition, "]");
  if (skip != std::string::npos && skipEnd != std::string::npos && skip < skipEnd) {
    // "[!2]X" sets SkipIndex 2 and leaves "X" as the condition; anything before the "[!" is
    // dropped with it.
    rule.SkipIndex = DTXIntegerOr(condition.substr(skip + 2, skipEnd - skip - 2), -1);
    condition = condition.substr(skipEnd + 1);
  }
  rule.Condition = Trim(condition);
  ExtractBracketText(GetDTXListItem(line, 8), rule.ReplaceFrom, rule.ReplaceTo);
  const std::string join = Trim(GetDTXListItem(line, 9));
  int joinTarget = 0;
  // "J5" joins to 5 with kind 1 and "j5" with kind 2; a missing number or one not above 0 leaves
  // the rule without a join.
  if (join.size() > 1 && (join[0] == 'J' || join[0] == 'j') && ReadDTXInteger(join.substr(1), joinTarget) &&
      joinTarget > 0) {
    rule.JoinTarget = joinTarget;
    rule.JoinKind = join[0] == 'J' ? 1 : 2;
  }
  return true;
}

}  // namespace vyr
