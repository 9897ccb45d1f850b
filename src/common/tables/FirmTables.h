// The firm tables of the program database: domestic firms (TWCO, named by the
// setting TWCOFileName) and foreign firms (UNCO, setting UNCOFileName) that
// declarations name in their header fields.
#pragma once

#include <string>

#include "platform/db/FieldDefs.h"

namespace vyr {

class Catalogue;

void RegisterFirmTables(Catalogue& catalogue);

// The catalogued definition under another table name, for a firm table the
// settings name differently.
TableDef DomesticFirmTableDef(const std::string& name = "TWCO");
TableDef ForeignFirmTableDef(const std::string& name = "UNCO");

}  // namespace vyr
