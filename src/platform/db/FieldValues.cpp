/*
 * Turns the program's values into what a column stores and back, with the column's FieldDef
 * choosing the form. ToStoredValue and FromStoredValue are the two directions; ToParamValue has no
 * column to go by and follows the value's own kind. Dates are stored as ISO text whatever the
 * display format is: the installed formatter is shared state that only StoredText reads, through
 * DateText.
 */
#include "platform/db/FieldValues.h"

#include <cmath>

#include "platform/db/ValueText.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

// A function static exists from the first call on, even a call made while other statics are still
// being built.
FieldDateTextFn& DateTextFn() {
  static FieldDateTextFn format;
  return format;
}

std::string DateText(FieldKind kind, TDateTime value) {
  if (DateTextFn()) return DateTextFn()(kind, value);
  if (kind == FieldKind::Date) return IsoDateText(value);
  if (kind == FieldKind::Time) return IsoTimeText(value);
  return IsoDateTimeText(value);
}

// The storage form ignores the installed formatter, because ParseIsoDateTime has to read the text
// back.
DbValue DateValue(FieldKind kind, TDateTime value) {
  if (kind == FieldKind::Date) return DbValue::Text(IsoDateText(value));
  if (kind == FieldKind::Time) return DbValue::Text(IsoTimeText(value));
  return DbValue::Text(IsoDateTimeText(value));
}

}  // namespace

// An empty function brings the ISO default back, since DateText tests the formatter before calling
// it.
void SetFieldDateText(FieldDateTextFn format) { DateTextFn() = std::move(format); }

DbValue ToStoredValue(const Variant& value, const FieldDef& field) {
  if (value.IsNull()) return DbValue::Null();
  switch (field.Kind) {
    case FieldKind::String:
    case FieldKind::Memo: {
      std::string text = value.AsString();
      // The cut comes before the conversion because Size counts Big5 bytes. With Size 5, three
      // two-byte characters (6 bytes) are cut to two (4 bytes), not in the middle of the third.
      // Size 0 sets no limit.
      if (field.Kind == FieldKind::String && field.Size > 0 &&
          text.size() > static_cast<std::size_t>(field.Size))
        text = std::string(Big5SafeHead(text, static_cast<std::size_t>(field.Size)));
      if (text.empty()) return DbValue::Null();
      return DbValue::Text(Big5ToUtf8(text));
    }
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::AutoInc:
      // An empty text is a blank field, so it becomes Null and not 0.
      if (value.GetKind() == Variant::Kind::Text && value.AsString().empty()) return DbValue::Null();
      // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
      if (value.GetKind() == Variant::Kind::Float) return DbValue::Integer(std::llround(value.AsFloat()));
      return DbValue::Integer(value.AsInteger());
    case FieldKind::Float:
    case FieldKind::Currency:
      if (value.GetKind() == Variant::Kind::Text && value.AsString().empty()) return DbValue::Null();
      return DbValue::Float(value.AsFloat());
    case FieldKind::Boolean:
      if (value.GetKind() == Variant::Kind::Text && value.AsString().empty()) return DbValue::Null();
      return DbValue::Text(value.AsBoolean() ? kTrueText : kFalseText);
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime: {
      if (value.GetKind() == Variant::Kind::Text) {
        const std::string text = value.AsString();
        if (text.empty()) return DbValue::Null();
        // The text is parsed and written out again, so the column gets only the part its kind
        // holds: a Date column drops the time.
        return DateValue(field.Kind, ParseIsoDateTime(text));
      }
      return DateValue(field.Kind, value.AsDateTime());
    }
    case FieldKind::Bytes: {
      std::string bytes = value.AsString();
      // Raw bytes have no characters to split, so a plain cut at Size is enough here.
      if (field.Size > 0 && bytes.size() > static_cast<std::size_t>(field.Size)) bytes.resize(field.Size);
      return bytes.empty() ? DbValue::Null() : DbValue::Blob(std::move(bytes));
    }
  }
  return DbValue::Null();
}

// Without a column there is no width to cut to and no rounding: a Float of 2.5 stays 2.5.
DbValue ToParamValue(const Variant& value) {
  switch (value.GetKind()) {
    case Variant::Kind::Null: return DbValue::Null();
    case Variant::Kind::Integer: return DbValue::Integer(value.AsInteger());
    case Variant::Kind::Float: return DbValue::Float(value.AsFloat());
    case Variant::Kind::Boolean: return DbValue::Text(value.AsBoolean() ? kTrueText : kFalseText);
    case Variant::Kind::Text: {
      const std::string text = value.AsString();
      return text.empty() ? DbValue::Null() : DbValue::Text(Big5ToUtf8(text));
    }
    case Variant::Kind::Date: return DateValue(FieldKind::Date, value.AsDateTime());
    case Variant::Kind::Time: return DateValue(FieldKind::Time, value.AsDateTime());
    case Variant::Kind::DateTime: return DateValue(FieldKind::DateTime, value.AsDateTime());
    case Variant::Kind::Bytes: return DbValue::Blob(value.AsString());
  }
  return DbValue::Null();
}

Variant FromStoredValue(const DbValueView& value, const FieldDef& field) {
  if (value.IsNull()) return {};
  switch (field.Kind) {
    case FieldKind::String:
    case FieldKind::Memo:
      if (value.Type == DbType::Text || value.Type == DbType::Blob) return Variant(Utf8ToBig5(value.Bytes));
      // The stored type may differ from the declared kind: an Integer 12 in a text column reads as
      // "12".
      return Variant(value.Type == DbType::Integer ? std::to_string(value.Int) : FloatText(value.Real));
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::AutoInc: return Variant(value.AsInt64());
    case FieldKind::Float:
    case FieldKind::Currency: return Variant(value.AsDouble());
    case FieldKind::Boolean:
      if (value.Type == DbType::Text) return Variant(TextIsTrue(value.Bytes));
      return Variant(value.AsInt64() != 0);
    case FieldKind::Date: return Variant::Date(ParseIsoDateTime(value.Bytes));
    case FieldKind::Time: return Variant::Time(ParseIsoDateTime(value.Bytes));
    case FieldKind::DateTime: return Variant::DateTime(ParseIsoDateTime(value.Bytes));
    case FieldKind::Bytes: return Variant::Bytes(std::string(value.Bytes));
  }
  return {};
}

// Text takes a short way without a Variant, and dates go through the installed formatter, which
// FromStoredValue knows nothing of.
std::string StoredText(const DbValueView& value, const FieldDef& field) {
  if (value.IsNull()) return {};
  if (IsTextKind(field.Kind) && value.Type == DbType::Text) return Utf8ToBig5(value.Bytes);
  if (IsDateKind(field.Kind)) return DateText(field.Kind, ParseIsoDateTime(value.Bytes));
  return FromStoredValue(value, field).AsString();
}

}  // namespace vyr
