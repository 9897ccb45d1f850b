// Arithmetic expressions typed into fields: numbers, + - * /, powers (^),
// parentheses, pi and the functions ABS, ATAN, COS, EXP, LN, LOG, ROUND,
// SIN, SQR, SQRT, TAN and TRUNC (names in any case).
#pragma once

#include <string>

namespace vyr {

enum class MathErrorCode { None = 0, Syntax = 1, DivisionByZero = 2, Domain = 3 };

// The indications of the last evaluation, kept for the caller.
struct MathParseState {
  bool ParseError = false;
  bool MathError = false;
  MathErrorCode ErrorCode = MathErrorCode::None;
};
MathParseState& LastMathParse();

// The value of the expression; 0 with ParseError set for a syntax error, 0
// with MathError set for a division by zero or a function outside its
// domain. Never throws.
double EvaluateMathExpression(const std::string& expression);

}  // namespace vyr
