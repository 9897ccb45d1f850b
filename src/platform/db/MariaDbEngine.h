// The shared server: MariaDB through Connector/C, prepared statements only.
#pragma once

#include <memory>

#include "platform/db/Database.h"
#include "platform/db/Engine.h"

namespace vyr {

// Connects and sets utf8mb4 with the binary collation; throws NoConnection.
std::unique_ptr<Connection> OpenMariaDbConnection(const DatabaseParams& params);

}  // namespace vyr
