// Tables of the export file names and the export-to-database formats:
// AutoName (the file names already issued, with the registered-names
// switch) and the format tables JRWForm (header) and JRWBody (body).
#pragma once

namespace vyr {

class Catalogue;

void RegisterExportTables(Catalogue& catalogue);

}  // namespace vyr
