#include "platform/db/StructureLock.h"

#include <string>

#include "platform/db/Database.h"
#include "platform/db/SqliteEngine.h"

namespace vyr {

// The server's named locks are server-wide: the lock's name carries the
// database's.
StructureLock::StructureLock(Database& db, int timeoutSeconds)
    : lock_(db, "vyr-structure:" + db.Params().DatabaseName, std::string(kFolderDatabaseFile) + ".lock",
            timeoutSeconds) {}

}  // namespace vyr
