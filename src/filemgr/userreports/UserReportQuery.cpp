/*
 * Makes the pieces of text a user report adds to its query, and reads two things back from the
 * request: the table name and the condition date. Nothing here touches the database. The caller
 * appends the Line of each ReportConditionLine after the query's own conditions, binds :AADate or
 * :CCDate according to its Date, and puts the ReportOrderLine last.
 */
#include "filemgr/userreports/UserReportQuery.h"

#include "common/dates/Dates.h"
#include "common/files/TextFiles.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The family of a marker in any letter case: 'A' for ?NA/?HA, 'C' for
// ?NC/?HC, 0 for the others.
char MarkerFamily(std::string_view upper) {
  if (upper == "?NA" || upper == "?HA") return 'A';
  if (upper == "?NC" || upper == "?HC") return 'C';
  return 0;
}

}  // namespace

ConditionLine ReportConditionLine(std::string_view marker, const std::string& c, FieldKind type) {
  ConditionLine result;
  // "?N" and "?H" must match exactly and work for a column of any type; the markers with a family
  // letter work only for text and date columns.
  if (marker == "?N") {
    result.Line = " and (" + c + " is null)";
    return result;
  }
  if (marker == "?H") {
    result.Line = " and (" + c + " is not null)";
    return result;
  }
  const std::string upper = Big5UpperCase(marker);
  const char family = MarkerFamily(upper);
  if (family == 0) return result;
  const bool empty = upper[1] == 'N';
  // Text columns take the marker in any letter case, and the family letter makes no difference to
  // their line.
  if (type == FieldKind::String) {
    result.Line = empty ? " and ((" + c + " is null) or (" + c + " = ''))"
                        : " and ((" + c + " is not null) and (" + c + " <> ''))";
    return result;
  }
  if (!IsDateKind(type)) return result;
  // Set before the letter case is tested, so Date can be filled while Line stays empty.
  result.Date = family == 'A' ? ConditionDate::AppDate : ConditionDate::CreateDate;
  const std::string column = family == 'A' ? "`AppDate`" : "`CreateDate`";
  const std::string param = family == 'A' ? ":AADate" : ":CCDate";
  // Empty dates are stored as Null, so the blank-text test of text columns
  // has no part here.
  const std::string head = empty ? " and ((" + c + " is null)" : " and ((" + c + " is not null)";
  // On date columns only the written forms count: ?NA and ?Na, not ?na.
  const std::string third(marker.substr(2, 1));
  if (marker[1] != 'N' && marker[1] != 'H') return result;
  // For a column `X`, "?NA" gives " and ((`X` is null) or (`AppDate` = :AADate))"; "?Na" also lets
  // through rows whose `X` is itself that date.
  if (third == "A" || third == "C")
    result.Line = head + " or (" + column + " = " + param + "))";
  else if (third == "a" || third == "c")
    result.Line = head + " or (" + column + " = " + param + ") or (" + c + " = " + param + "))";
  return result;
}

// The direction belongs to the sort column: sort `AppDate`, break `Customer`, descending gives
// "Order By `Customer`, `AppDate` desc". A break column alone is ascending. When both are the same
// column it is written once and takes the direction.
std::string ReportOrderLine(const std::string& quotedSort, const std::string& quotedBreak, bool ascending) {
  const std::string direction = ascending ? "" : " desc";
  if (quotedBreak.empty()) return quotedSort.empty() ? "" : "Order By " + quotedSort + direction;
  if (quotedSort.empty()) return "Order By " + quotedBreak;
  if (Big5SameText(quotedSort, quotedBreak)) return "Order By " + quotedBreak + direction;
  return "Order By " + quotedBreak + ", " + quotedSort + direction;
}

TDateTime LastParamDate(const std::vector<Param>& params, std::string_view prefix) {
  TDateTime last = 0;
  bool any = false;
  for (const Param& param : params) {
    if (!Big5SameText(std::string_view(param.Name()).substr(0, prefix.size()), prefix)) continue;
    const Variant& value = param.Value();
    TDateTime date = 0;
    if (value.GetKind() == Variant::Kind::Text)
      ParseDateText(value.AsString(), date, false);
    else if (value.GetKind() != Variant::Kind::Null)
      date = value.AsDateTime();
    if (date > 0) any = true;
    // Follows the list's order, not the latest date. Today is returned only when no matching
    // parameter holds a date.
    last = date;
  }
  return any ? last : Today();
}

// Searches an upper-case copy but cuts the name from the original line, which needs Big5UpperCase
// to keep the length. "Select * From `FileMgr` Where" gives FileMgr; without quotes the name ends
// at a blank, a tab or "(", and an unclosed quote gives an empty name.
std::string QueryTableName(const std::string& sql) {
  const std::vector<std::string> lines = SplitTextLines(sql);
  if (lines.empty()) return {};
  const std::string upper = Big5UpperCase(lines.front());
  const std::size_t from = upper.find(" FROM ");
  if (from == std::string::npos) return {};
  std::string rest = Trim(std::string_view(lines.front()).substr(from + 6));
  if (!rest.empty() && rest.front() == '`') {
    const std::size_t close = rest.find('`', 1);
    return close == std::string::npos ? std::string{} : rest.substr(1, close - 1);
  }
  const std::size_t end = rest.find_first_of(" \t(");
  return end == std::string::npos ? rest : rest.substr(0, end);
}

}  // namespace vyr
