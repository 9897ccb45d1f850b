// Start-up's reading of the alias registry: the aliases of "aliases.ini" are
// registered before the database mode is read from the main alias.
#pragma once

#include <string>

namespace vyr {

// Registers every alias of the registry file of a known driver; an alias of
// an unknown driver is warned about as the database mode does and left out
// (the program then runs on the local tables). A missing file registers
// nothing. Returns how many aliases were registered.
int RegisterRegistryAliases(const std::string& path);

}  // namespace vyr
