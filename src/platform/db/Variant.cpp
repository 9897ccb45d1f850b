/*
 * Reads a tagged value as whichever type the caller asks for. Each getter switches on the kind and
 * takes the member that kind fills: the integer for integers and Booleans, the double for floats,
 * dates and times, the string for text and bytes. The numeric and Boolean getters turn null and
 * bytes into 0 or false.
 */
#include "platform/db/Variant.h"

#include "platform/db/ValueText.h"

namespace vyr {

Variant Variant::Bytes(std::string bytes) {
  Variant value;
  value.kind_ = Kind::Bytes;
  value.text_ = std::move(bytes);
  return value;
}

std::int64_t Variant::AsInteger() const {
  switch (kind_) {
    case Kind::Integer:
    case Kind::Boolean: return int_;
    // Goes through a double and cuts toward zero, so "12.9" gives 12.
    case Kind::Text: return static_cast<std::int64_t>(ParseNumberText(text_));
    case Kind::Null:
    case Kind::Bytes: return 0;
    default: return static_cast<std::int64_t>(float_);
  }
}

double Variant::AsFloat() const {
  switch (kind_) {
    case Kind::Integer:
    case Kind::Boolean: return static_cast<double>(int_);
    case Kind::Text: return ParseNumberText(text_);
    case Kind::Null:
    case Kind::Bytes: return 0;
    default: return float_;
  }
}

bool Variant::AsBoolean() const {
  switch (kind_) {
    // Only the first letter counts, so the text "1" is false although the integer 1 is true.
    case Kind::Text: return TextIsTrue(text_);
    case Kind::Null:
    case Kind::Bytes: return false;
    case Kind::Integer:
    case Kind::Boolean: return int_ != 0;
    default: return float_ != 0;
  }
}

std::string Variant::AsString() const {
  switch (kind_) {
    case Kind::Null: return {};
    case Kind::Integer: return std::to_string(int_);
    case Kind::Float: return FloatText(float_);
    case Kind::Boolean: return int_ ? "True" : "False";
    case Kind::Text:
    case Kind::Bytes: return text_;
    case Kind::Date: return IsoDateText(float_);
    case Kind::Time: return IsoTimeText(float_);
    case Kind::DateTime: return IsoDateTimeText(float_);
  }
  return {};
}

}  // namespace vyr
