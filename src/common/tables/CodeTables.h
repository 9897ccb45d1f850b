// The customs code tables of the main database (tariff codes and names,
// second-column rates, exchange rates, goods tax) and the catalogue of
// conversion tables.
#pragma once

namespace vyr {

class Catalogue;

void RegisterCodeTables(Catalogue& catalogue);

}  // namespace vyr
