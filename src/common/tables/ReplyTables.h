// Tables of the single-window replies: one head table per reply kind (and
// the companions of its repeated parts), keyed by the message a reply
// answers and the serial number of the reading, or by the declaration, the
// reply time and the reading's count.
#pragma once

namespace vyr {

class Catalogue;

void RegisterReplyTables(Catalogue& catalogue);

}  // namespace vyr
