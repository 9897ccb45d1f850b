// Rows of the shared tables kept per VAN account (TWCO, UNCO, Customer …):
// a user who is no supervisor sees only the rows of the current VAN id, new
// rows are stamped with it, and the VANID column stays hidden from him.
#pragma once

#include <string>

#include "refdata/BoundFilter.h"

namespace vyr {

class DataSet;
class Query;

struct VanIdRestriction {
  bool Active = false;  // the table keeps rows per VAN id and the user is no supervisor
  std::string VanId;    // the current VAN id
};

// The rule for this table and the signed-in user.
VanIdRestriction VanIdRestrictionOf(const std::string& tableName);

// The cursor filter "([VANID] = :VanId)" with the id bound; empty when the
// rule does not apply.
BoundFilter VanIdFilterOf(const VanIdRestriction& rule);

// Adds the condition to a query's text as "<connector>`VANID` = :VanId" and
// binds the id; returns the connector the next condition takes ("Where " or
// " and ").
std::string AddVanIdCondition(Query& query, const VanIdRestriction& rule);

// A new row gets the current VAN id when the rule applies.
void StampVanId(DataSet& rows, const VanIdRestriction& rule);

// Whether the VANID column is shown: only to supervisors, and only where the
// table keeps rows per VAN id.
bool ShowVanIdColumn(const std::string& tableName);

}  // namespace vyr
