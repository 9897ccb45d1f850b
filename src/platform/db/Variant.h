// A value as the program hands it to the database layer or reads it back:
// text is Big5, dates are day counts.
#pragma once

#include <cstdint>
#include <string>

#include "platform/system/Clock.h"

namespace vyr {

class Variant {
 public:
  enum class Kind { Null, Integer, Float, Boolean, Text, Date, Time, DateTime, Bytes };

  Variant() = default;
  Variant(int value) : kind_(Kind::Integer), int_(value) {}
  Variant(std::int64_t value) : kind_(Kind::Integer), int_(value) {}
  Variant(double value) : kind_(Kind::Float), float_(value) {}
  Variant(bool value) : kind_(Kind::Boolean), int_(value ? 1 : 0) {}
  Variant(std::string big5) : kind_(Kind::Text), text_(std::move(big5)) {}
  Variant(const char* big5) : kind_(Kind::Text), text_(big5) {}

  static Variant Date(TDateTime date) { return Variant(Kind::Date, date); }
  static Variant Time(TDateTime time) { return Variant(Kind::Time, time); }
  static Variant DateTime(TDateTime dateTime) { return Variant(Kind::DateTime, dateTime); }
  static Variant Bytes(std::string bytes);

  Kind GetKind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  std::int64_t AsInteger() const;
  double AsFloat() const;
  bool AsBoolean() const;
  // Text as stored; numbers in plain decimal; Booleans "True"/"False"; dates
  // and times in ISO form.
  std::string AsString() const;
  TDateTime AsDateTime() const { return kind_ == Kind::Text ? 0 : AsFloat(); }

  bool operator==(const Variant& other) const = default;

 private:
  Variant(Kind kind, double value) : kind_(kind), float_(value) {}

  Kind kind_ = Kind::Null;
  std::int64_t int_ = 0;
  double float_ = 0;
  std::string text_;
};

}  // namespace vyr
