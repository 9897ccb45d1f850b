// One value of a report row: empty, a Big5 text, a number or a date.
#pragma once

#include <string>

#include "platform/system/Clock.h"

namespace vyr {

struct ReportValue {
  enum class Type { Null, Text, Number, Date };

  Type Kind = Type::Null;
  std::string Text;
  double Number = 0;  // also the day count of a date

  static ReportValue FromText(std::string text) { return {Type::Text, std::move(text), 0}; }
  static ReportValue FromNumber(double number) { return {Type::Number, {}, number}; }
  static ReportValue FromDate(TDateTime date) { return {Type::Date, {}, date}; }

  bool IsNull() const { return Kind == Type::Null; }
  bool operator==(const ReportValue&) const = default;
};

// The value as a number for sums: numbers and dates as they are, a text when
// it reads as a number (thousands separators allowed), otherwise nothing.
bool ReportValueAsNumber(const ReportValue& value, double& number);

}  // namespace vyr
