// The structure lock of a database.
#pragma once

#include "platform/db/NamedLock.h"

namespace vyr {

// Held while it lives: the database's structure lock, so that of several
// workstations starting at once one changes the structure (creates the
// tables of a new database, upgrades an older one) and the others wait and
// then find the work done. On the server it is a named lock of the
// database; on a folder a lock of a file beside its tables.
class StructureLock {
 public:
  explicit StructureLock(Database& db, int timeoutSeconds = 300);
  // False when the wait ran out (the work then runs unguarded, as before).
  bool Held() const { return lock_.Held(); }

 private:
  NamedLock lock_;
};

}  // namespace vyr
