// Table of the export file names: AutoName (the file names already issued,
// with the registered-names switch). The export-to-database formats have
// their own file (ExportDBaseTables.h).
#pragma once

namespace vyr {

class Catalogue;

void RegisterExportTables(Catalogue& catalogue);

}  // namespace vyr
