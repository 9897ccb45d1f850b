// What the user is told when the shared database on the server fails: at
// start (the server unreachable, the account refused) and while working
// (the connection lost, the server silent or taking no writes).
#pragma once

#include <string>

#include "platform/db/Database.h"
#include "platform/db/DbError.h"

namespace vyr {

// Where an alias's database is: "host:port", "host", or the socket's path.
std::string SharedDatabaseAddress(const DatabaseParams& params);

// The start-up message for a connection that failed, with the alias, the
// server, the database, the reason and what to check in words (the server's
// own text is for the log), and the choice to try again or end.
std::string SharedDatabaseStartFailureText(const std::string& alias, const DatabaseParams& params,
                                           const DbError& error);

// The message of a connection lost while working, of a server that does not
// answer (once for each outage: what cannot be done until it answers), of a
// server that answers but takes no writes (once for each busy spell), and of
// a table right the account lacks (detail: the server's own text, which
// names the table).
std::string ConnectionLostText(const std::string& database);
std::string ServerNotAnsweringText(const std::string& database);
std::string ServerBusyText(const std::string& database);
std::string TableRightMissingText(const std::string& database, const std::string& detail);

// Installs the database layer's report of trouble with the server: the
// messages above.
void InstallSharedDatabaseMessages();

}  // namespace vyr
