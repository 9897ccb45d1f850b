/*
 * Registers each alias with a known driver as a database and returns their number; the others only
 * go to DatabaseModeOfDriver and are not counted.
 */
#include "shell/startup/RegistryAliases.h"

#include "common/db/AliasRegistry.h"
#include "common/db/DatabaseMode.h"
#include "platform/db/Database.h"

namespace vyr {

int RegisterRegistryAliases(const std::string& path) {
  int registered = 0;
  for (const RegistryAlias& alias : ReadAliasRegistry(path)) {
    if (!alias.KnownDriver) {
      DatabaseModeOfDriver(alias.Name, alias.Driver);
      continue;
    }
    RegisterDatabase(alias.Name, alias.Params);
    ++registered;
  }
  return registered;
}

}  // namespace vyr
