/*
 * Finds the list row that typed digits lead to. A step adds the digit to the buffer, limits its
 * size, searches, and if that fails retries with the last digit alone before settling for the last
 * row.
 */
#include "design/ListTypeAhead.h"

#include <algorithm>
#include <string>

namespace vyr {

namespace {

// The row the value leads to; -1 when no row is that large.
int TypeAheadSearch(long long value, const std::vector<long long>& numbers, const TypeAheadRule& rule) {
  // A negative start row counts as the top of the list.
  const std::size_t from = static_cast<std::size_t>(std::max(rule.FromRow, 0));
  if (rule.ExactFirst)
    for (std::size_t at = from; at < numbers.size(); ++at)
      if (numbers[at] == value) return static_cast<int>(at);
  const std::string typed = std::to_string(value);
  for (std::size_t at = from; at < numbers.size(); ++at) {
    if (!rule.TextOrder && numbers[at] >= value) return static_cast<int>(at);
    const std::string number = std::to_string(numbers[at]);
    if (rule.TextOrder && number.size() >= typed.size() && number.compare(0, typed.size(), typed) >= 0)
      return static_cast<int>(at);
  }
  return -1;
}

}  // namespace

TypeAheadMove TypeAheadStep(const std::string& buffer, char digit, const std::vector<long long>& numbers,
                            const TypeAheadRule& rule) {
  TypeAheadMove move;
  move.Buffer = buffer + digit;
  // An empty list keeps the grown buffer and gives row -1.
  if (numbers.empty()) return move;
  // Leading zeros could make the buffer grow without its value doing so.
  if (move.Buffer.size() > 6) move.Buffer = move.Buffer.substr(move.Buffer.size() - 1);
  long long value = std::stoll(move.Buffer);
  // Typing 6 after "12345" gives 123456: the search uses 6 or 23456 by the rule, while the buffer
  // restarts as "6" either way.
  if (value > 99999) {
    value = rule.LastDigitAboveLimit ? digit - '0' : value - 100000;
    move.Buffer = move.Buffer.substr(move.Buffer.size() - 1);
  }
  move.Row = TypeAheadSearch(value, numbers, rule);
  if (move.Row >= 0) return move;
  if (move.Buffer.size() >= 2) {
    move.Buffer = move.Buffer.substr(move.Buffer.size() - 1);
    move.Row = TypeAheadSearch(std::stoll(move.Buffer), numbers, rule);
    if (move.Row >= 0) return move;
  }
  move.Row = static_cast<int>(numbers.size()) - 1;
  return move;
}

}  // namespace vyr
