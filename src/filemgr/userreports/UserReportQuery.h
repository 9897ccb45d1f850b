// The query of a user report: the chooser's query with the report's print
// conditions and its sort and break order. Column names come from the
// report's items and are checked against the table the query reads before
// they reach the text (then written in back quotes); dates are bound.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/FieldDefs.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"

namespace vyr {

// Which condition date a marker's line compares with: the last AppDate
// parameter (":AADate") or the last CreateDate parameter (":CCDate").
enum class ConditionDate { None, AppDate, CreateDate };

struct ConditionLine {
  std::string Line;  // empty: the marker adds nothing
  ConditionDate Date = ConditionDate::None;
};

// The line a print condition ("?N", "?H", "?NA", "?Ha", "?nc" ... the text
// of an item's mask from its first "?") adds for the column, quoted as
// given. Date is set for a date column of the AppDate or CreateDate family
// even when the marker's letter case adds no line.
ConditionLine ReportConditionLine(std::string_view marker, const std::string& quotedColumn, FieldKind type);

// "Order By" the break column, then the sort column with its direction;
// empty when neither is set. Columns come quoted.
std::string ReportOrderLine(const std::string& quotedSort, const std::string& quotedBreak, bool ascending);

// The last parameter whose name begins with the prefix when any of those
// holds a date, else today.
TDateTime LastParamDate(const std::vector<Param>& params, std::string_view prefix);

// The table the query's first line selects from ("Select ... From `X`"),
// without quotes; empty when the line names none.
std::string QueryTableName(const std::string& sql);

}  // namespace vyr
