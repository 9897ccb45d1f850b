// A size-order table made without its order column SEQ (by an older
// program) is rebuilt with SEQ 10, 20, ... in the order its rows are read.
// The new table is built and filled first and only then swapped in, so the
// user's sizes are never lost on the way.
#pragma once

#include <string>

namespace vyr {

// True when the size-order table of the program's database has SEQ.
bool SizeOrderTableHasSEQ(const std::string& name);

// Rebuilds the table when it lacks SEQ; true when it has SEQ afterwards.
// Errors of the database layer reach the caller, the old table as it was.
bool RebuildSizeOrderTable(const std::string& name);

}  // namespace vyr
