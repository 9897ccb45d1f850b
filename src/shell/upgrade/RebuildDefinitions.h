// The structures that the whole-table rebuilds of the start-up pass give the
// company, file-registry, firm, conversion-table, customer and unit tables.
#pragma once

#include "platform/db/FieldDefs.h"

namespace vyr {

// The structure of rebuild kind 0 to 9 (Company, FileMgr, TWCO, Transfer,
// Customer, Qty2NetW, SayUnits, Complex, ExpMsg, ExpApp); the customer codes
// are customerCodeWidth wide. A table the catalogue defines takes the
// catalogue's definition, so that a rebuilt table and a new one agree.
TableDef RebuildDefinition(int kind, int customerCodeWidth);

// The new structure merged with the table as it stands, so that a rebuild
// loses nothing: a text column keeps the wider of the two widths, a column
// only the old table has is kept at the end, and so is an old secondary index
// whose fields are all there.
TableDef MergeWithStored(TableDef target, const TableDef& stored);

}  // namespace vyr
