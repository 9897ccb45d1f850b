/*
 * Computes the value of an arithmetic text in one pass, without building a tree. Each grammar
 * level is a method that reads its part from the current position and returns a number, calling
 * the next tighter level for its operands. The first failure is remembered and makes the levels
 * above stop, so the numbers they still return mean nothing. EvaluateMathExpression turns the
 * outcome into a value or 0 and records the kind of error in the state behind LastMathParse.
 */
#include "common/formulas/MathExpression.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/text/Big5.h"

namespace vyr {
namespace {

// Recursive descent over: expr = term {(+|-) term}; term = power {(*|/)
// power}; power = unary [^ power]; unary = [+|-] unary | primary.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  bool Run(double& value) {
    value = Expression();
    SkipBlanks();
    // Text left over after a complete expression is an error: "2 3" reads 2 and then fails.
    if (!failed_ && pos_ != text_.size()) Fail(MathErrorCode::Syntax);
    return !failed_;
  }
  MathErrorCode Error() const { return error_; }

 private:
  void Fail(MathErrorCode code) {
    // The first code wins. In "2/(" the missing operand reports Syntax and returns 0, and the
    // division by that 0 cannot overwrite it.
    if (!failed_) error_ = code;
    failed_ = true;
  }
  void SkipBlanks() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  bool Take(char c) {
    // Blanks are skipped even when c does not follow, so callers can try one sign after another.
    SkipBlanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  double Expression() {
    double value = Term();
    // The loop works from the left: 8-3-2 is (8-3)-2 = 3.
    while (!failed_) {
      if (Take('+'))
        value += Term();
      else if (Take('-'))
        value -= Term();
      else
        break;
    }
    return value;
  }
  double Term() {
    double value = Power();
    while (!failed_) {
      if (Take('*')) {
        value *= Power();
      } else if (Take('/')) {
        const double divisor = Power();
        if (divisor == 0) {
          Fail(MathErrorCode::DivisionByZero);
          return 0;
        }
        value /= divisor;
      } else {
        break;
      }
    }
    return value;
  }
  // Nesting is limited so that a hostile text cannot exhaust the stack: each
  // level of signs, parentheses and powers (2^2^2..., read from the right)
  // counts.
  class Nested {
   public:
    explicit Nested(Parser& parser) : parser_(parser) {
      // Power and Unary each take a level, so a pair of parentheses costs two: 99 nested pairs
      // reach the limit of 200 and the next one fails.
      if (++parser_.depth_ > kMaxDepth) parser_.Fail(MathErrorCode::Syntax);
    }
    ~Nested() { --parser_.depth_; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

   private:
    Parser& parser_;
  };
  static constexpr int kMaxDepth = 200;

  double Power() {
    const Nested level(*this);
    if (failed_) return 0;
    // The sign belongs to the base, so -2^2 is (-2)^2 = 4, while 2^3^2 is 2^9 = 512. An exponent
    // may carry its own sign.
    const double base = Unary();
    if (failed_ || !Take('^')) return base;
    const double exponent = Power();
    if (failed_) return 0;
    const double value = std::pow(base, exponent);
    // Catches roots of negative numbers, as in (-8)^0.5, and 0 raised to a negative power.
    if (!std::isfinite(value)) Fail(MathErrorCode::Domain);
    return value;
  }
  double Unary() {
    const Nested level(*this);
    if (failed_) return 0;
    if (Take('-')) return -Unary();
    if (Take('+')) return Unary();
    return Primary();
  }
  double Primary() {
    SkipBlanks();
    if (Take('(')) {
      const double value = Expression();
      if (!Take(')')) Fail(MathErrorCode::Syntax);
      return value;
    }
    if (pos_ < text_.size() &&
        (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.')) {
      // strtod needs a terminated string, which a view does not promise. It also reads exponents,
      // so 1e3 is 1000; a lone point gives no number.
      const std::string rest(text_.substr(pos_));
      char* end = nullptr;
      const double value = std::strtod(rest.c_str(), &end);
      if (end == rest.c_str()) {
        Fail(MathErrorCode::Syntax);
        return 0;
      }
      pos_ += static_cast<std::size_t>(end - rest.c_str());
      return value;
    }
    std::size_t end = pos_;
    while (end < text_.size() && std::isalpha(static_cast<unsigned char>(text_[end]))) ++end;
    if (end == pos_) {
      Fail(MathErrorCode::Syntax);
      return 0;
    }
    // Names are letters only and may be written in either case; PI is the one that takes no
    // parentheses.
    const std::string name = Big5UpperCase(text_.substr(pos_, end - pos_));
    pos_ = end;
    if (name == "PI") return M_PI;
    if (!Take('(')) {
      Fail(MathErrorCode::Syntax);
      return 0;
    }
    const double x = Expression();
    if (!Take(')')) Fail(MathErrorCode::Syntax);
    if (failed_) return 0;
    return Function(name, x);
  }
  // SQR squares and SQRT takes the root: SQR(3) is 9, SQRT(9) is 3. LN is the natural logarithm
  // and LOG has base 10. ROUND takes halves away from zero, so -2.5 becomes -3.
  double Function(const std::string& name, double x) {
    if (name == "ABS") return std::fabs(x);
    if (name == "ATAN") return std::atan(x);
    if (name == "COS") return std::cos(x);
    if (name == "SIN") return std::sin(x);
    if (name == "TAN") return std::tan(x);
    if (name == "EXP") return std::exp(x);
    if (name == "SQR") return x * x;
    if (name == "ROUND") return std::round(x);
    if (name == "TRUNC") return std::trunc(x);
    if (name == "SQRT" && x >= 0) return std::sqrt(x);
    if ((name == "LN" || name == "LOG") && x > 0) return name == "LN" ? std::log(x) : std::log10(x);
    // A known name with an argument outside its range is a Domain error, an unknown name a Syntax
    // error.
    Fail(name == "SQRT" || name == "LN" || name == "LOG" ? MathErrorCode::Domain : MathErrorCode::Syntax);
    return 0;
  }

  // Only a view: the text passed in must outlive the parser.
  std::string_view text_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  bool failed_ = false;
  MathErrorCode error_ = MathErrorCode::None;
};

}  // namespace

MathParseState& LastMathParse() {
  static MathParseState state;
  return state;
}

double EvaluateMathExpression(const std::string& expression) {
  MathParseState& state = LastMathParse();
  // Each call wipes the previous outcome, so callers must read the state before evaluating again.
  // It is also the only way to tell a failed 0 from a computed one.
  state = {};
  Parser parser(expression);
  double value = 0;
  if (parser.Run(value) && std::isfinite(value)) return value;
  // An overflow such as EXP(1000) passes the parser without an error code, so it is given Domain
  // here.
  state.ErrorCode = parser.Error() == MathErrorCode::None ? MathErrorCode::Domain : parser.Error();
  state.ParseError = state.ErrorCode == MathErrorCode::Syntax;
  state.MathError = !state.ParseError;
  return 0;
}

}  // namespace vyr
