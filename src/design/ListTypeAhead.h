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

// How one list searches: the two designer windows differ in a few points.
struct TypeAheadRule {
  // Look first for a row whose number equals the buffer (a form's own lists).
  bool ExactFirst = false;
  // "At least" read in text order: the first row whose number has at least
  // the buffer's digits and whose leading digits are the buffer's or come
  // after them: 1, 2 passes 110 and stops at 120.
  bool TextOrder = false;
  // A buffer above 99999 starts again from its last digit either way; the
  // master-form editor then searches for that digit alone, the sub-form
  // library editor for the value less 100000.
  bool LastDigitAboveLimit = false;
  // The row the search starts at (the field dictionary searches on from its
  // current row); rows above it are never chosen.
  int FromRow = 0;
};

// The digit joins the buffer and the list looks for the row it leads to. When
// no row is that large the move goes to the last row and a buffer of two or
// more digits starts again from its last digit and searches again.
TypeAheadMove TypeAheadStep(const std::string& buffer, char digit, const std::vector<long long>& numbers,
                            const TypeAheadRule& rule);

}  // namespace vyr
