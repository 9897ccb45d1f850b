// How a later build's catalogue reaches a database an older build made.
// The catalogue (the table definitions this build knows) is the one
// description of the structure; a firm keeps its database across many
// updates and never runs a script of its own. So every start compares the
// database with the catalogue and makes what is missing, rows kept:
// - a table the database lacks is created, empty;
// - a column a table lacks is added at the table's end, empty in every row,
//   once the start's own rules (which may ask to rebuild such a table) ran;
// - a text column narrower than the catalogue's is widened (never narrowed).
// What cannot be done in place, a column of another type or another primary
// key, would mean rebuilding the table and converting its rows: the start
// leaves it and names it in the upgrade log. Each change and failure is a
// line of that log. Several workstations may start at once: a change another
// one made first counts as made.
#pragma once

#include <string>
#include <vector>

#include "shell/upgrade/UpgradePass.h"

namespace vyr {

// Creates every catalogued table the main database lacks and widens every
// text column narrower than the catalogue's width. Each change and each
// failure (which sets Failed) is a line of the returned list, which also
// goes to the upgrade log; empty when the database already matched.
std::vector<std::string> BringCataloguedStructure(UpgradePass& pass);

// Adds every catalogued column a table lacks and names the type and key
// differences it leaves, in the list and the log as above. Run after the
// start's own column and rebuild rules, which ask before they rebuild a
// table that lacks columns: what they leave missing comes here.
std::vector<std::string> BringCataloguedColumns(UpgradePass& pass);

}  // namespace vyr
