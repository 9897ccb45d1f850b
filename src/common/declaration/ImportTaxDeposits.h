// The split of an import's taxes into the amounts paid by deposit and the
// amounts that remain to be paid, written back into the header. The header
// editor runs it when a tax field is left.
#pragma once

namespace vyr {

class DataSet;

// Reads the deposited amounts, marks them as deposits, writes each remaining
// amount (full - deposited, never below 0), and derives the deposited
// business tax base, total and late-payment surcharge.
void RecalcImportTaxes(DataSet& entry);

}  // namespace vyr
