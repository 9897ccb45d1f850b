/*
 * Small text builders for SQL that must run on the shared server as well as on local tables.
 * AdaptSQLText and StripTableExt depend on the database mode; the others give the same result in
 * both. Replacing and searching go through the Big5 routines, because the second byte of a
 * character can equal a backslash or another ASCII sign.
 */
#include "common/db/SqlTexts.h"

#include "common/Global.h"
#include "common/dates/Dates.h"
#include "platform/text/Big5.h"

namespace vyr {

std::string AdaptSQLText(const std::string& text, int mode) {
  if (mode == 0) mode = Global.DatabaseMode;
  // The server reads a backslash in a literal as an escape, so C:\A must be sent as C:\\A. Apply
  // this once per text, since a second pass doubles again.
  if (mode == 1) return Big5ReplaceAll(text, "\\", "\\\\");
  if (mode == 2) return Big5ReplaceAll(text, "`", "\"");
  return text;
}

std::string EscapeLikeText(const std::string& text) {
  // "!" has to come first, or the escapes added by the next two steps would be doubled themselves:
  // "5%_!" becomes "5%_!!", then "5!%_!!", then "5!%!_!!".
  std::string out = Big5ReplaceAll(text, "!", "!!");
  out = Big5ReplaceAll(out, "%", "!%");
  return Big5ReplaceAll(out, "_", "!_");
}

std::string DoubleQuoteChar(const std::string& text, char quoteChar) {
  const std::string quote(1, quoteChar);
  return Big5ReplaceAll(text, quote, quote + quote);
}

std::string StripTableExt(const std::string& tableName) {
  if (Global.DatabaseMode == 2) return tableName;
  const std::string upper = Big5UpperCase(tableName);
  // The upper-case copy serves the comparison only; the cut is made in the original, so "Entry.db"
  // gives "Entry".
  if (upper.ends_with(".DB")) return tableName.substr(0, tableName.size() - 3);
  if (upper.ends_with(".DBF")) return tableName.substr(0, tableName.size() - 4);
  return tableName;
}

Variant SQLDateTimeValue(TDateTime dateTime) { return Variant::DateTime(dateTime); }

Variant SQLDateValue(TDateTime date) { return Variant::Date(date); }

Variant SQLTimeValue(TDateTime time) { return Variant::Time(time); }

std::string BackquoteFieldList(const std::string& fieldList) {
  std::string result;
  std::size_t start = 0;
  // For "A;B" end is 1, then 3, the size; start then becomes 4 and the loop ends.
  while (start <= fieldList.size()) {
    std::size_t end = Big5Find(fieldList, ";", start);
    if (end == std::string::npos) end = fieldList.size();
    if (!result.empty()) result += ",";
    result += "`" + fieldList.substr(start, end - start) + "`";
    start = end + 1;
  }
  return result;
}

DateRangeSql BuildDateRangeSql(const std::string& fieldName, const std::string& fromParamName,
                               const std::string& toParamName, const std::string& fromText,
                               const std::string& toText) {
  DateRangeSql range;
  // A text that does not read as a date becomes 0, which below means no limit on that side. The
  // condition names only the parameters of the dates present, so the caller must bind just those.
  if (!ParseDateText(fromText, range.FromDate)) range.FromDate = 0;
  if (!ParseDateText(toText, range.ToDate)) range.ToDate = 0;
  if (range.FromDate > 0 && range.ToDate <= 0) {
    range.Condition = "(" + fieldName + " >= :" + fromParamName + ")";
  } else if (range.FromDate <= 0 && range.ToDate > 0) {
    range.Condition = "(" + fieldName + " <= :" + toParamName + ")";
  } else if (range.FromDate > 0 && range.ToDate > 0) {
    range.Condition = "(" + fieldName + " between :" + fromParamName + " and :" + toParamName + ")";
  }
  return range;
}

}  // namespace vyr
