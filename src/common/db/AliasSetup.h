// Setting up a database alias the way a user does it from a terminal: an
// address in one line, written as a section of aliases.ini, its password
// into the secret store.
#pragma once

#include <string>

#include "platform/db/Database.h"

namespace vyr {

// Reads an alias address:
//   mariadb://user@host[:port]/database[?tls=preferred|required|off&ca=FILE]
//   mariadb://user@/database?socket=/run/mysqld/mysqld.sock
//   mssql://user@host[:port]/database[?driver=FreeTDS|dsn=NAME]  (SQL Server by ODBC)
//   /a/folder  or  standard:/a/folder   (the local tables of a folder)
// The user may be percent-encoded. A password in the address is refused: it
// would stay in the shell's history and the process list. False with the
// reason (in English, for the terminal) when the address cannot be read.
bool ParseAliasAddress(const std::string& address, DatabaseParams& params, std::string& error);

// Whether a name can be an alias (letters, digits, "_" and "-").
bool IsValidAliasName(const std::string& name);

// Writes the alias's section of the registry file (replacing the section of
// that name, keeping every other) and keeps the password in the secret store
// (an empty password removes a stored one). False with the reason when a
// file could not be written.
bool WriteRegistryAlias(const std::string& registryPath, const std::string& alias,
                        const DatabaseParams& params, std::string& error);

}  // namespace vyr
