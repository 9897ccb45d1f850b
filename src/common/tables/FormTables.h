// The stored layouts of report forms (RepSpec): one row per printable
// component, which form preparation reads over the designed layout; and the
// list of master-form defaults that restoring a data file applies (ValueMap).
#pragma once

namespace vyr {

class Catalogue;

void RegisterFormTables(Catalogue& catalogue);

}  // namespace vyr
