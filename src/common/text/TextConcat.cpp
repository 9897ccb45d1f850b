// Text expressions of formula statements: quoted texts joined with "+",
// TRIM( ... ) calls and "||" line breaks.
#include "common/formulas/ConditionEvaluator.h"
#include "common/text/TextOperations.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

bool IsQuoted(const std::string& text) {
  return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

// Encloses in double quotes, doubling the quotes inside.
std::string Quote(const std::string& text) { return "\"" + Big5ReplaceAll(text, "\"", "\"\"") + "\""; }

std::string ConcatUnquoted(const std::string& text) { return IsQuoted(text) ? UnquoteCsvValue(text) : text; }

}  // namespace

std::string JoinQuotedTexts(const std::string& expression) {
  std::string text = RemoveUnquotedBlanks(expression);
  // Every pass joins one pair; the bound keeps a text whose quotes keep
  // making new pairs from running on.
  for (std::size_t pass = 0; pass <= expression.size(); ++pass) {
    const std::size_t plus = text.find("\"+\"");
    if (plus == std::string::npos) break;
    const std::string left = text.substr(0, plus + 1);
    const std::size_t next = text.find("\"+\"", plus + 3);
    const std::string right =
        text.substr(plus + 2, next == std::string::npos ? std::string::npos : next + 1 - (plus + 2));
    std::string joined = Quote(ConcatUnquoted(left) + ConcatUnquoted(right));
    if (next != std::string::npos) joined += "+" + text.substr(next + 2);
    text = joined;
  }
  return ConcatUnquoted(text);
}

std::string EvalTextConcat(const std::string& expression, bool* valid) {
  if (valid) *valid = true;
  std::string text = expression;
  for (std::size_t pass = 0;; ++pass) {
    const std::size_t call = Big5Find(Big5UpperCase(text), "TRIM(");
    if (call == std::string::npos) break;
    std::size_t close = std::string::npos;
    bool quoted = false;
    for (std::size_t i = call + 5; i < text.size(); ++i) {
      if (text[i] == '"') quoted = !quoted;
      if (!quoted && text[i] == ')') {
        close = i;
        break;
      }
    }
    // A TRIM( without its closing parenthesis has no value; a text whose
    // calls keep reappearing is given up on likewise.
    if (close == std::string::npos || pass > expression.size()) {
      if (valid) *valid = false;
      return {};
    }
    const std::string inner = Trim(JoinQuotedTexts(text.substr(call + 5, close - call - 5)));
    text = text.substr(0, call) + Quote(inner) + text.substr(close + 1);
  }
  text = SubstituteText(text, "||", kCrLf);
  return ConcatUnquoted(JoinQuotedTexts(text));
}

}  // namespace vyr
