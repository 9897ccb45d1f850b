// The breakdown ways that count rather than read texts under sizes: shoe
// lists with one column per size, and sums under big product names.
#pragma once

#include <vector>

#include "editors/bodytools/BreakDownWays.h"

namespace vyr {

// Way 5: one table per style of the pairs per size, times the cartons; the
// size names come from the header, sizes nobody ordered are left out.
BreakDownResult ShoeBreakDown(const std::vector<BreakDownPackingRow>& rows, const BreakDownOptions& options);
// Way 6: one line per big product name and unit with the quantity sum and
// the carton ranges.
BreakDownResult BigMarkBreakDown(const std::vector<BreakDownPackingRow>& rows,
                                 const BreakDownOptions& options);

}  // namespace vyr
