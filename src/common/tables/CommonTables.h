// The tables of the shared routines, put into the database catalogue at
// start-up. Each theme defines its tables in a file of its own here.
#pragma once

namespace vyr {

// Adds every table of the shared routines to the catalogue (once).
void RegisterCommonTables();

}  // namespace vyr
