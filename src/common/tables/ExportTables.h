// Tables of the text exports: AutoName (the file names already issued, with
// the registered-names switch), ExpMsg and ExpApp (the text export formats). The export-to-database formats
// have their own file (ExportDBaseTables.h).
#pragma once

namespace vyr {

class Catalogue;

void RegisterExportTables(Catalogue& catalogue);

}  // namespace vyr
