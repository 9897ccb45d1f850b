// The unit tables of the main database that the body formulas read:
// quantity to net weight, plural units and declared units. The optional
// code tables (statistical formulas and ratios, HS 2002 to HS 2007 codes,
// wine tax, business tax, tax-free periods) come with the code-table
// updates; a database without one has that feature off.
#pragma once

namespace vyr {

class Catalogue;

void RegisterConversionTables(Catalogue& catalogue);

}  // namespace vyr
