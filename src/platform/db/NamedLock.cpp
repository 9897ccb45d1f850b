/*
 * Takes and gives back one lock through one of two mechanisms, chosen by whether the database is
 * shared: a named server lock, or a lock file in the database folder. The constructor makes the
 * single attempt and stores the outcome; Release undoes it, and the destructor relies on Release.
 */
#include "platform/db/NamedLock.h"

#include <utility>

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/system/ExclusiveFileLock.h"
#include "platform/system/FileSystem.h"

namespace vyr {

NamedLock::NamedLock(Database& db, const std::string& serverName, const std::string& lockFile,
                     int timeoutSeconds)
    : db_(db.shared_from_this()), serverName_(serverName.substr(0, 64)) {
  if (db.IsShared()) {
    try {
      auto lock = db.Conn().Prepare("SELECT GET_LOCK(?, ?)");
      lock->Bind(0, DbValue::Text(serverName_));
      lock->Bind(1, DbValue::Integer(timeoutSeconds));
      // GET_LOCK answers 1 when granted, 0 after the timeout and NULL on an error, so NULL leaves
      // both flags false.
      if (lock->Step() && !lock->Column(0).IsNull()) {
        held_ = lock->Column(0).AsInt64() == 1;
        busy_ = !held_;
      }
    } catch (const DbError&) {
      held_ = false;
    }
    return;
  }
  std::string path = db.Params().Folder;
  if (!path.empty() && path.back() != kPathDelim) path += kPathDelim;
  file_ = std::make_unique<ExclusiveFileLock>(path + lockFile, timeoutSeconds);
  held_ = file_->Held();
  busy_ = file_->Busy();
}

NamedLock::~NamedLock() { Release(); }

void NamedLock::Release() {
  if (file_) file_->Release();
  // Clearing the flag first makes a second call harmless.
  const bool wasHeld = std::exchange(held_, false);
  if (!wasHeld || !db_->IsShared()) return;
  try {
    auto release = db_->Conn().Prepare("SELECT RELEASE_LOCK(?)");
    release->Bind(0, DbValue::Text(serverName_));
    release->Step();
  } catch (const DbError&) {
    // A lost connection has let go of its locks on the server.
  }
}

}  // namespace vyr
