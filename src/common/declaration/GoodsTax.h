// The goods-tax code list: the tariff codes whose levy rules hold "T" (goods
// tax on import) or "T*" (partly), rebuilt from the tariff table after an
// update of the tariff data.
#pragma once

namespace vyr {

// Marks every GoodsTax row, writes the mode of every taxed tariff code
// (appending the codes it lacks), drops the codes no longer taxed and clears
// the marks. Rates entered by the users stay. Does nothing when the main
// database has no GoodsTax table; failing statements and rows are skipped.
void RefreshGoodsTaxTable();

}  // namespace vyr
