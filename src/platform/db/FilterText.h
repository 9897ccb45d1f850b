// Filter texts in the original engine's syntax, evaluated on the rows of a
// cursor: "[PrintForm] = True", "(Type = 'P') and (FieldNo > 3)",
// "[DTXName] = Null", "Name = 'AB*'" (a trailing * matches a prefix),
// and/or/not and parentheses. Values from data are passed as ":name"
// parameters, never written into the text.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/DbValue.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Variant.h"

namespace vyr {

class Dialect;

struct FilterOptions {
  bool CaseInsensitive = false;
  // A trailing * is a plain character, not a prefix match.
  bool NoPartialCompare = false;
};

using FilterParams = std::map<std::string, Variant>;

class FilterExpression {
 public:
  struct Node;

  // Parses the text against the cursor's fields; throws DbError (General)
  // naming the fault for a text that does not parse or names an unknown field.
  static FilterExpression Parse(const std::string& text, const std::vector<FieldDef>& fields,
                                const FilterParams& params = {}, FilterOptions options = {});
  FilterExpression();
  ~FilterExpression();
  FilterExpression(FilterExpression&&) noexcept;
  FilterExpression& operator=(FilterExpression&&) noexcept;

  bool Empty() const { return !root_; }
  // value(i): the stored value of field i of the row being tested.
  bool Matches(const std::function<DbValueView(int field)>& value) const;
  // The fields the expression reads.
  std::vector<int> FieldsUsed() const;
  // A condition for the statement that reads the rows, keeping at least
  // every row Matches accepts (the rows it keeps are still tested here):
  // column(i) names field i in SQL; values are appended to binds in the
  // order of the "?" marks. Empty when nothing can be narrowed.
  std::string SqlCondition(const std::function<std::string(int field)>& column, const Dialect& dialect,
                           std::vector<DbValue>& binds) const;

 private:
  std::unique_ptr<Node> root_;
  bool caseInsensitive_ = false;
};

}  // namespace vyr
