// The tables of the dataset helpers: the daily message-number counters.
#pragma once

namespace vyr {

class Catalogue;

void RegisterDataSetTables(Catalogue& catalogue);

}  // namespace vyr
