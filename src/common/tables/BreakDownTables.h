// The breakdown's label tables of the program's database: the size orders
// SOrder and SOrder4 and the PO/style words POStyle. They are made with their
// default rows the first time a breakdown needs them and then belong to the
// user, so they stay out of the tables every new database is given.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class Table;
struct TableDef;

TableDef SizeOrderTableDef(const std::string& name);

// Appends the sizes in their order to an open size-order table, SEQ 10, 20, ….
void AppendSizeOrderRows(Table& table, const std::vector<std::string>& sizes);
TableDef POStyleTableDef();

// Makes SOrder, SOrder4 and POStyle where they are missing, SOrder and
// POStyle with their default rows; an existing table is left as it is.
// A table that cannot be made is left out without a word.
void EnsureBreakDownTables();

}  // namespace vyr
