// Giving many registry rows a new operator, over one of six ranges, and
// optionally writing the new operator into each data file's header.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

class DataSet;

// 1 every FileMgr row, 2 its export rows, 3 its import rows, 4 every listed
// row, 5 the current listed row, 6 the FileMgr row of each chosen row.
enum class OperatorScope { All = 1, Export, Import, Listed, Current, Chosen };

struct OperatorChangeRequest {
  OperatorScope Scope = OperatorScope::All;
  std::string OldOperator;  // empty: rows of every operator
  std::string NewOperator;
  bool ChangeDataFiles = false;
};

struct OperatorChangeResult {
  int Changed = 0;
  int Failed = 0;  // rows that could not take the new operator
};

// Whether the logged-in user may work on a row of this operator: a user
// with CanAgent (or a supervisor) on every row, others on their own and
// their team's.
bool MayChangeRowOfOperator(const std::string& op);

// Changes the rows of the range, from the last to the first; listing and
// chosen (its bookmarks) serve ranges 4 to 6. A row that cannot be posted
// keeps its operator and its data file stays untouched. progress gets the
// data file of each row about to change and answers true to stop; the work
// done before a stop stays done.
OperatorChangeResult ChangeOperators(DataSet& listing, const std::vector<std::string>& chosen,
                                     const OperatorChangeRequest& request,
                                     const std::function<bool(const std::string& path)>& progress);

}  // namespace vyr
