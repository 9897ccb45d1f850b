// The description a data file shows in the file registry: the goods name of
// its first line item.
#pragma once

#include <string>

namespace vyr {

// Reads Item of the work database in folder database in order and writes the
// first non-empty description (IV03) of a numbered row (modes 1 and 2 also
// of a product-name heading "B") as the registry's Description; modes 1 and
// 3 write it only into an empty column. Missing fields count as empty; a
// failing read writes nothing.
void RecordFirstItemDescription(const std::string& database, int mode);

}  // namespace vyr
