// The alias registry: the program's own settings file "aliases.ini" beside
// VYR.INI, one section per database alias. A section names its driver,
// "STANDARD" (the local tables of a folder, key Path), "MARIADB" (the
// shared server by Host and Port or by Socket, with Database and User) or
// "SQL SERVER" (an outside database through ODBC: ODBCDriver, default
// "FreeTDS", with Server, Port, Database and User, or a DSN). The
// connection to a server over the network uses TLS where the server offers
// it; key TLS=Required refuses a server without it, TLS=Off never asks, and
// TLSCA names the certificate authority file that checks the server. The
// password never stands in the file: it is kept in the secret store under
// section "AliasPassword", one key per alias.
#pragma once

#include <string>
#include <vector>

#include "platform/db/Database.h"

namespace vyr {

inline constexpr const char* kAliasPasswordSection = "AliasPassword";

struct RegistryAlias {
  std::string Name;    // the section name as written
  std::string Driver;  // the Driver value as written
  bool KnownDriver = false;
  DatabaseParams Params;  // filled only for a known driver
};

// "aliases.ini" in the user's settings folder (where VYR.INI and the secret
// store are).
std::string AliasRegistryPath();

// The aliases of the file in its order; none when the file is missing.
std::vector<RegistryAlias> ReadAliasRegistry(const std::string& path);

}  // namespace vyr
