// The three work tables of a sub-form library (.DBL) in its work folder: the
// sub-forms and their pages (CB20L), the header/footer items placed on each
// page (CB23L) and the body fields placed on each page (CB24L).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/db/FieldDefs.h"

namespace vyr {

// The newest format date this program reads and writes, and the oldest it
// writes ("yyymmdd" in the ROC calendar, compared as text).
inline constexpr std::string_view kNewestLibraryDate = "1060615";
inline constexpr std::string_view kOldestWrittenLibraryDate = "0900709";

// The table names in file order: CB20L, CB23L, CB24L.
const std::array<std::string, 3>& SubLibraryTableNames();

// The definition of one of the three tables (name with or without ".DB"):
// columns and primary key; an empty definition for any other name.
TableDef SubLibraryTableDef(std::string_view name);

// Sets LibraryFormatDate to the newest format date and makes the three tables
// empty in the folder (its text names the database), each replacing a table
// of the same name; a table held open elsewhere is emptied instead. The
// caller has made the folder. Failures are not reported (callers meet them
// when they open the tables).
void CreateDBLTables(const std::string& folder);

}  // namespace vyr
