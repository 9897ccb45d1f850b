// Type-ahead over a list of numbered rows (entry or field numbers): digits
// typed into a list gather in a buffer and move the list to the row they
// spell, as the designer's lists have always done.
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct TypeAheadMove {
  // The row (0-based, in the list's order) to move to; -1 for none.
  int Row = -1;
  // The buffer after the digit.
  std::string Buffer;
};

// The digit joins the buffer. With exactFirst the list first looks for a row
// whose number equals the buffer; otherwise, or when none does, it takes the
// first row whose number is at least the buffer's value. When no row is that
// large the move goes to the last row and a buffer of two or more digits
// starts again from its last digit and searches again. A value above 99999
// is searched less 100000, the buffer again starting from its last digit.
// With textOrder "at least" reads in text order: the first row whose number
// has at least the buffer's digits and whose leading digits are the
// buffer's or come after them: 1, 2 passes 110 and stops at 120.
TypeAheadMove TypeAheadStep(const std::string& buffer, char digit, const std::vector<long long>& numbers,
                            bool exactFirst, bool textOrder = false);

}  // namespace vyr
