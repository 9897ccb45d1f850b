// Rebuilding a whole table under a new definition without losing rows: the
// new table is built under a side name, filled from the old one by column
// name and put in its place in one step; a rebuild that a crash cut short is
// put right at the next start.
#pragma once

#include <string>

#include "platform/db/FieldDefs.h"

namespace vyr {

class Database;

// The table as the engine really has it: visible columns with their real
// widths, primary key, secondary indexes (not the catalogue's view).
TableDef StoredDefinition(Database& db, const std::string& table);

// Rebuilds the table with newDef (its name is taken from table), copying
// every column both have; the stored row order of a table without a key is
// kept. On the local engine it is one transaction; on the server the copy is
// one transaction and the swap one atomic rename. Throws DbError; the old
// table is then untouched.
void RebuildTableKeepingRows(Database& db, const std::string& table, TableDef newDef);

// Puts right what an interrupted rebuild left: a half-built side table is
// dropped (the old table is still whole), an old table left beside its
// finished replacement gives back rows the replacement lacks and is dropped,
// an old table left alone gets its name back. Returns the number of tables
// put right.
int RecoverInterruptedRebuilds(Database& db);

// The side names a rebuild uses.
std::string RebuildNewName(const std::string& table);
std::string RebuildOldName(const std::string& table);

}  // namespace vyr
