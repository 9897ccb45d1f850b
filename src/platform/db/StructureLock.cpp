#include "platform/db/StructureLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/SqliteEngine.h"
#include "platform/system/FileSystem.h"

namespace vyr {

namespace {

// The server's named locks are server-wide: the lock's name carries the
// database's, cut to the 64 characters a lock name may have.
std::string ServerLockName(const std::string& databaseName) {
  return ("vyr-structure:" + databaseName).substr(0, 64);
}

std::string LockFileOf(const std::string& folder) {
  std::string path = folder;
  if (!path.empty() && path.back() != kPathDelim) path += kPathDelim;
  return path + kFolderDatabaseFile + ".lock";
}

}  // namespace

StructureLock::StructureLock(Database& db, int timeoutSeconds) : db_(db.shared_from_this()) {
  if (db.IsShared()) {
    try {
      auto lock = db.Conn().Prepare("SELECT GET_LOCK(?, ?)");
      lock->Bind(0, DbValue::Text(ServerLockName(db.Params().DatabaseName)));
      lock->Bind(1, DbValue::Integer(timeoutSeconds));
      held_ = lock->Step() && !lock->Column(0).IsNull() && lock->Column(0).AsInt64() == 1;
    } catch (const DbError&) {
      held_ = false;
    }
    return;
  }
  // A folder's tables are guarded by a lock of the file beside them; the
  // lock goes with the process, so a crash never leaves it held.
  fileHandle_ = ::open(ToFsPath(LockFileOf(db.Params().Folder)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fileHandle_ < 0) return;
  for (int waited = 0;; ++waited) {
    if (::flock(fileHandle_, LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
      return;
    }
    if (waited >= timeoutSeconds * 10) return;
    ::usleep(100000);
  }
}

StructureLock::~StructureLock() {
  if (fileHandle_ >= 0) ::close(fileHandle_);
  if (!held_ || !db_->IsShared()) return;
  try {
    auto release = db_->Conn().Prepare("SELECT RELEASE_LOCK(?)");
    release->Bind(0, DbValue::Text(ServerLockName(db_->Params().DatabaseName)));
    release->Step();
  } catch (const DbError&) {
    // A lost connection has let go of its locks on the server.
  }
}

}  // namespace vyr
