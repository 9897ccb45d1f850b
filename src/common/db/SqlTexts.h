// SQL texts that run in both database modes: identifiers in backquotes,
// literals in double quotes, dates as bound values.
#pragma once

#include <string>

#include "platform/db/Variant.h"
#include "platform/system/Clock.h"

namespace vyr {

// Mode 1 (shared server): every backslash doubled; mode 2 (local tables):
// backquotes become double quotes; mode 0 means the current DatabaseMode.
std::string AdaptSQLText(const std::string& text, int mode = 0);

// Every occurrence of the quote character doubled.
std::string DoubleQuoteChar(const std::string& text, char quoteChar);

// The text as a LIKE pattern (written with escape '!') that matches it
// literally: "!", "%" and "_" are escaped on character boundaries only, so
// the trail byte of a two-byte character is never taken for one.
std::string EscapeLikeText(const std::string& text);

// Outside the local mode a ".DB" (else ".DBF") ending, in any case, is cut.
std::string StripTableExt(const std::string& tableName);

// Query parameter values for a date and time, a date, a time. The database
// layer binds dates natively in both modes, so the mode no longer changes
// the value's form.
Variant SQLDateTimeValue(TDateTime dateTime);
Variant SQLDateValue(TDateTime date);
Variant SQLTimeValue(TDateTime time);

// "A;B" gives "`A`,`B`".
std::string BackquoteFieldList(const std::string& fieldList);

struct DateRangeSql {
  TDateTime FromDate = 0;
  TDateTime ToDate = 0;
  std::string Condition;  // empty when neither date reads
};

// The condition "field >= :from", "field <= :to" or "field between :from and
// :to" for the date texts that read as dates (ParseDateText).
DateRangeSql BuildDateRangeSql(const std::string& fieldName, const std::string& fromParamName,
                               const std::string& toParamName, const std::string& fromText,
                               const std::string& toText);

}  // namespace vyr
