// The range texts of the packing-list windows (net weights, carton
// numbers): the range picked from packing rows, the rows a list of ranges
// has taken already, and the printout of an assignment list.
#pragma once

#include <string>
#include <vector>

#include "editors/bodytools/PackingNetWeights.h"

namespace vyr {

// The range text of the picked rows' item marks in ascending order, runs of
// consecutive items as "a-b" ("1-3,5"); empty when no mark is a number.
std::string PickedItemsRangeText(const std::vector<std::string>& marks);

// For each packing row (its trimmed item mark), whether an item it belongs
// to is named by one of the range texts (each up to its first blank). A row
// without a mark belongs to the item above it.
std::vector<bool> TakenPackingRows(const std::vector<std::string>& marks,
                                   const std::vector<std::string>& rangeTexts);

// The lines of the printed list: number, range (with its display text cut
// to fit), target item or "(Empty)", and with quantities the two quantities.
std::vector<std::string> AssignmentListLines(const std::vector<NetWeightAssignment>& rows,
                                             bool withQuantities);

}  // namespace vyr
