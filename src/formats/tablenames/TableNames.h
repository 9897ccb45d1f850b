// The program database's table names in their canonical letter case, so a
// name typed or read in any case (a backup file, a restore choice) is handled
// under the spelling the tables were created with.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vyr {

// Every table of the program database, no two equal in upper case.
std::span<const std::string_view> ProgramTableNames();

// The list's spelling of a table name compared case-insensitively; a name
// not in the list comes back unchanged.
std::string CanonicalTableName(std::string_view name);

// Called by a report form with its caption the first time its report
// prepares to print; it does nothing.
void ReportPrintHook(const std::string& caption);

}  // namespace vyr
