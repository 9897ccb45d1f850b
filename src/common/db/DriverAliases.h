// The database aliases of the program by the driver they use, for the pick
// lists of the export targets.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// Empties the list and fills it, in the registry's order, with the aliases
// whose driver name, upper-cased, contains driverText (an upper-case text
// such as "MYSQL" or "STANDARD"). The shared server's aliases answer to
// both "MARIADB" and "MYSQL", the driver it stands in for.
void ListAliasesOfDriver(std::vector<std::string>& list, const std::string& driverText);

}  // namespace vyr
