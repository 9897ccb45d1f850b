// Outside databases reached through ODBC (unixODBC's driver manager): SQL
// Server through the FreeTDS driver, or any driver registered in odbcinst.ini.
// Statements are prepared with bound parameters; text crosses as UTF-8.
#pragma once

#include <memory>
#include <string>

#include "platform/db/Database.h"
#include "platform/db/Engine.h"

namespace vyr {

// The connection string of the parameters: DRIVER, SERVER, PORT, DATABASE,
// UID and PWD (or DSN in place of the driver and server); a value that could
// end its key or add another goes in braces.
std::string OdbcConnectionString(const DatabaseParams& params);

// Connects; throws NoConnection (or AccessDenied when the server refused the
// login) with the driver's own text.
std::unique_ptr<Connection> OpenOdbcConnection(const DatabaseParams& params);

}  // namespace vyr
