// The vehicle list printed inside a declaration: each item's body numbers
// (and, with an engine column, its engine numbers in CarDesc) written as
// extra goods-name lines after the line that holds a keyword.
#pragma once

#include <string>
#include <vector>

#include "print/composer/PrintRows.h"

namespace vyr {

struct VehicleGoodsColumns {
  std::string Goods, BodyNo, Engine;
};

// The keywords of "A;;B": A and B (empty pieces dropped).
std::vector<std::string> SplitVehicleKeywords(std::string keywords);

// Adds the numbers under every item's goods name. withCarDesc: CarDesc is
// made (when the print data has the engine column) and gets the goods lines
// with the body and engine numbers. False when the goods-name or
// body-number column is missing.
bool AddVehicleNumbersToGoodsNames(PrintRows& rows, const VehicleGoodsColumns& columns,
                                   const std::vector<std::string>& keywords, bool withCarDesc);

}  // namespace vyr
