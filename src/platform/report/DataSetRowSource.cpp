/*
 * Presents a database cursor as report rows by forwarding to it; a closed or empty cursor looks
 * like a source already at its end. Eof is the guard that Next and Value rely on. Only a reference
 * is held, so the cursor must outlive this object.
 */
#include "platform/report/DataSetRowSource.h"

namespace vyr {

void DataSetRowSource::First() {
  if (dataSet_.Active()) dataSet_.First();
}

void DataSetRowSource::Next() {
  if (!Eof()) dataSet_.Next();
}

bool DataSetRowSource::Eof() const { return !dataSet_.Active() || dataSet_.IsEmpty() || dataSet_.Eof(); }

// A closed cursor has a field count of 0 and so gives -1; of several matching names the first
// wins.
int DataSetRowSource::FieldIndex(std::string_view name) const {
  for (int i = 0; i < FieldCount(); ++i)
    if (SameFieldName(dataSet_.Fields(i).FieldName(), name)) return i;
  return -1;
}

int DataSetRowSource::FieldCount() const { return dataSet_.Active() ? dataSet_.FieldCount() : 0; }

// Past the end, for an index out of range and for Null the result is an empty value.
ReportValue DataSetRowSource::Value(int field) const {
  if (Eof() || field < 0 || field >= FieldCount()) return {};
  const Field& value = dataSet_.Fields(field);
  if (value.IsNull()) return {};
  switch (value.DataType()) {
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::AutoInc: return ReportValue::FromNumber(static_cast<double>(value.AsInteger()));
    case FieldKind::Float:
    case FieldKind::Currency: return ReportValue::FromNumber(value.AsFloat());
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime: return ReportValue::FromDate(value.AsDateTime());
    default: return ReportValue::FromText(value.AsString());
  }
}

// -1 marks a closed cursor, as distinct from an open one reporting 0 rows.
int DataSetRowSource::RecordCount() const { return dataSet_.Active() ? dataSet_.RecordCount() : -1; }

}  // namespace vyr
