/*
 * Turns the collected conditions into a WHERE clause and hands it, with the bound values, to a
 * query.
 */
#include "common/db/SqlConditionList.h"

#include "platform/db/Query.h"

namespace vyr {

std::vector<std::string> SqlConditionList::WhereLines() const {
  std::vector<std::string> lines;
  for (const std::string& condition : Conditions)
    lines.push_back((lines.empty() ? "Where " : "And ") + condition);
  return lines;
}

void SqlConditionList::ApplyTo(Query& query) const {
  // The lines go in first, so the parameters exist by name when the values are bound.
  for (const std::string& line : WhereLines()) query.AddSQL(line);
  for (const auto& [name, value] : Params) query.ParamByName(name).SetValue(value);
}

}  // namespace vyr
