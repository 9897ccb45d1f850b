// The index of a database's tables that the search dialog reads its column
// captions from.
#pragma once

namespace vyr {

class Catalogue;

void RegisterSearchTables(Catalogue& catalogue);

}  // namespace vyr
