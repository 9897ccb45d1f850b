/*
 * Access to rows kept per VAN id is decided once, as a rule built from the table and the global
 * user state, and then applied as a cursor filter, a query condition or a stamp on a row. An
 * inactive rule leaves the filter empty and the row untouched.
 */
#include "refdata/VanIdRestriction.h"

#include "common/Global.h"
#include "common/db/SharedTables.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

namespace vyr {

VanIdRestriction VanIdRestrictionOf(const std::string& tableName) {
  VanIdRestriction rule;
  rule.Active = TableHasVanId(tableName) && !Global.Supervisor;
  rule.VanId = Global.VANID;
  return rule;
}

BoundFilter VanIdFilterOf(const VanIdRestriction& rule) {
  BoundFilter filter;
  if (!rule.Active) return filter;
  filter.Text = "([VANID] = :VanId)";
  filter.Params["VanId"] = Variant(rule.VanId);
  return filter;
}

std::string AddVanIdCondition(Query& query, const VanIdRestriction& rule) {
  // The caller must put the returned connector before its own condition, since no "Where" has been
  // added yet.
  if (!rule.Active) return "Where ";
  query.AddSQL("Where `VANID` = :VanId");
  query.ParamByName("VanId").SetAsString(rule.VanId);
  return " and ";
}

void StampVanId(DataSet& rows, const VanIdRestriction& rule) {
  if (rule.Active && rows.FindField("VANID")) rows.FieldByName("VANID").SetAsString(rule.VanId);
}

bool ShowVanIdColumn(const std::string& tableName) { return TableHasVanId(tableName) && Global.Supervisor; }

}  // namespace vyr
