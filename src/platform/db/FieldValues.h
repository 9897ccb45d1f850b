// Conversion between the program's values (Big5 text, day counts) and the
// stored values of a column of a given kind: text is UTF-8 in the database,
// cut Big5-safely to the column's byte width, and an empty text is Null;
// Booleans are "T"/"F"; dates, times and date-times are ISO texts.
#pragma once

#include <functional>
#include <string>

#include "platform/db/DbValue.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Variant.h"

namespace vyr {

DbValue ToStoredValue(const Variant& value, const FieldDef& field);
// A parameter of a statement (no column known): text to UTF-8 (an empty text
// is Null, as it is stored), dates to ISO text, Booleans to "T"/"F".
DbValue ToParamValue(const Variant& value);
Variant FromStoredValue(const DbValueView& value, const FieldDef& field);
std::string StoredText(const DbValueView& value, const FieldDef& field);

// How a date field reads as text (AsString). The default gives ISO dates;
// the program's date texts install their own.
using FieldDateTextFn = std::function<std::string(FieldKind kind, TDateTime value)>;
void SetFieldDateText(FieldDateTextFn format);

}  // namespace vyr
