/*
 * Parses an expression such as "Sum(Amount)" once and then keeps running totals for it. Add feeds
 * one value a row, Result reads the value so far, and Reset clears the totals but keeps the parsed
 * expression. The totals are kept alike for every function; the choice between them is made in
 * Result.
 */
#include "platform/report/ReportAggregate.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/report/RowSource.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

constexpr std::array<std::pair<std::string_view, ReportAggregate::Function>, 6> kFunctions{{
    {"SUM", ReportAggregate::Function::Sum},
    {"COUNT", ReportAggregate::Function::Count},
    {"AVERAGE", ReportAggregate::Function::Average},
    {"AVG", ReportAggregate::Function::Average},
    {"MIN", ReportAggregate::Function::Min},
    {"MAX", ReportAggregate::Function::Max},
}};

}  // namespace

ReportAggregate::ReportAggregate(std::string_view expression) {
  const std::string text = Trim(expression);
  const std::size_t open = text.find('(');
  // Without a bracket open is npos and the whole text is the name, so a bare "COUNT" matches.
  const std::string name = Trim(std::string_view(text).substr(0, open));
  for (const auto& [functionName, function] : kFunctions) {
    if (!SameFieldName(name, functionName)) continue;
    function_ = function;
    if (open != std::string::npos) {
      const std::size_t close = text.rfind(')');
      argument_ = Trim(std::string_view(text).substr(
          open + 1, (close == std::string::npos || close < open) ? std::string::npos : close - open - 1));
    }
    return;
  }
  argument_ = text;
}

// Every value counts as a row, but only numbers enter the rest: 4, a non-number and 8 give Count
// 3, Sum 12 and Average 12 / 2 = 6.
void ReportAggregate::Add(const ReportValue& value) {
  ++rows_;
  double number = 0;
  if (!ReportValueAsNumber(value, number)) return;
  sum_ += number;
  // The first number replaces the starting zero; otherwise the minimum of 5 and 7 would be 0.
  min_ = numbers_ == 0 ? number : std::min(min_, number);
  max_ = numbers_ == 0 ? number : std::max(max_, number);
  ++numbers_;
}

void ReportAggregate::Reset() {
  sum_ = min_ = max_ = 0;
  rows_ = numbers_ = 0;
}

ReportValue ReportAggregate::Result() const {
  switch (function_) {
    case Function::Sum: return ReportValue::FromNumber(sum_);
    case Function::Count: return ReportValue::FromNumber(rows_);
    case Function::Average: return ReportValue::FromNumber(numbers_ == 0 ? 0 : sum_ / numbers_);
    case Function::Min: return ReportValue::FromNumber(min_);
    case Function::Max: return ReportValue::FromNumber(max_);
    case Function::None: break;
  }
  return {};
}

}  // namespace vyr
