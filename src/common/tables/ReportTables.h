// The tables of the file manager's registry reports: the user-defined report
// definitions (FileRepM, one row per report, and FileRepX, its items), the
// report data of reports with custom fields (FileXRep, the registry's
// columns plus the custom columns the report settings add), and the stored
// items of the imported-tobacco report (P98Index, P98Data).
#pragma once

namespace vyr {

class Catalogue;

void RegisterReportTables(Catalogue& catalogue);

}  // namespace vyr
