// What the line-item editor's sum command does around the pass: the fee
// option it reads first, the registry's item counts after it, and two fills after it when the master form
// switches them on: the customs section the declaration is filed with
// (FI26), from the tariff codes of the items and the declaration's value in
// US dollars, and the vertical-line column (FI28).
#pragma once

#include <string>

namespace vyr {

class BodyEditor;

// The option "加計推貿費未逾100" of the header (entry 10935 "Y" or "y")
// into the value switches the import taxes read.
void ReadSmallPromotionFeeOption(BodyEditor& editor);

// After the sum, the open data file's row of the file registry takes the
// last item number of the item body (ItemNo) or of the packing list
// (PAKGNo), where the registry has that column. Nothing for other bodies or
// without an open data file.
void UpdateRegistryCounts(BodyEditor& editor);

// The section of a tariff code by its first four characters ("二課一股"
// for 8501 to 8538); empty for codes of no section (8500, 9800 and above).
std::string CustomsSectionOf(const std::string& tariffCode);

// Adds each item row's NT-dollar value (role IV85 when above 0, else F803
// under FI06 300 or 310, else role IV44) to the section of its tariff code
// (role IV25); the section with the largest total (the first on equal
// totals) goes into the header's EY87, with "/大單" when the declaration's
// US-dollar value (EY68 at the rate of the declaration date EY23) is above
// the limit EZ27 (5000 when empty) and "/小單" when it is not; no suffix
// without a rate. Nothing is written when no total is above 0. Returns the
// text written.
std::string SetCustomsSectionEntry(BodyEditor& editor);

// Writes the vertical line "│" into the line field of the body (IV99, PK99
// or ST99) on every row, empty on rows marked "T". A line field narrower
// than 2 is refused ("垂直線檔寬不夠 !"). False when nothing was written.
bool FillVerticalLine(BodyEditor& editor);

}  // namespace vyr
