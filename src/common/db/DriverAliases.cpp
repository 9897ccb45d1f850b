/*
 * Collects the aliases whose driver name contains a given text, reading each driver through
 * AliasDriverName.
 */
#include "common/db/DriverAliases.h"

#include "common/db/DatabaseMode.h"
#include "platform/db/Database.h"
#include "platform/text/Big5.h"

namespace vyr {

void ListAliasesOfDriver(std::vector<std::string>& list, const std::string& driverText) {
  list.clear();
  for (const std::string& alias : DatabaseAliasNames()) {
    bool found = false;
    const std::string driver = Big5UpperCase(AliasDriverName(alias, found));
    if (!found) continue;
    // "MYSQL" does not occur in "MARIADB", so the second test looks for the text inside "MYSQL"
    // instead. driverText is not upper-cased here, and an empty one matches every alias found.
    const bool matches = driver.find(driverText) != std::string::npos ||
                         (driver == "MARIADB" && std::string("MYSQL").find(driverText) != std::string::npos);
    if (matches) list.push_back(alias);
  }
}

}  // namespace vyr
