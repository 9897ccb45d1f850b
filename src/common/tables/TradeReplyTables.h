// Tables of the trade-facilitation and insurance replies: one base table
// per reply kind with its detail tables, each row keyed by the message a
// reply answers and the serial number of the reading, and the code table
// that gives the kind of message sent for an application type.
#pragma once

namespace vyr {

class Catalogue;

void RegisterTradeReplyTables(Catalogue& catalogue);

}  // namespace vyr
