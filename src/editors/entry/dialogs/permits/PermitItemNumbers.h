// The item numbers a permit application covers, typed as ranges
// ("1-3,5,7-8"), and the inspection marks, typed as rows grouped by their
// registration state.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// The numbers of a range text: parts split at ",", each one number or
// "first-last" (trimmed); a part that is no number, a bound of 0 or less or
// a last number below the first gives nothing. Each number once, ascending.
std::vector<int> ParsePermitItemNumbers(const std::string& text);
// The same numbers in the order written, a number written twice twice: the
// order the print copy gives them out in.
std::vector<int> ExpandPermitItemNumbers(const std::string& text);
// The numbers ascending as ranges: "1-3,5,7-8".
std::string PermitItemNumbersText(std::vector<int> numbers);

// One row of the inspection-mark grid; an empty NameCode continues the
// group of the row above.
struct PermitMarkRow {
  std::string NameCode;
  int YearNo = 0;
  std::string Track, StartNo, EndNo;
  bool operator==(const PermitMarkRow&) const = default;
};

// A registration state with its mark ranges, numbered 10, 20 ...
struct PermitMarkGroup {
  std::string NameCode;
  std::vector<PermitMarkRow> Ranges;  // NameCode left empty
};

// The groups of the rows in order: a row with a state other than the current
// group's starts a group; rows before the first state are dropped. A state
// that comes back later starts no second group: its rows join the first.
std::vector<PermitMarkGroup> GroupPermitMarks(const std::vector<PermitMarkRow>& rows);
// The state of the first row that would start a second group of a state
// already grouped (A, B, A): the work table keys refuse it. Empty when
// every state starts one group.
std::string RepeatedPermitMarkState(const std::vector<PermitMarkRow>& rows);
// The text of the key violation with which the named work table refuses a
// row.
std::string PermitKeyViolationText(const std::string& table);
// The grid rows of the groups: the state on the first row of each group only.
std::vector<PermitMarkRow> PermitMarkRows(const std::vector<PermitMarkGroup>& groups);

}  // namespace vyr
