#include "platform/db/MariaDbEngine.h"

#include "platform/db/DbError.h"

namespace vyr {

std::unique_ptr<Connection> OpenMariaDbConnection(const DatabaseParams&) {
  ThrowDbError(DbErrorKind::NoConnection, "MariaDB");
}

}  // namespace vyr
