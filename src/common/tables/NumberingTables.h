// The counters of application and serial numbers and the rate tables the
// header formulas read (air-freight rates, second storage places).
#pragma once

namespace vyr {

class Catalogue;

void RegisterNumberingTables(Catalogue& catalogue);

}  // namespace vyr
