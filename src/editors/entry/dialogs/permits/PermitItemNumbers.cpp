/*
 * Turns typed item ranges into numbers and back, and inspection-mark rows into groups and back.
 * Expanding keeps the written order, while parsing and the text form both sort and drop repeats,
 * so a text that went through them comes back normalised. Marks are held as groups but edited as
 * flat rows, where a blank state means that the row belongs to the state above it.
 */
#include "editors/entry/dialogs/permits/PermitItemNumbers.h"

#include <algorithm>
#include <charconv>

#include "platform/db/DbError.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// A whole positive number of the text, 0 when it is none.
int PermitItemBound(const std::string& text) {
  // from_chars reports overflow, and the end check refuses trailing text, so "7a", a blank part
  // and a number too large for int all give 0.
  const std::string trimmed = Trim(text);
  int value = 0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  if (error != std::errc() || end != trimmed.data() + trimmed.size() || trimmed.empty()) return 0;
  return value > 0 ? value : 0;
}

}  // namespace

std::vector<int> ExpandPermitItemNumbers(const std::string& text) {
  // No declaration has more items than this; a wider range is a typing slip.
  constexpr int kMostItems = 99999;
  std::vector<int> numbers;
  std::size_t start = 0;
  // The bound includes the text's size, so an empty text still gives one empty part, which is
  // skipped below. "3-5,2" gives 3, 4, 5, 2.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string part = text.substr(start, comma - start);
    start = comma + 1;
    // The first dash splits the part: in "1-2-3" the last bound is read from "2-3", which is no
    // number, so the part gives nothing.
    const std::size_t dash = part.find('-');
    const int first = PermitItemBound(dash == std::string::npos ? part : part.substr(0, dash));
    const int last = dash == std::string::npos ? first : PermitItemBound(part.substr(dash + 1));
    if (first == 0 || last < first || last > kMostItems) continue;
    for (int number = first; number <= last; ++number) numbers.push_back(number);
  }
  return numbers;
}

std::vector<int> ParsePermitItemNumbers(const std::string& text) {
  std::vector<int> numbers = ExpandPermitItemNumbers(text);
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

std::string PermitItemNumbersText(std::vector<int> numbers) {
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  std::string text;
  for (std::size_t i = 0; i < numbers.size();) {
    // j runs to the end of the unbroken run: with 1, 2, 3, 5 the first run ends at 3 and gives
    // "1-3", the next is 5 alone.
    std::size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!text.empty()) text += ",";
    text += std::to_string(numbers[i]);
    if (j > i) text += "-" + std::to_string(numbers[j]);
    i = j + 1;
  }
  return text;
}

std::vector<PermitMarkGroup> GroupPermitMarks(const std::vector<PermitMarkRow>& rows) {
  std::vector<PermitMarkGroup> groups;
  std::size_t current = 0;  // the current group's index + 1, 0 before the first
  for (const PermitMarkRow& row : rows) {
    const std::string state = Trim(row.NameCode);
    if (!state.empty() && (current == 0 || groups[current - 1].NameCode != state)) {
      auto found = std::find_if(groups.begin(), groups.end(),
                                [&state](const PermitMarkGroup& group) { return group.NameCode == state; });
      // Worked out before the push_back, which may invalidate found. For a new state it is already
      // the index + 1 that the pushed group will have.
      current = static_cast<std::size_t>(found - groups.begin()) + 1;
      if (found == groups.end()) groups.push_back({state, {}});
    }
    if (current == 0) continue;
    PermitMarkRow range = row;
    range.NameCode.clear();
    groups[current - 1].Ranges.push_back(range);
  }
  return groups;
}

std::string RepeatedPermitMarkState(const std::vector<PermitMarkRow>& rows) {
  std::vector<std::string> started;
  for (const PermitMarkRow& row : rows) {
    const std::string state = Trim(row.NameCode);
    // A state written again directly in its own group is no repeat: A, A, B passes, while A, B, A
    // gives A.
    if (state.empty() || (!started.empty() && started.back() == state)) continue;
    if (std::find(started.begin(), started.end(), state) != started.end()) return state;
    started.push_back(state);
  }
  return {};
}

std::string PermitKeyViolationText(const std::string& table) {
  // The database layer's own text, as a post into the table would show it.
  try {
    ThrowDbError(DbErrorKind::KeyViolation, table);
  } catch (const DbError& error) {
    return error.what();
  }
  return table;
}

std::vector<PermitMarkRow> PermitMarkRows(const std::vector<PermitMarkGroup>& groups) {
  std::vector<PermitMarkRow> rows;
  for (const PermitMarkGroup& group : groups) {
    // A group without ranges still gets a row, otherwise its state would vanish from the grid and
    // from the next grouping.
    if (group.Ranges.empty()) rows.push_back({group.NameCode, 0, "", "", ""});
    for (std::size_t i = 0; i < group.Ranges.size(); ++i) {
      rows.push_back(group.Ranges[i]);
      rows.back().NameCode = i == 0 ? group.NameCode : std::string();
    }
  }
  return rows;
}

}  // namespace vyr
