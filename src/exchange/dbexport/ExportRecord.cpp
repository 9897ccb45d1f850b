/*
 * Holds the values of one record by field name and turns them into text for the targets. Put fixes
 * a field's place when its name first appears, and Reset clears values but keeps names, kinds and
 * order, so one record can be filled again and again with its key fields still in front.
 */
#include "exchange/dbexport/ExportRecord.h"

#include <algorithm>
#include <cmath>

#include "common/dates/DateFormats.h"
#include "common/text/NumberTexts.h"
#include "common/text/TextWrap.h"
#include "platform/text/Big5.h"

namespace vyr {

// A name already present in another letter case is overwritten in place and keeps its first
// spelling.
void ExportRecord::Put(const std::string& name, ExportValueKind kind, ExportValue value) {
  for (ExportRecordField& field : fields_) {
    if (Big5SameText(field.Name, name)) {
      field.Kind = kind;
      field.Value = std::move(value);
      return;
    }
  }
  fields_.push_back({name, kind, std::move(value)});
}

void ExportRecord::Reset(bool emptyText) {
  for (ExportRecordField& field : fields_) field.Value = emptyText ? ExportValue::OfText({}) : ExportValue{};
}

const ExportRecordField* ExportRecord::Find(const std::string& name) const {
  for (const ExportRecordField& field : fields_)
    if (Big5SameText(field.Name, name)) return &field;
  return nullptr;
}

std::string ExportValueText(const ExportRecordField& field) {
  const ExportValue& value = field.Value;
  if (value.Null) return {};
  switch (field.Kind) {
    case ExportValueKind::Text:
    case ExportValueKind::Memo: return value.Text;
    // Rounds to the nearest whole number, halves away from zero: 2.5 gives "3" and -2.5 gives
    // "-3".
    case ExportValueKind::Integer: return std::to_string(std::llround(value.Number));
    case ExportValueKind::Float: return GeneralFloatText(value.Number);
    case ExportValueKind::Date: return FormatDateTimeGeneral("yyyy/mm/dd", value.Number);
    case ExportValueKind::Time: return FormatDateTimeGeneral("hh:nn:ss", value.Number);
    case ExportValueKind::DateTime: return FormatDateTimeGeneral("yyyy/mm/dd hh:nn:ss", value.Number);
  }
  return {};
}

std::string FitExportText(const std::string& text, std::size_t size) {
  if (text.size() <= size) return text;
  // A byte of 0x80 or above marks Chinese text, since plain ASCII stays below it. Sizes are bytes,
  // so a Big5 character takes two.
  const bool chinese =
      std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (!chinese) return text.substr(0, size);
  // A word longer than the size still stops at the size.
  return std::string(Big5SafeHead(FirstWrappedLine(text, static_cast<int>(size), false, false), size));
}

}  // namespace vyr
