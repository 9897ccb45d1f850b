// A WHERE clause built as a list: parenthesised conditions joined by "And",
// with the values bound to their :name parameters, so that no value typed
// by the user or read from data is ever pasted into the statement.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/db/Variant.h"

namespace vyr {

class Query;

struct SqlConditionList {
  std::vector<std::string> Conditions;
  std::vector<std::pair<std::string, Variant>> Params;

  void Add(std::string condition) { Conditions.push_back(std::move(condition)); }
  void Bind(std::string name, Variant value) { Params.emplace_back(std::move(name), std::move(value)); }
  // "Where c1", "And c2" ... as lines; no line for an empty list.
  std::vector<std::string> WhereLines() const;
  // Adds the lines to the query and binds every parameter.
  void ApplyTo(Query& query) const;
};

}  // namespace vyr
