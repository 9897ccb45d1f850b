// The running value of an expression item: a sum, count, average, minimum
// or maximum over the detail rows printed since it last started, or a plain
// column.
#pragma once

#include <string>
#include <string_view>

#include "platform/report/ReportValue.h"

namespace vyr {

class ReportAggregate {
 public:
  enum class Function { None, Sum, Count, Average, Min, Max };

  // "Sum(Amount)", "COUNT", "Avg(Qty)" ...; anything else names a column
  // (Function::None) whose value the item prints.
  explicit ReportAggregate(std::string_view expression);

  Function Kind() const { return function_; }
  // The column the function reads; empty for Count without one.
  const std::string& Argument() const { return argument_; }

  void Add(const ReportValue& value);
  void Reset();
  ReportValue Result() const;

 private:
  Function function_ = Function::None;
  std::string argument_;
  double sum_ = 0;
  double min_ = 0;
  double max_ = 0;
  int rows_ = 0;
  int numbers_ = 0;
};

}  // namespace vyr
