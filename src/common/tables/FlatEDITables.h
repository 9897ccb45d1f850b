// The tables of the customs flat EDI: the layout table EDIApp, the message
// list EDIMsg and the rule texts EDIError. The customs code tables the logic
// checks read (VYR01 ... VYR50, Port, Bank ...) come with the installation's
// code database in the widths customs gives them, and are not catalogued:
// a catalogue entry would override those widths.
#pragma once

namespace vyr {

class Catalogue;

void RegisterFlatEDITables(Catalogue& catalogue);

}  // namespace vyr
