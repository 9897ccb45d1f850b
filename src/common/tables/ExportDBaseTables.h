// Tables of the export to outside databases: the field mappings of the
// header formats (JRWForm) and of the item formats (JRWBody).
#pragma once

namespace vyr {

class Catalogue;

void RegisterExportDBaseTables(Catalogue& catalogue);

}  // namespace vyr
