// Reference tables of the program database that the declaration editors
// read: customers and the contact persons of firms, the written-out units of
// amounts in words, the recycling marks of tariff codes and the control-code
// and mode rules of tariff notes.
#pragma once

namespace vyr {

class Catalogue;

void RegisterReferenceTables(Catalogue& catalogue);

}  // namespace vyr
