// The tables of the program's environment: the user table, the VAN accounts
// and the own company profile.
#pragma once

namespace vyr {

class Catalogue;

void RegisterEnvironmentTables(Catalogue& catalogue);

}  // namespace vyr
