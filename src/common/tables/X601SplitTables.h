// Tables of the X601 batch split: X601Son1, one row per source data file,
// and X601Son2, one row per item, the data file made for it.
#pragma once

namespace vyr {

class Catalogue;

void RegisterX601SplitTables(Catalogue& catalogue);

}  // namespace vyr
