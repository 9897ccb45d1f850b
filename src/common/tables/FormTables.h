// The stored layouts of report forms (RepSpec): one row per printable
// component, which form preparation reads over the designed layout.
#pragma once

namespace vyr {

class Catalogue;

void RegisterFormTables(Catalogue& catalogue);

}  // namespace vyr
