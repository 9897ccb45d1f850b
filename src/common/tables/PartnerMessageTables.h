// The tables of the partner system's XML messages: VURole, the parties, and
// the data of the air waybill (VUCTCOL1 to VUCTCOL7) and shipping order
// (VUCTSOD1 to VUCTSOD4) messages, and the sea booking replies (KZWSOASK),
// all of the main database.
#pragma once

namespace vyr {

class Catalogue;

void RegisterPartnerMessageTables(Catalogue& catalogue);

}  // namespace vyr
