// The tables of the customs flat EDI: the layout table EDIApp, the message
// list EDIMsg, the rule texts EDIError, and the customs code tables the
// logic checks look codes up in (VYR01 ... VYR50, VYR0242, VYR2930, Port,
// VCode, Bank, SubBank).
#pragma once

namespace vyr {

class Catalogue;

void RegisterFlatEDITables(Catalogue& catalogue);

}  // namespace vyr
