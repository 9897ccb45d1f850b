// The fee lines of a declaration (header entry EZ42): amounts added to or
// deducted from its value, one fixed-column line each, and their totals in
// EY25 (added) and EY26 (deducted).
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct FeeRow {
  std::string Mode;   // "+" adds, "-" deducts, anything else only lists
  std::string CName;  // the description
  double Value = 0;
};

// The rows of the entry's lines: every line of at least 3 bytes; sign in
// column 1, description in 3-32, amount in 34-48 (0 when no number).
std::vector<FeeRow> ReadFeeRows(const std::vector<std::string>& lines);
// The saved line of a row: the description upper-cased (Big5-safe), the
// columns padded and nothing longer cut.
std::string FeeLineText(const FeeRow& row);

struct FeeTotals {
  double Plus = 0;
  double Minus = 0;
};
// The totals of the "+" and "-" rows; freight and insurance are part of the
// value computation itself and stay out.
FeeTotals SumFeeRows(const std::vector<FeeRow>& rows);

// Writes the rows into the work header (EZ42, EY25 and EY26 by decimalsMode,
// an empty text for a zero total), recomputes the declaration value of the
// current type and regenerates the item body's fee rows. Answers the saved
// lines. Database errors reach the caller.
std::vector<std::string> SaveFeeRows(const std::vector<FeeRow>& rows, int decimalsMode);

}  // namespace vyr
